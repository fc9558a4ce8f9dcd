/*
 * Turns a finished report into one JSON document. Small helpers each build the value for one part,
 * and ReportJson puts them together under fixed keys; ordered_json keeps the keys in the order
 * they are written here. Rows are matched by position: entry n of a size's measurements belongs to
 * entry n of the report's rows, so both lists must have the same length and order. Figures that
 * were not taken become null instead of dropping their key, so a reader finds the same fields in
 * each run.
 */
#include "ResultJson.h"

#include "RowSpread.h"

namespace bench {
namespace {

using Json = nlohmann::ordered_json;

// Bumped when a field changes meaning or goes away, so that stored runs can be told apart.
constexpr int SchemaVersion = 2;

// The sample count is left out here; SizeJson writes it beside the wall summary as "samples".
Json SummaryJson(const toolsupport::SampleSummary& summary) {
    return {{"median", summary.median}, {"p10", summary.p10}, {"p25", summary.p25},
            {"p75", summary.p75},       {"p90", summary.p90}, {"min", summary.min},
            {"max", summary.max}};
}

// Null keeps "not known" apart from a real 0, which for a load average would mean an idle machine.
Json OptionalNumber(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

const char* KindName(RowKind kind) {
    return kind == RowKind::Baseline ? "baseline" : "plugin";
}

const char* PassTimeStatusName(PassTimeStatus status) {
    switch (status) {
    case PassTimeStatus::Skipped:
        return "skipped";
    case PassTimeStatus::NotReported:
        return "not-reported";
    case PassTimeStatus::Reported:
        return "reported";
    case PassTimeStatus::Failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new status lacks its name.
    return "failed";
}

Json MachineJson(const BenchReport& report) {
    const MachineInfo& machine = report.machine;
    return {{"host", machine.hostName},
            {"system", machine.system},
            {"processor", machine.processor},
            {"logical_cores", machine.logicalCores},
            {"load_average_start", OptionalNumber(machine.loadAverage)},
            {"load_average_end", OptionalNumber(report.loadAverageAtEnd)}};
}

// The caveat is stored as the same sentence the table's header prints, so that the GPU figures
// keep their warning when only the JSON is at hand.
Json RendererJson(const RendererInfo& renderer) {
    return {{"vendor", renderer.vendor},
            {"renderer", renderer.renderer},
            {"version", renderer.version},
            {"software_rasteriser", renderer.softwareRasteriser},
            {"timer_queries", renderer.hasTimerQueries},
            {"gpu_times_note", GpuTimeCaveat(renderer)}};
}

Json MethodJson(const BenchReport& report) {
    const BenchOptions& options = report.options;
    // The two ways of measuring exclude each other: with a frame count, seconds_per_row and
    // min_frames are null; with a time budget, frames_per_row is.
    return {{"wall_time", "FF_PROCESS_OPENGL + glFinish"},
            {"warmup_frames", options.warmupFrames},
            {"warmup_seconds", options.warmupSeconds},
            {"batch", options.batch},
            {"frames_per_row", options.frames ? Json(*options.frames) : Json(nullptr)},
            {"seconds_per_row", options.frames ? Json(nullptr) : Json(options.secondsPerRow)},
            {"min_frames", options.frames ? Json(nullptr) : Json(options.minFrames)},
            {"quick", options.quick},
            {"mesa_shader_cache_disable", report.shaderCacheDisable},
            {"input", report.input},
            {"input_moving", options.moving}};
}

Json RowsJson(const BenchReport& report) {
    // Made an array explicitly, because a default Json is null and would be written as such when
    // nothing is pushed.
    Json rows = Json::array();
    for (const BenchRow& row : report.rows)
        rows.push_back({{"label", row.label},
                        {"kind", KindName(row.kind)},
                        {"plugin", row.pluginPath.string()},
                        {"plugin_name", row.pluginName},
                        {"settings", row.assignments},
                        {"description", DescribeRow(row)}});
    return rows;
}

Json PassTimesJson(const PassTimes& times) {
    // Keyed by stage name, so a reader need not know the order of PassStageNames.
    Json stages = Json::object();
    for (size_t stage = 0; stage < PassStageNames.size(); ++stage)
        stages[std::string(PassStageNames[stage])] = times.milliseconds[stage];
    return stages;
}

Json SizeJson(const BenchReport& report, const SizeMeasurement& size) {
    const std::vector<size_t> baselines = BaselineRowIndices(report);
    Json rows = Json::array();
    for (size_t row = 0; row < report.rows.size(); ++row) {
        const RowMeasurement& measured = size.rows[row];
        // The baselines' labels are the keys here, so they must differ: a second baseline with the
        // same label would overwrite the first one's ratio. A baseline row gets an entry for
        // itself too.
        Json ratios = Json::object();
        for (size_t baseline : baselines)
            ratios[report.rows[baseline].label] = WallRatio(size, row, baseline);
        const FirstFrameCost& first = measured.firstFrame;
        rows.push_back(
            {{"label", report.rows[row].label},
             {"samples", measured.wall.count},
             {"timed_s", measured.timedSeconds},
             {"wall_ms", SummaryJson(measured.wall)},
             {"spread", SpreadShare(measured.wall)},
             {"gpu_ms_info_only", measured.gpu ? SummaryJson(*measured.gpu) : Json(nullptr)},
             {"wall_ratio_to", std::move(ratios)},
             {"first_frame_ms",
              {{"total", first.TotalMs()},
               {"instantiate", first.instantiateMs},
               {"first_process", first.firstFrameMs}}},
             {"pass_times_ms",
              measured.passTimes ? PassTimesJson(*measured.passTimes) : Json(nullptr)}});
    }
    // The size is given as text, matching the top-level "sizes" list, and as numbers for plotting
    // or sorting.
    return {{"size", Describe(size.size)},
            {"width", size.size.width},
            {"height", size.size.height},
            {"rounds", size.rounds},
            {"rows", std::move(rows)}};
}

// The rows the table's spread warning names.
Json WideSpreadJson(const BenchReport& report) {
    // spread.row is an index into the report's rows. The threshold goes along with the list, so an
    // empty list still says what it was checked against.
    Json rows = Json::array();
    for (const WideSpread& spread : WideSpreads(report))
        rows.push_back({{"size", Describe(spread.size)},
                        {"label", report.rows[spread.row].label},
                        {"spread", spread.share}});
    return {{"threshold", WideSpreadShare}, {"rows", std::move(rows)}};
}

} // namespace

nlohmann::ordered_json ReportJson(const BenchReport& report) {
    Json sizes = Json::array();
    for (const SizeMeasurement& size : report.sizes)
        sizes.push_back(Describe(size.size));
    // Results follow the order of "sizes", one entry for each.
    Json results = Json::array();
    for (const SizeMeasurement& size : report.sizes)
        results.push_back(SizeJson(report, size));
    return {
        {"tool", "ffglbench"},
        {"schema", SchemaVersion},
        {"started_utc", report.machine.startedUtc},
        {"plugin", report.options.plugin.string()},
        {"machine", MachineJson(report)},
        {"renderer", RendererJson(report.renderer)},
        {"method", MethodJson(report)},
        {"sizes", std::move(sizes)},
        {"rows", RowsJson(report)},
        {"results", std::move(results)},
        {"pass_times",
         {{"status", PassTimeStatusName(report.passTimeStatus)}, {"note", report.passTimeNote}}},
        {"warnings", report.warnings},
        {"wide_spread", WideSpreadJson(report)}};
}

} // namespace bench
