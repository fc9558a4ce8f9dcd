// A plugin that exercises the host interface: one parameter of each kind with group and display
// names, values kept and read back, change flags raised on request, every instance call written
// to the call log, and an exception wherever the test asks for one. Its frame copies the first
// input's picture into the viewport of the host's framebuffer.
#include "PluginIdentity.h"
#include "PluginInstance.h"
#include "TestHooks.h"
#include "TestPluginProtocol.h"

#include <GL/glew.h>

#include <array>
#include <string>

namespace testplugin {
namespace {

// Overrides that begin with Enter do so before they change anything, so an exception requested
// there leaves the plugin's state as it was.
class ProbePlugin : public CFFGLPlugin {
public:
    ProbePlugin() : CFFGLPlugin(false) {
        // Throws before logging, so a failed construction leaves no line. The destructor does not
        // run for such an object either, which keeps "Construct" and "Destroy" paired in the log.
        ThrowIfRequested("Construct");
        RecordCall("Construct");
        minInputs = 1;
        maxInputs = 2;
        values.fill(-1.0f); // "never set", so that applied defaults show

        DeclareValueEntry(ProbeLevel, "Level", FF_TYPE_STANDARD, 0.25f);
        SetEntryGroup(ProbeLevel, "Colour");
        SetEntryDisplayName(ProbeLevel, "Level Amount", false);
        DeclareOptionEntry(ProbeMode, "Mode", 3, 1.0f);
        // The default of 1.0 declared above is the value of "Hard"; the values run parallel to the
        // labels.
        SetEntryElements(ProbeMode, {"Soft", "Hard", "Wild"}, {0.0f, 1.0f, 2.0f}, false);
        SetEntryGroup(ProbeMode, "Colour");
        DeclareValueEntry(ProbeCount, "Count", FF_TYPE_INTEGER, 7.0f);
        SetEntryRange(ProbeCount, 0.0f, 10.0f);
        SetEntryDisplayName(ProbeCount, "Count", false);
        DeclareTextEntry(ProbeCaption, "Caption", FF_TYPE_TEXT, "hello");
        DeclareFileEntry(ProbePicture, "Picture", {"png", "jpg"}, "none.png");
        DeclareBufferEntry(ProbeSpectrum, "Spectrum", 4, FF_USAGE_FFT);
        DeclareSwitchEntry(ProbeEnabled, "Enabled", FF_TYPE_BOOLEAN, true);
        DeclareSwitchEntry(ProbeLeakBlend, "Leak_Blend", FF_TYPE_BOOLEAN, false);
    }

    ~ProbePlugin() override { RecordCall("Destroy"); }

    FFResult InitialiseGL(const FFGLViewportStruct* newViewport) override {
        Enter("InitialiseGL");
        // Created here rather than in the constructor, because a prototype is also constructed
        // where no GL context is current.
        glGenFramebuffers(1, &readFramebuffer);
        return CFFGLPlugin::InitialiseGL(newViewport);
    }

    FFResult ReleaseGL() override {
        Enter("ReleaseGL");
        if (readFramebuffer != 0)
            glDeleteFramebuffers(1, &readFramebuffer);
        // Zero marks the framebuffer as absent, so a repeated release skips the deletion.
        readFramebuffer = 0;
        return FF_SUCCESS;
    }

    FFResult SetParameterValue(uint32_t index, float value) override {
        RecordCall("SetParameterValue " + std::to_string(index));
        ThrowIfRequested("SetParameterValue");
        // Besides guarding the array bound, this refuses the two text entries, whose slots in the
        // array therefore stay at -1.
        if (index >= ProbeParameterCount || index == ProbeCaption || index == ProbePicture)
            return FF_FAIL;
        values[index] = value;
        // Every accepted write to Mode passes through here, including the default, so a value
        // other than Wild restores the normal name and visibility.
        if (index == ProbeMode)
            ApplyMode(value == ProbeModeWild);
        return FF_SUCCESS;
    }

    FFResult SetParameterText(uint32_t index, const char* text) override {
        RecordCall("SetParameterText " + std::to_string(index));
        ThrowIfRequested("SetParameterText");
        // Has to precede the assignments, since a std::string cannot be assigned from a null
        // pointer.
        if (text == nullptr)
            return FF_FAIL;
        if (index == ProbeCaption)
            caption = text;
        else if (index == ProbePicture)
            picture = text;
        else
            return FF_FAIL;
        return FF_SUCCESS;
    }

