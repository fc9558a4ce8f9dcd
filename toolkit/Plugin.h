// A shader plugin: parameter objects, one GL program built from a fragment body, and the frame
// cycle that advances the clock, uploads the built-in and parameter uniforms and renders. The
// kinds Effect, Mixer and Source derive from it.
#pragma once

#include "FFTSpectrumLevels.h"
#include "FragmentAssembly.h"
#include "GpuProgram.h"
#include "Param.h"
#include "ParamFFT.h"
#include "ParamOption.h"
#include "ParamText.h"
#include "PluginInstance.h"
#include "ScreenQuad.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ffglqs {

class ParamRange;
class ParamTrigger;

class Plugin : public CFFGLPlugin {
public:
    explicit Plugin(bool topLeftOrientationSupported);
    ~Plugin() override;

    FFResult InitialiseGL(const FFGLViewportStruct* viewport) override;
    // Safe to call twice in a row and after a failed InitialiseGL.
    FFResult ReleaseGL() override;
    FFAnswer GetParameterDisplay(uint32_t index) override;
    FFResult SetParameterValue(uint32_t index, float value) override;
    FFResult SetParameterText(uint32_t index, const char* text) override;
    float GetParameterValue(uint32_t index) override;
    FFAnswer GetParameterText(uint32_t index) override;
    FFResult ProcessOpenGL(ProcessOpenGLStruct* request) override;
    void SetSampleRate(int32_t rate) override;

    // Resources of a subclass, made after the program and the quad; FF_FAIL fails the
    // instantiation.
    virtual FFResult OnInitialiseGL();
    // Runs with the program in use and every uniform of the frame set, just before RenderFrame.
    virtual void OnBeforeRender();
    // Draws into the framebuffer the host has bound, with the program in use.
    virtual FFResult RenderFrame(const ProcessOpenGLStruct& request);
    virtual void OnReleaseGL();

    // Appends the parameter and declares its host entry; the list position is its host index.
    // Ranges, options and spectra get their own kind of entry whatever the handle's static type.
    void AddParam(const std::shared_ptr<Param>& param);
    // Four parameters name, name_saturation, name_brightness, name_alpha: one vec4 uniform name
    // holding the colour as red, green, blue and alpha.
    void AddColourHsba(const std::string& name);
    // Three parameters name, name_green, name_blue: one vec3 uniform name.
    void AddColourRgb(const std::string& name);

    std::shared_ptr<Param> FindParam(std::string_view name) const;
    std::shared_ptr<ParamOption> FindOptionParam(std::string_view name) const;
    // A file parameter counts as a text parameter.
    std::shared_ptr<ParamText> FindTextParam(std::string_view name) const;

    void SetFragmentBody(std::string body);
    // Adds the snippet and those it depends on.
    void RequireSnippet(Snippet snippet);
    void RequireSnippets(const SnippetSet& snippets);

    const ParamList& Params() const { return params; }
    const std::string& FragmentHeader() const { return fragmentHeader; }
    const std::string& FragmentBody() const { return fragmentBody; }
    const std::string& VertexSource() const { return vertexSource; }
    const SnippetSet& RequiredSnippets() const { return requiredSnippets; }
    // The level analyser of an FFT parameter added to this plugin; null for any other.
    SpectrumLevels* FindSpectrumLevels(const ParamFFT& param);

    // Seconds since construction as of the current frame (the host time when FX_HOST_CLOCK is 1).
    float Time() const { return time; }
    // Frames processed, counting the current one.
    int32_t Frame() const { return frame; }

    // The current frame's built-in and parameter uniforms, exactly as the plugin's own program
    // gets them, on another program that is in use: for passes compiled from the plugin's text.
    void UploadFrameUniforms(ffglex::GpuProgram& target) const;

protected:
    void AppendFragmentHeader(std::string_view declarations);
    void SetVertexSource(std::string_view source);
    ffglex::GpuProgram& Program() { return program; }
    const ffglex::ScreenQuad& Quad() const { return screenQuad; }

private:
    void AddRangeParam(const std::shared_ptr<ParamRange>& param);
    void AddOptionParam(const std::shared_ptr<ParamOption>& param);
    void AddFFTParam(const std::shared_ptr<ParamFFT>& param);
    void AddPlainParam(const std::shared_ptr<Param>& param);
    uint32_t NextIndex() const { return static_cast<uint32_t>(params.size()); }

    void AdvanceClock();
    void UpdateSpectra();
    void UploadBuiltinUniforms(ffglex::GpuProgram& target) const;
    void UploadParamUniforms(ffglex::GpuProgram& target) const;
    void ResetTriggers();

    std::string fragmentBody;
    ParamList params;
    // Transparent comparison: looked up by a const parameter, walked with a mutable one.
    std::map<ParamFFT*, SpectrumLevels, std::less<>> spectrumLevels;
    ffglex::GpuProgram program;
    ffglex::ScreenQuad screenQuad;
    float time = 0.0f;
    float deltaTime = 0.0f;
    float lastTime = 0.0f;
    int32_t frame = 0;
    int64_t startTime;
    SnippetSet requiredSnippets;
    std::string fragmentHeader;
    std::string vertexSource;
    // The triggers among params, found once when they are added rather than every frame.
    std::vector<ParamTrigger*> triggers;
};

} // namespace ffglqs
