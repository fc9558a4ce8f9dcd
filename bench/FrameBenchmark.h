// The measurement of every row at one frame size: the first-frame cost of a fresh instance per
// row, then warm-up, then interleaved rounds (each row in turn, the starting row rotating) so
// that the machine's drift hits every row alike; MeasuringSchedule says how long a turn lasts
// and when the rounds end. Each row's instance gets the input frame of its own frame count,
// uploaded outside the timed call.
#pragma once

#include "BenchOptions.h"
#include "BenchReport.h"
#include "BenchRow.h"
#include "GLContext.h"
#include "Image.h"
#include "InputFrames.h"
#include "PluginLibrary.h"
#include "ProgressLine.h"

#include <set>
#include <string>
#include <vector>

namespace bench {

struct RowBinding {
    const BenchRow* row = nullptr;
    const headless::PluginLibrary* library = nullptr;
};

class FrameBenchmark {
public:
    FrameBenchmark(std::vector<RowBinding> rows, const BenchOptions& options,
                   headless::GLContext& context, toolsupport::ProgressLine& progress);

    // frames are the input at exactly this size. Throws std::runtime_error when a plugin
    // refuses an instance or a frame.
    SizeMeasurement Measure(FrameSize size, InputFrames& frames, const std::string& progressPrefix);

    // GL errors and host state the plugins left changed, each said once.
    const std::vector<std::string>& Warnings() const { return warnings; }

private:
    void Warn(const std::string& warning);
    void CollectDebugErrors();
    void CollectStateChanges(const std::string& label, const std::vector<std::string>& changes);

    std::vector<RowBinding> rows;
    const BenchOptions& options;
    headless::GLContext& context;
    toolsupport::ProgressLine& progress;
    std::vector<std::string> warnings;
    std::set<std::string> warned;
};

} // namespace bench