    float GetParameterValue(uint32_t index) override {
        return index < ProbeParameterCount ? values[index] : 0.0f;
    }

    // The answer points into the member string, so it stays valid only until that text is set
    // again or the plugin is destroyed.
    FFAnswer GetParameterText(uint32_t index) override {
        if (index == ProbeCaption)
            return AnswerPointer(caption.c_str());
        if (index == ProbePicture)
            return AnswerPointer(picture.c_str());
        return FF_FAIL;
    }

    FFResult ProcessOpenGL(ProcessOpenGLStruct* request) override {
        Enter("ProcessOpenGL");
        if (request->numInputTextures < 1 || request->inputTextures == nullptr ||
            request->inputTextures[0] == nullptr)
            return FF_FAIL;
        const FFGLTextureStruct& input = *request->inputTextures[0];
        // The host's framebuffer stays bound for drawing; only the read side is borrowed.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
        // Attached anew for each frame, because the host may pass a different texture every time.
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               input.Handle, 0);
        // The whole input is stretched to the viewport, with linear filtering when the sizes
        // differ. The destination is given as corners, not as a size: a viewport at 0, 0 of 32 by
        // 24 ends at 32, 24.
        glBlitFramebuffer(0, 0, static_cast<GLint>(input.Width), static_cast<GLint>(input.Height),
                          static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                          static_cast<GLint>(viewport.x + viewport.width),
                          static_cast<GLint>(viewport.y + viewport.height), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        // Returns the read binding to the host's framebuffer; the draw binding was not touched.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, request->hostFBO);
        // Leaves blending enabled on return when the switch is on, which gives a check of the
        // host's GL state a change to detect.
        if (values[ProbeLeakBlend] >= 0.5f)
            glEnable(GL_BLEND);
        return FF_SUCCESS;
    }

    FFResult SetTime(double seconds) override {
        Enter("SetTime");
        return CFFGLPlugin::SetTime(seconds);
    }

    void SetBeatInfo(float newBpm, float newBarPhase) override {
        Enter("SetBeatInfo");
        CFFGLPlugin::SetBeatInfo(newBpm, newBarPhase);
    }

    void SetHostInfo(const char* name, const char* version) override {
        Enter("SetHostInfo");
        CFFGLPlugin::SetHostInfo(name, version);
    }

    void SetSampleRate(int32_t rate) override {
        Enter("SetSampleRate");
        CFFGLPlugin::SetSampleRate(rate);
    }

    // Raises no change flag itself; it records that the host's request arrived.
    void UpdateParameterEvents() override { Enter("UpdateParameterEvents"); }

    FFResult Connect() override {
        Enter("Connect");
        return FF_SUCCESS;
    }

    FFResult Disconnect() override {
        Enter("Disconnect");
        return FF_SUCCESS;
    }

    FFResult Resize(const FFGLViewportStruct* newViewport) override {
        Enter("Resize");
        return CFFGLPlugin::Resize(newViewport);
    }

private:
    // Logs first, so a call that is made to throw still appears in the log.
    static void Enter(const char* operation) {
        RecordCall(operation);
        ThrowIfRequested(operation);
    }

    // Sets both properties in either direction, so leaving Wild undoes what entering it did.
    void ApplyMode(bool wild) {
        SetEntryDisplayName(ProbeCount, wild ? "Count (wild)" : "Count", true);
        SetEntryVisible(ProbePicture, !wild, true);
    }

    std::array<float, ProbeParameterCount> values{};
    // Differs from the declared default "hello", so a default that was not applied shows up when
    // the text is read back.
    std::string caption = "unset";
    std::string picture = "unset";
    GLuint readFramebuffer = 0;
};

// Constructed while the module is being loaded, so the descriptor and the factory are in place
// before the host's first call.
const PluginRegistration registration{
    PluginDescriptor{"KTPR", "Host Probe", "Exercises the host interface", "Korvo tests", 2, 3},
    &CreateEffectInstance<ProbePlugin>};

} // namespace
} // namespace testplugin
