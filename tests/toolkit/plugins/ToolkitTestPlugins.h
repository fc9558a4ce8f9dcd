// What the toolkit's GL tests and their test plugins agree on: file names and parameter indices.
#pragma once

#include <cstdint>

namespace toolkittest {

// Effect: the input times gain, or (1 - input) times gain with invert on.
constexpr const char* ScaleEffectName = "KorvoTestToolkitScaleEffect";
enum ScaleParameter : uint32_t { ScaleGain, ScaleInvert };

// Effect that shows its uniforms as colours; see uniform_probe.glsl.
constexpr const char* UniformProbeName = "KorvoTestToolkitUniformProbe";
enum ProbeParameter : uint32_t {
    ProbeView, // option: uv, clock, tint, host
    ProbeFire, // trigger
    ProbeHeld, // event
    ProbeTint, // hue of an HSBA group, followed by its other three members
    ProbeTintSaturation,
    ProbeTintBrightness,
    ProbeTintAlpha,
    ProbeThrow, // boolean: on makes OnBeforeRender throw
};
enum ProbeView : int { ViewUV, ViewClock, ViewTint, ViewHost };

// Effect whose body does not compile.
constexpr const char* BrokenEffectName = "KorvoTestToolkitBrokenEffect";

// Source that shows known values of the three snippets.
constexpr const char* SnippetSourceName = "KorvoTestToolkitSnippetSource";

// Mixer: mix(dest, src, mixVal).
constexpr const char* BlendMixerName = "KorvoTestToolkitBlendMixer";
enum BlendParameter : uint32_t { BlendMix };

} // namespace toolkittest
