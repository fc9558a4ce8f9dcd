/*
 * Prints a finished report as plain text for a terminal or a log, one section after another on the
 * same stream. The section writers turn each figure into a string first and collect the strings in
 * a TextTable, which can work out its column widths only once the last row is in. As in the JSON,
 * a size's measurements are matched to the report's rows by index. Nothing is measured here;
 * ratios, spreads and the spread warning are derived from the report while printing.
 */
#include "ResultTable.h"

#include "MeasuringSchedule.h"
#include "RowSpread.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <vector>

namespace bench {
namespace {

// The format must hold exactly one conversion, for a double. snprintf cuts a longer text to 47
// characters and the terminating null instead of writing past the buffer.
std::string Format(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Ratio(double value) {
    return Format("%.2f", value);
}

// Columns padded to their widest cell; the first alignLeft columns are left-aligned, the rest
// right-aligned like numbers.
class TextTable {
public:
    // The header is stored as the first row, so cells is never empty and Write can take the number
    // of columns from its front.
    TextTable(std::vector<std::string> header, size_t alignLeft)
        : alignLeft(alignLeft), cells{std::move(header)} {}

    // A row may have fewer cells than the header but not more, since Write keeps one width per
    // header column.
    void Add(std::vector<std::string> row) { cells.push_back(std::move(row)); }

    // Goes over the cells twice: first for the widest cell of each column, header included, then
    // to print.
    void Write(std::ostream& out, const std::string& indent) const {
        std::vector<size_t> widths(cells.front().size(), 0);
        for (const auto& row : cells)
            for (size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], row[column].size());
        for (const auto& row : cells) {
            std::string line = indent;
            for (size_t column = 0; column < row.size(); ++column) {
                // Cannot go below zero, as the width is the maximum over this very cell too. In a
                // column 9 wide, "1280x720" gets one space.
                const std::string padding(widths[column] - row[column].size(), ' ');
                if (column > 0)
                    line += "  ";
                line += column < alignLeft ? row[column] + padding : padding + row[column];
            }
            // A left-aligned last column would otherwise leave its padding at the line's end.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out << line << '\n';
        }
    }

private:
    size_t alignLeft;
    std::vector<std::vector<std::string>> cells;
};

// Needs at least one row, because the title takes the plugin's name from the first. Facts the
// system did not supply, such as the processor or a load average, are left out of the line.
void WriteHeader(const BenchReport& report, std::ostream& out) {
    const MachineInfo& machine = report.machine;
    const RendererInfo& renderer = report.renderer;
    const BenchOptions& options = report.options;
    out << "ffglbench: " << report.rows.front().pluginName << " (" << options.plugin.string()
        << ")\n";
    out << "machine:  " << machine.hostName << ", " << machine.system;
    if (!machine.processor.empty())
        out << ", " << machine.processor;
    out << ", " << machine.logicalCores << " logical cores";
    if (machine.loadAverage)
        out << ", load " << Format("%.2f", *machine.loadAverage) << " at start";
    if (report.loadAverageAtEnd)
        out << ", " << Format("%.2f", *report.loadAverageAtEnd) << " at end";
    out << '\n';
    out << "renderer: " << renderer.renderer << "; OpenGL " << renderer.version << "; "
        << renderer.vendor << '\n';
    // Ten spaces, the width of "renderer: ", put the caveat under the text it belongs to.
    out << "          " << GpuTimeCaveat(renderer) << '\n';
    out << "input:    " << report.input << '\n';
    out << "method:   wall time = FF_PROCESS_OPENGL + glFinish; rounds interleave the rows ("
        << options.batch << (options.batch == 1 ? " frame" : " frames")
        << " per row per round, starting row rotating); " << options.warmupFrames
        << (options.warmupFrames == 1 ? " warm-up frame" : " warm-up frames")
        << " per row excluded, and warm-up rounds for at least "
        << Format("%.1f", options.warmupSeconds) << " s; ";
    // The same choice MeasuringSchedule makes: a frame count, when given, replaces the time budget
    // and the least number of frames.
    if (options.frames)
        out << *options.frames << " measured frames per row and size\n";
    else
        out << "per row and size at least " << Format("%.1f", options.secondsPerRow)
            << " s of timed frames and " << options.minFrames
            << " frames, the rows keeping pace in " << MeasuringSchedule::TurnsPerBudget
            << " slices of it\n";
    // Shown because Mesa's shader cache can spare a first frame the compiling, so first-frame
    // costs compare only between runs with the same setting.
    out << "          first frames with MESA_SHADER_CACHE_DISABLE="
        << (report.shaderCacheDisable.empty() ? "(unset)" : report.shaderCacheDisable) << '\n';
    out << "started:  " << machine.startedUtc << '\n';
}

void WriteRows(const BenchReport& report, std::ostream& out) {
    out << "\nrows:\n";
    // Both columns hold words, so both are left-aligned.
    TextTable table({"row", "what"}, 2);
    for (const BenchRow& row : report.rows)
        table.Add({row.label, DescribeRow(row)});
    table.Write(out, "  ");
}

void WriteFrameTimes(const BenchReport& report, std::ostream& out) {
    const std::vector<size_t> baselines = BaselineRowIndices(report);
    std::vector<std::string> header{"size",       "row",        "frames",
                                    "timed s",    "median ms",  "spread",
                                    "p10-p90 ms", "min-max ms", "gpu ms (info only)"};
    // One ratio column per baseline. The cells below are added in the same order of baselines,
    // which is what keeps each ratio under its heading.
    for (size_t baseline : baselines)
        header.push_back("x " + report.rows[baseline].label);
    TextTable table(std::move(header), 2);
    for (const SizeMeasurement& size : report.sizes) {
        for (size_t row = 0; row < report.rows.size(); ++row) {
            const RowMeasurement& measured = size.rows[row];
            // These cells must stay in the order of the header's names; nothing checks that they
            // match.
            std::vector<std::string> cells{
                Describe(size.size),
                report.rows[row].label,
                std::to_string(measured.wall.count),
                Format("%.2f", measured.timedSeconds),
                FormatMilliseconds(measured.wall.median),
                FormatShare(SpreadShare(measured.wall)),
                FormatMilliseconds(measured.wall.p10) + "-" + FormatMilliseconds(measured.wall.p90),
                FormatMilliseconds(measured.wall.min) + "-" + FormatMilliseconds(measured.wall.max),
                measured.gpu ? FormatMilliseconds(measured.gpu->median) : "n/a"};
            for (size_t baseline : baselines)
                cells.push_back(Ratio(WallRatio(size, row, baseline)));
            table.Add(std::move(cells));
        }
    }
    out << "\nframe time per row and size (spread: the interquartile range over the median; "
           "ratios: the row's median wall time over the baseline's):\n";
    table.Write(out, "  ");
}

// Laid out the other way round from the frame times: a line per row and a column per size. A cell
// reads "15.75 = 12.50 + 3.250"; each number is rounded by itself, so the printed parts may miss
// the total by a last digit.
void WriteFirstFrames(const BenchReport& report, std::ostream& out) {
    std::vector<std::string> header{"row"};
    for (const SizeMeasurement& size : report.sizes)
        header.push_back(Describe(size.size));
    TextTable table(std::move(header), 1);
    for (size_t row = 0; row < report.rows.size(); ++row) {
        std::vector<std::string> cells{report.rows[row].label};
        for (const SizeMeasurement& size : report.sizes) {
            const FirstFrameCost& cost = size.rows[row].firstFrame;
            cells.push_back(FormatMilliseconds(cost.TotalMs()) + " = " +
                            FormatMilliseconds(cost.instantiateMs) + " + " +
                            FormatMilliseconds(cost.firstFrameMs));
        }
        table.Add(std::move(cells));
    }
    out << "\nfirst frame of a fresh instance, ms (total = instantiation + first "
           "FF_PROCESS_OPENGL with glFinish):\n";
    table.Write(out, "  ");
}

void WritePassTimes(const BenchReport& report, std::ostream& out) {
    out << "\npass times (the plugin's own GPU ms per stage with FX_PASS_TIMES, mean of 30 "
           "frames, information only):\n";
    // Only Reported has figures to show. A skipped collection gets a fixed text, and the other
    // statuses print the note that came with them.
    if (report.passTimeStatus != PassTimeStatus::Reported) {
        out << "  "
            << (report.passTimeStatus == PassTimeStatus::Skipped ? "not collected (--no-pass-times)"
                                                                 : report.passTimeNote)
            << '\n';
        return;
    }
    std::vector<std::string> header{"size", "row"};
    for (std::string_view stage : PassStageNames)
        header.emplace_back(stage);
    TextTable table(std::move(header), 2);
    for (const SizeMeasurement& size : report.sizes) {
        for (size_t row = 0; row < report.rows.size(); ++row) {
            const std::optional<PassTimes>& times = size.rows[row].passTimes;
            // Rows without pass times, the baselines among them, get no line at all.
            if (!times)
                continue;
            std::vector<std::string> cells{Describe(size.size), report.rows[row].label};
            // The values are in the order of PassStageNames, as are the headings. Three decimals
            // whatever the size keep the decimal points of a column in line.
            for (double milliseconds : times->milliseconds)
                cells.push_back(Format("%.3f", milliseconds));
            table.Add(std::move(cells));
        }
    }
    table.Write(out, "  ");
}

void WriteWarnings(const BenchReport& report, std::ostream& out) {
    // The spread warning is worked out here and is not part of report.warnings, so both have to be
    // empty before the section and its heading are dropped.
    const std::optional<std::string> spread = WideSpreadWarning(report);
    if (report.warnings.empty() && !spread)
        return;
    out << "\nwarnings (the figures may not mean what they say):\n";
    for (const std::string& warning : report.warnings)
        out << "  " << warning << '\n';
    if (spread)
        out << "  " << *spread << '\n';
}

} // namespace

// Fewer decimals as the value grows: 4.2 gives "4.200", 42 gives "42.00" and 420 gives "420.0".
// The limits are tested before rounding, so 9.9996 still takes three decimals and prints as
// "10.000".
std::string FormatMilliseconds(double milliseconds) {
    if (milliseconds < 10.0)
        return Format("%.3f", milliseconds);
    if (milliseconds < 100.0)
        return Format("%.2f", milliseconds);
    return Format("%.1f", milliseconds);
}

// The warnings come last, where they are still in view after a long table has scrolled by.
void WriteResultTable(const BenchReport& report, std::ostream& out) {
    WriteHeader(report, out);
    WriteRows(report, out);
    WriteFrameTimes(report, out);
    WriteFirstFrames(report, out);
    WritePassTimes(report, out);
    WriteWarnings(report, out);
}

} // namespace bench
