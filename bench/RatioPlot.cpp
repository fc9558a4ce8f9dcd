/*
 * Draws a bar chart as SVG text: for each row but the passthrough one, a bar per frame size
 * showing its wall time ratio to passthrough. RatioPlotSvg finds the baseline row, runs through
 * the ratios for their range, has MakeAxis choose scale and ticks, and then writes the elements
 * from back to front, since SVG paints later ones over earlier ones. The grid, the baseline and
 * the bars all get their height from Axis.Fraction, so they agree. Ratios that cannot be drawn are
 * left out of the range and marked n/a.
 */
#include "RatioPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

constexpr double BarWidth = 18.0;
constexpr double GroupGap = 18.0;
constexpr double MarginLeft = 84.0;
// Room on the right for the label of the baseline's line.
constexpr double MarginRight = 112.0;
constexpr double MarginTop = 96.0;
constexpr double MarginBottom = 130.0;
constexpr double PlotHeight = 340.0;
// Above the highest bar, for its value written upwards.
constexpr double ValueRoom = 44.0;
constexpr double SmallestWidth = 560.0;
// A wider span than this between the smallest and largest ratio makes the axis logarithmic.
constexpr double LogarithmicSpan = 10.0;

constexpr std::array<const char*, 8> SizeColours = {"#4e79a7", "#f28e2b", "#59a14f", "#e15759",
                                                    "#76b7b2", "#edc948", "#b07aa1", "#9c755f"};

// Coordinates are written to a tenth of a unit, fine enough for a drawing of this size.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// As the table prints a ratio.
std::string RatioText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// %g drops trailing zeros, so ticks read 0.5 and 20.
std::string TickText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The values 1, 2, 5, 10, 20, 50 ... times powers of ten.
double NiceAtOrBelow(double value) {
    // For 0.3 the decade is 0.1; 0.5 is too large and 0.2 fits. The value must be above zero for
    // the logarithm, and the small tolerance below keeps a 5 stored a hair low from falling to 2.
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * decade <= value * (1.0 + 1e-9))
            return step * decade;
    return decade;
}

// The counterpart going up: 0.57 has decade 0.1, passes 0.1, 0.2 and 0.5 and ends at 1. The step
// 10 serves values above five times the decade.
double NiceAtOrAbove(double value) {
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * decade >= value * (1.0 - 1e-9))
            return step * decade;
    return 10.0 * decade;
}

struct Axis {
    bool logarithmic = false;
    double low = 0.0;
    double high = 1.0;
    std::vector<double> ticks;

    // 0 at low, 1 at high.
    double Fraction(double value) const {
        // The base of the logarithm cancels out: from 1 to 100, the value 10 lies at 0.5. Needs
        // low above zero, which MakeAxis provides when it sets this flag for positive ratios.
        if (logarithmic)
            return (std::log(value) - std::log(low)) / (std::log(high) - std::log(low));
        return (value - low) / (high - low);
    }
};

Axis MakeAxis(double smallest, double largest) {
    Axis axis;
    // Taking in 1 keeps the baseline's line on the axis and makes high greater than low, so
    // Fraction does not divide by zero.
    smallest = std::min(smallest, 1.0);
    largest = std::max(largest, 1.0);
    axis.logarithmic = largest / smallest > LogarithmicSpan;
    if (axis.logarithmic) {
        // Ratios from 0.3 to 40 give an axis from 0.2 to 50 with ticks 0.2, 0.5, 1, 2, 5, 10, 20
        // and 50.
        axis.low = NiceAtOrBelow(smallest);
        axis.high = NiceAtOrAbove(largest);
        // Over more than three decades, ticks at 2 and 5 would crowd the axis, so only powers of
        // ten remain.
        const bool decadesOnly = axis.high / axis.low > 1000.0;
        // Starts at the decade at or under low, so steps below the axis have to be filtered out:
        // with low 0.2, the 0.1 is skipped. The tolerances absorb the rounding of repeated
        // multiplication.
        for (double decade = std::pow(10.0, std::floor(std::log10(axis.low)));
             decade <= axis.high * (1.0 + 1e-9); decade *= 10.0)
            for (double step : {1.0, 2.0, 5.0})
                if ((step == 1.0 || !decadesOnly) && step * decade >= axis.low * (1.0 - 1e-9) &&
                    step * decade <= axis.high * (1.0 + 1e-9))
                    axis.ticks.push_back(step * decade);
        return axis;
    }
    // Low stays 0 here. A largest ratio of 3.4 gives 0.57 and so a step of 1, the axis ends at 4
    // and the ticks are 0 to 4. The 1e-9 stops a ratio that lies on a tick from adding another
    // step.
    const double step = NiceAtOrAbove(largest / 6.0);
    axis.high = std::ceil(largest / step - 1e-9) * step;
    for (double tick = 0.0; tick <= axis.high + step * 1e-6; tick += step)
        axis.ticks.push_back(tick);
    return axis;
}

