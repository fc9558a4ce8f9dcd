// ffglbench: frame times of an FFGL plugin in the headless host, next to two baselines.
#include "BenchOptions.h"
#include "BenchReport.h"
#include "BenchSetup.h"
#include "FrameBenchmark.h"
#include "GLContext.h"
#include "InputPicture.h"
#include "MachineInfo.h"
#include "ParameterSetting.h"
#include "PassTimeCollection.h"
#include "PluginExitGuard.h"
#include "ProgressLine.h"
#include "RatioPlot.h"
#include "RendererInfo.h"
#include "ReportFile.h"
#include "ResultJson.h"
#include "ResultTable.h"
#include "ToolError.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

using namespace bench;

// The benchmark's progress changes quickly; ten redraws a second are enough to follow it.
constexpr std::chrono::milliseconds ProgressRedrawInterval{100};

void AddPassTimes(BenchReport& report, const PassTimeCollection& collection) {
    report.passTimeStatus = collection.status;
    report.passTimeNote = collection.note;
    for (size_t size = 0; size < report.sizes.size(); ++size)
        for (size_t row = 0; row < report.rows.size(); ++row)
            report.sizes[size].rows[row].passTimes = collection.times[row][size];
}

// The first of the report files named on the command line that cannot be written.
std::optional<std::string> ReportFilesProblem(const BenchOptions& options) {
    if (options.jsonPath && *options.jsonPath != "-")
        if (auto problem = toolsupport::ReportFileProblem("--json", *options.jsonPath))
            return problem;
    if (options.plotPath)
        return toolsupport::ReportFileProblem("--plot", *options.plotPath);
    return std::nullopt;
}

int Measure(headless::GLContext& context, const std::vector<std::string>& arguments,
            const BenchOptions& options) {
    const InputPicture picture = options.moving  ? InputPicture::MovingFigure()
                                 : options.input ? InputPicture::FromFile(*options.input)
                                                 : InputPicture::TestPattern();
    const LoadedRows loaded = LoadRows(options);
    if (options.collectPassTimes) {
        RenderPassTimeBlocks(options, loaded, picture);
        context.Release();
        return 0;
    }

    BenchReport report;
    report.machine = ReadMachineInfo();
    report.renderer = ReadRendererInfo();
    report.options = options;
    report.input = picture.Description();
    const char* shaderCacheDisable = std::getenv("MESA_SHADER_CACHE_DISABLE");
    report.shaderCacheDisable = shaderCacheDisable == nullptr ? "" : shaderCacheDisable;
    report.rows = loaded.rows;

    toolsupport::ProgressLine progress(ProgressRedrawInterval);
    FrameBenchmark benchmark(loaded.Bindings(), options, context, progress);
    for (size_t index = 0; index < options.sizes.size(); ++index) {
        const FrameSize size = options.sizes[index];
        const std::string prefix = "[" + std::to_string(index + 1) + "/" +
                                   std::to_string(options.sizes.size()) + "] " + Describe(size);
        InputFrames frames = picture.At(size);
        report.sizes.push_back(benchmark.Measure(size, frames, prefix));
    }
    report.warnings = benchmark.Warnings();
    report.loadAverageAtEnd = CurrentLoadAverage();
    context.Release();

    if (options.passTimes) {
        progress.Show("collecting the plugin's pass times");
        AddPassTimes(report, CollectPassTimes(arguments, options, report.rows.size()));
    }
    progress.Clear();

    const bool jsonToStandardOutput = options.jsonPath && *options.jsonPath == "-";
    WriteResultTable(report, jsonToStandardOutput ? std::cerr : std::cout);
    if (jsonToStandardOutput)
        std::cout << ReportJson(report).dump(2) << '\n';
    else if (options.jsonPath)
        toolsupport::WriteReportFile("the JSON report", *options.jsonPath,
                                     ReportJson(report).dump(2) + '\n');
    if (options.plotPath)
        toolsupport::WriteReportFile("the plot", *options.plotPath, RatioPlotSvg(report));
    return 0;
}

// A bad setting is found once the plugin is loaded in the context; the context is released on
// the way out so that the mistake is the only message.
int Run(const std::vector<std::string>& arguments, const BenchOptions& options) {
    headless::GLContext context = headless::GLContext::Create();
    try {
        return Measure(context, arguments, options);
    } catch (...) {
        context.Release();
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const toolsupport::PluginExitGuard exitGuard("ffglbench", "benchmarking");
    bench::BenchOptions options;
    try {
        options = bench::ParseBenchOptions(arguments);
    } catch (const toolsupport::UsageError& error) {
        std::fprintf(stderr, "ffglbench: %s\n", error.what());
        return 2;
    }
    if (options.help) {
        std::cout << bench::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "ffglbench " << KORVO_VERSION << '\n';
        return 0;
    }
    // A full run takes minutes; a report that cannot be written should not wait for its end.
    if (const std::optional<std::string> problem = ReportFilesProblem(options)) {
        std::fprintf(stderr, "ffglbench: %s\n", problem->c_str());
        return 1;
    }
    // Read by Mesa when the context is made: first-frame costs include real compilation unless
    // the user asks for the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    try {
        return Run(arguments, options);
    } catch (const toolsupport::SettingError& error) {
        std::fprintf(stderr, "ffglbench: %s\n", error.what());
        return 2;
    } catch (const toolsupport::ToolError& error) {
        std::fprintf(stderr, "ffglbench: %s\n", error.what());
        return static_cast<int>(error.Code());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ffglbench: %s\n", error.what());
        return 1;
    }
}
