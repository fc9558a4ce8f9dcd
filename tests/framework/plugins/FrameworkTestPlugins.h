// What the framework's GL tests and their test effects agree on: file names, parameter indices
// and where a probe shows what. The probes write one fact per pixel column of the bottom row,
// numbers as bytes, so that the tests read them back exactly through an 8-bit framebuffer.
#pragma once

#include <cstdint>

namespace frameworktest {

// Kept frames: 0 their size, 1..4 echoTex0..3 at the centre, 5 echoAge in frames of 1/60 s,
// 6 echoCount.
enum HistoryColumn : int { HistorySize, HistoryFirstFrame, HistoryAge = 5, HistoryCount };

// History of two frames at half the output size, 0.1 s apart.
constexpr const char* HistoryProbeName = "KorvoTestFrameworkHistory";
// History of three frames at the output's size, their interval set by the parameter Delay.
constexpr const char* DelayHistoryProbeName = "KorvoTestFrameworkDelayHistory";
enum DelayHistoryParameter : uint32_t { HistoryDelay };
constexpr int HistoryProbeFrames = 2;
constexpr int DelayHistoryProbeFrames = 3;

// Pre-pass: 0 its size, 1 the resolution the pre program saw, 2 1 / preTexel, 3 flags: red the
// value 4097 kept exactly, green 1e6 clamped to 65000, blue the texel's position.
enum PreColumn : int { PreSize, PreResolution, PreTexelInverse, PreFlags };
// Half the render size, at least 720 lines.
constexpr const char* PreProbeName = "KorvoTestFrameworkPre";
// Fixed 64 x 1.
constexpr const char* FixedPreProbeName = "KorvoTestFrameworkFixedPre";

// State of half the output size, three passes a frame, each adding Step to red and appending its
// number to green (green x 4 + stateIter); blue 1 / stateDt as the pass saw it, alpha what a
// 64 x 1 pre-pass left (7). Columns: 0 its size, 1 the state at the centre, 2 1 / stateDt in the
// effect pass, 3 1 / stateTexel.
enum StateColumn : int { StateSize, StateValue, StateStepInverse, StateTexelInverse };
constexpr const char* StateProbeName = "KorvoTestFrameworkState";
enum StateParameter : uint32_t { StateStep };
constexpr int StateProbeIterations = 3;

// Brand kit: the picture with text line Text_Line in white, its box 0.25 high with the bottom
// left corner at (0.1, 0.1) in aspect space, and the logo placed by the wrapper. The text has
// three lines 3, 2 and 1 line heights wide, of which Lines are in use. The logo is red in its top
// half and blue in its bottom half.
constexpr const char* BrandProbeName = "KorvoTestFrameworkBrand";
enum BrandParameter : uint32_t {
    BrandLogo,      // 1: a logo is loaded
    BrandPlacement, // brandLogoInfo.z
    BrandAspect,    // width over height
    BrandSize,      // brandLogoPos.z
    BrandOpacity,
    BrandTextLine, // the line drawn, -1 none
    BrandLines,    // brandLines
};
constexpr float BrandTextHeight = 0.25f;
constexpr float BrandTextLeft = 0.1f;
constexpr float BrandTextBottom = 0.1f;
constexpr float BrandLineWidths[] = {3.0f, 2.0f, 1.0f};

// The input unchanged, its performance log timed by host time (FF_SET_TIME) instead of the
// monotonic clock. Its name fills the 16 bytes of the info block without a terminator.
constexpr const char* PerfProbeName = "KorvoTestFrameworkPerf";
constexpr const char* PerfProbeLoggedName = "Perf Probe Sixte";

} // namespace frameworktest