// A logarithmic axis has no place for zero or less, and NaN or infinity would spoil the range.
bool Plottable(double ratio) {
    return std::isfinite(ratio) && ratio > 0.0;
}

std::string InputName(const BenchOptions& options) {
    if (options.moving)
        return "moving keyed figure";
    if (options.input)
        return options.input->filename().string();
    return "still test pattern";
}

class SvgText {
public:
    void Line(const std::string& line) { text += line + '\n'; }
    // Moves the text out, so it has to be the last call.
    std::string Take() { return std::move(text); }

private:
    std::string text;
};

} // namespace

// Makes one pass over the input, so an ampersand written as part of a replacement is not escaped
// again. Both kinds of quote are covered, so the result also fits inside an attribute value.
std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string RatioPlotSvg(const BenchReport& report) {
    // The row count stands for not found. If two rows had that label, the last would win.
    size_t baseline = report.rows.size();
    for (size_t row = 0; row < report.rows.size(); ++row)
        if (report.rows[row].label == PassthroughRowLabel)
            baseline = row;
    if (baseline == report.rows.size())
        throw std::runtime_error("the plot needs the passthrough row to divide by");

    std::vector<size_t> plotted;
    for (size_t row = 0; row < report.rows.size(); ++row)
        if (row != baseline)
            plotted.push_back(row);
    // Starting both at 1 leaves a valid range when no ratio can be plotted.
    double smallest = 1.0;
    double largest = 1.0;
    for (const SizeMeasurement& size : report.sizes)
        for (size_t row : plotted)
            if (const double ratio = WallRatio(size, row, baseline); Plottable(ratio)) {
                smallest = std::min(smallest, ratio);
                largest = std::max(largest, ratio);
            }
    const Axis axis = MakeAxis(smallest, largest);

    const size_t sizeCount = std::max<size_t>(report.sizes.size(), 1);
    // Three sizes make a group of 3 * 18 + 18 = 72. Four such rows need 288, so the plot is
    // widened to 560; ten need 720 and get it.
    const double groupWidth = sizeCount * BarWidth + GroupGap;
    const double plotWidth = std::max(plotted.size() * groupWidth, SmallestWidth);
    const double width = MarginLeft + plotWidth + MarginRight;
    const double height = MarginTop + PlotHeight + MarginBottom;
    const double bottom = MarginTop + PlotHeight;
    const double top = MarginTop + ValueRoom;
    // SVG's y grows downwards, so larger ratios subtract more. With bottom at 436 and top at 140,
    // ratio 1 on an axis from 0 to 4 lands at 436 - 0.25 * 296 = 362.
    const auto yOf = [&](double value) {
        return bottom - axis.Fraction(value) * (bottom - top);
    };

    SvgText svg;
    svg.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    svg.Line("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "\" height=\"" +
             Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
             "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">");
    svg.Line("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>");
    // There is a first row: with none, the search for the baseline would have thrown.
    const std::string pluginName = report.rows.front().pluginName;
    svg.Line("<text x=\"" + Number(MarginLeft) + "\" y=\"24\" font-size=\"15\">" +
             XmlEscaped("ffglbench: " + pluginName +
                        ", each row's median wall time over the passthrough baseline's") +
             "</text>");
    svg.Line("<text x=\"" + Number(MarginLeft) + "\" y=\"44\" fill=\"#555\">" +
             XmlEscaped(report.renderer.renderer + "; input: " + InputName(report.options) + "; " +
                        report.machine.startedUtc) +
             "</text>");

    // Legend: a swatch per frame size.
    double legendX = MarginLeft;
    for (size_t size = 0; size < report.sizes.size(); ++size) {
        // The bars pick their colour by the same index, so swatch and bar match; a ninth size
        // starts the colours again.
        const std::string colour = SizeColours[size % SizeColours.size()];
        svg.Line("<rect x=\"" + Number(legendX) + "\" y=\"58\" width=\"12\" height=\"12\" fill=\"" +
                 colour + "\"/>");
        const std::string label = Describe(report.sizes[size].size);
        svg.Line("<text x=\"" + Number(legendX + 16) + "\" y=\"69\">" + XmlEscaped(label) +
                 "</text>");
        // The text's width is estimated at 8 a character: 1280x720 advances by 16 + 64 + 18 = 98.
        legendX += 16 + 8.0 * label.size() + 18;
    }

    // Grid, ticks and the axis.
    for (double tick : axis.ticks) {
        const std::string y = Number(yOf(tick));
        svg.Line("<line x1=\"" + Number(MarginLeft) + "\" y1=\"" + y + "\" x2=\"" +
                 Number(MarginLeft + plotWidth) + "\" y2=\"" + y + "\" stroke=\"#e4e4e4\"/>");
        // y is where the text's baseline sits, so 4 more roughly centres the digits on the line.
        svg.Line("<text x=\"" + Number(MarginLeft - 6) + "\" y=\"" + Number(yOf(tick) + 4) +
                 "\" text-anchor=\"end\">" + TickText(tick) + "</text>");
    }
    svg.Line("<line x1=\"" + Number(MarginLeft) + "\" y1=\"" + Number(top) + "\" x2=\"" +
             Number(MarginLeft) + "\" y2=\"" + Number(bottom) + "\" stroke=\"black\"/>");
    svg.Line("<line x1=\"" + Number(MarginLeft) + "\" y1=\"" + Number(bottom) + "\" x2=\"" +
             Number(MarginLeft + plotWidth) + "\" y2=\"" + Number(bottom) +
             "\" stroke=\"black\"/>");
    const double middle = (top + bottom) / 2;
    // Rotating about the text's own anchor point turns it without moving it.
    svg.Line("<text x=\"22\" y=\"" + Number(middle) +
             "\" text-anchor=\"middle\" transform=\"rotate(-90 22 " + Number(middle) + ")\">" +
             XmlEscaped(std::string("x passthrough (median wall time ratio, ") +
                        (axis.logarithmic ? "log scale" : "linear scale") + ")") +
             "</text>");
    svg.Line("<text x=\"" + Number(MarginLeft + plotWidth / 2) + "\" y=\"" + Number(height - 12) +
             "\" text-anchor=\"middle\">row (a bar per frame size)</text>");

    // The baseline itself, at 1.
    const std::string oneY = Number(yOf(1.0));
    svg.Line("<line x1=\"" + Number(MarginLeft) + "\" y1=\"" + oneY + "\" x2=\"" +
             Number(MarginLeft + plotWidth) + "\" y2=\"" + oneY +
             "\" stroke=\"#333\" stroke-dasharray=\"5 4\"/>");
    svg.Line("<text x=\"" + Number(MarginLeft + plotWidth + 6) + "\" y=\"" + Number(yOf(1.0) + 4) +
             "\" fill=\"#333\">passthrough = 1</text>");

    // A logarithmic axis has no zero, so bars rise from its low end there; on a linear one they
    // rise from 0.
    const double base = axis.logarithmic ? bottom : yOf(0.0);
    for (size_t group = 0; group < plotted.size(); ++group) {
        const size_t row = plotted[group];
        const std::string& label = report.rows[row].label;
        const double groupLeft = MarginLeft + group * groupWidth + GroupGap / 2;
        for (size_t size = 0; size < report.sizes.size(); ++size) {
            const double ratio = WallRatio(report.sizes[size], row, baseline);
            const double x = groupLeft + size * BarWidth;
            const double centre = x + BarWidth / 2;
            const bool plottable = Plottable(ratio);
            // The smaller y is the higher one, and min keeps the rectangle's height from going
            // negative. A ratio that cannot be drawn gets a bar of height 0.
            const double barTop = plottable ? std::min(yOf(ratio), base) : base;
            const std::string value = plottable ? RatioText(ratio) : "n/a";
            // One unit is taken off each side, so neighbouring bars stand 2 apart. The title
            // element gives the exact ratio as a tooltip in viewers that show one.
            svg.Line(
                "<rect class=\"bar\" x=\"" + Number(x + 1) + "\" y=\"" + Number(barTop) +
                "\" width=\"" + Number(BarWidth - 2) + "\" height=\"" + Number(base - barTop) +
                "\" fill=\"" + SizeColours[size % SizeColours.size()] + "\"><title>" +
                XmlEscaped(label + " at " + Describe(report.sizes[size].size) + ": x" + value) +
                "</title></rect>");
            const std::string valueX = Number(centre + 4);
            const std::string valueY = Number(barTop - 4);
            // Turned by -90 degrees, the value runs upwards from just above the bar, into the
            // space ValueRoom keeps clear.
            svg.Line("<text class=\"value\" x=\"" + valueX + "\" y=\"" + valueY +
                     "\" font-size=\"10\" transform=\"rotate(-90 " + valueX + " " + valueY +
                     ")\">" + value + "</text>");
        }
        // The label ends under the middle of its bars and slopes up towards it, so a long name
        // extends down and to the left.
        const std::string labelX = Number(groupLeft + sizeCount * BarWidth / 2);
        const std::string labelY = Number(bottom + 16);
        svg.Line("<text class=\"row\" x=\"" + labelX + "\" y=\"" + labelY +
                 "\" text-anchor=\"end\" transform=\"rotate(-35 " + labelX + " " + labelY + ")\">" +
                 XmlEscaped(label) + "</text>");
    }
    svg.Line("</svg>");
    return svg.Take();
}

} // namespace bench
