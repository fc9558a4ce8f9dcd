// What the host tests and the test plugins agree on: the environment variables a test sets to
// watch or disturb a plugin, and the probe plugin's parameters.
#pragma once

#include <cstdint>

namespace testplugin {

// Path of a file to which the probe appends one line per instance call: "Construct", "Destroy",
// "InitialiseGL", "ReleaseGL", "ProcessOpenGL", "Connect", "Disconnect", "Resize", "SetTime",
// "SetBeatInfo", "SetHostInfo", "SetSampleRate", "UpdateParameterEvents",
// "SetParameterValue <index>", "SetParameterText <index>". Unset: nothing is written.
constexpr const char* CallLogVariable = "KORVO_TEST_CALL_LOG";

// One of the call log's operation names ("SetParameterValue" for all indices): that operation
// throws std::runtime_error instead of running.
constexpr const char* ThrowInVariable = "KORVO_TEST_THROW_IN";

// The probe's host indices.
enum ProbeParameter : uint32_t {
    ProbeLevel,     // standard, default 0.25, group "Colour", display name "Level Amount"
    ProbeMode,      // option "Soft", "Hard", "Wild" (0, 1, 2), default 1, group "Colour"
    ProbeCount,     // integer 0..10, default 7
    ProbeCaption,   // text, default "hello"
    ProbePicture,   // file "png"/"jpg", default "none.png"
    ProbeSpectrum,  // buffer of 4 FFT values
    ProbeEnabled,   // boolean, default on
    ProbeLeakBlend, // boolean, default off: on leaves GL_BLEND enabled after a frame
    ProbeParameterCount
};

// Mode "Wild" renames Count and hides Picture, raising their change flags; any other mode puts
// them back, raising flags for what it changes.
constexpr float ProbeModeWild = 2.0f;

} // namespace testplugin
