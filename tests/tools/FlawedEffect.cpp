// An effect with one flaw chosen when it is built (KORVO_FLAW), for proving that ffglcheck finds
// each: none, a texture leaked per frame, its program left bound after a frame, NaN in every
// pixel, a crash in a frame, a frame that never ends, a heap block kept per frame, frames that
// take longer the more an instance has drawn.
#include "PluginIdentity.h"
#include "ValidatorTestGlsl.h"
#include "ffglqs.h"

#include <GL/glew.h>

#include <csignal>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum class Flaw {
    None,
    LeakTexturePerFrame,
    LeaveProgramBound,
    WriteNaN,
    CrashInFrame,
    HangInFrame,
    KeepHeapBlockPerFrame,
    SlowerEveryFrame
};
constexpr Flaw ThisFlaw = static_cast<Flaw>(KORVO_FLAW);

class FlawedEffect : public ffglqs::Effect {
public:
    FlawedEffect() : Effect(false) {
        AddParam(ffglqs::ParamRange::Make("level", 1.0f, {0.0f, 1.0f}));
        const std::string body(validatortest::glsl::flawed_effect);
        SetFragmentBody(ThisFlaw == Flaw::WriteNaN ? "#define WRITE_NAN\n" + body : body);
    }

    FFResult ProcessOpenGL(ProcessOpenGLStruct* request) override {
        const FFResult result = Effect::ProcessOpenGL(request);
        if (ThisFlaw == Flaw::LeaveProgramBound)
            glUseProgram(Program().ProgramId());
        return result;
    }

    FFResult RenderFrame(const ProcessOpenGLStruct& request) override {
        if (ThisFlaw == Flaw::LeakTexturePerFrame) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            const unsigned char texel[4] = {};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        if (ThisFlaw == Flaw::CrashInFrame)
            std::raise(SIGSEGV);
        while (ThisFlaw == Flaw::HangInFrame)
            pause();
        if (ThisFlaw == Flaw::KeepHeapBlockPerFrame)
            KeepHeapBlock();
        if (ThisFlaw == Flaw::SlowerEveryFrame)
            usleep(20 * ++framesDrawn);
        return Effect::RenderFrame(request);
    }

private:
    useconds_t framesDrawn = 0;

    // A cache that never stops growing: still reachable, so no leak checker calls it a leak.
    static void KeepHeapBlock() {
        constexpr size_t BlockBytes = 64 * 1024;
        static std::vector<std::unique_ptr<char[]>> kept;
        // Zeroed, so that its pages are resident as well.
        kept.push_back(std::make_unique<char[]>(BlockBytes));
    }
};

const PluginRegistration registration{
    PluginDescriptor{"KTF" KORVO_FLAW_DIGIT, "Flawed Effect", "", "", 1, 0},
    &CreateEffectInstance<FlawedEffect>};

} // namespace
