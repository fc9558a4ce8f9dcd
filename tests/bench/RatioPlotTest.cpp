// The --plot chart read back through a real XML parser: well-formed whatever the labels hold, every
// row and value written, and the bars in the order of their ratios on either scale.
#include "RatioPlot.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::BenchReport;
using bench::BenchRow;
using bench::RowKind;

// One drawn bar: the height attribute of its rect and the text of the title that goes with it.
struct Bar {
    double height = 0.0;
    std::string title;
};

// What a test needs of the chart: the parser's verdict, texts by class, the bars.
struct ParsedPlot {
    bool wellFormed = false;
    std::string error;
    // Keyed by the class attribute, or by an empty string where a text has none. Each list keeps
    // document order, which the tests rely on to match values to rows.
    std::map<std::string, std::vector<std::string>> textsByClass;
    std::vector<std::string> allTexts;
    std::vector<Bar> bars;
};

// What the expat handlers carry from one callback to the next. They are passed as plain function
// pointers and so can capture nothing; the user-data pointer leads them here.
struct ParseState {
    ParsedPlot plot;
    std::vector<std::string> open;
    std::string textClass;
    // Characters gathered since the last text or title opened.
    std::string text;
};

std::map<std::string, std::string> Attributes(const XML_Char** attributes) {
    std::map<std::string, std::string> map;
    // Expat passes names and values alternately and ends with a null name, hence the step of 2.
    for (size_t i = 0; attributes[i] != nullptr; i += 2)
        map[attributes[i]] = attributes[i + 1];
    return map;
}

// Runs the document through expat in one call. A start tag clears the text buffer, character data
// fills it, and the end tag files the result: a text under its class, a title with the latest bar.
// Malformed input comes back with wellFormed false and expat's message.
ParsedPlot Parse(const std::string& svg) {
    ParseState state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& state = *static_cast<ParseState*>(data);
            const std::map<std::string, std::string> map = Attributes(attributes);
            const std::string element = name;
            state.open.push_back(element);
            if (element == "text") {
                state.text.clear();
                const auto found = map.find("class");
                state.textClass = found == map.end() ? "" : found->second;
            } else if (element == "rect" && map.count("class") && map.at("class") == "bar") {
                // The title is still to come at this point, so it starts empty and is filled when
                // its end tag arrives.
                state.plot.bars.push_back({std::stod(map.at("height")), ""});
            } else if (element == "title") {
                state.text.clear();
            }
        },
        [](void* data, const XML_Char* name) {
            auto& state = *static_cast<ParseState*>(data);
            const std::string element = name;
            if (element == "text") {
                state.plot.textsByClass[state.textClass].push_back(state.text);
                state.plot.allTexts.push_back(state.text);
            } else if (element == "title" && !state.plot.bars.empty()) {
                // The title belongs to the bar opened last. The condition above passes over a
                // title that comes before any bar, such as one for the whole chart.
                state.plot.bars.back().title = state.text;
            }
            state.open.pop_back();
        });
    // Expat may deliver one text in several pieces, for instance around an entity, and does not
    // end them with a zero. They are therefore appended, by length.
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        static_cast<ParseState*>(data)->text.append(text, static_cast<size_t>(length));
    });
    // The final 1 says that no more data follows, so an element left open is reported as an error.
    state.plot.wellFormed =
        XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
    if (!state.plot.wellFormed)
        state.plot.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    // A member of a local is not moved implicitly on return; without std::move the whole plot
    // would be copied.
    return std::move(state.plot);
}

BenchRow Row(std::string label, RowKind kind) {
    BenchRow row;
    row.label = std::move(label);
    row.kind = kind;
    // The name holds characters that XML reserves, so a chart that writes it unescaped fails to
    // parse or reads back changed.
    row.pluginName = "Korvoi <Vura> & \"friends\"";
    return row;
}

// Rows "defaults", a case whose label needs escaping, then the two baselines; medians per size
// in that order.
BenchReport ReportOf(const std::vector<std::vector<double>>& mediansPerSize) {
    BenchReport report;
    // The medians of each size are matched to these rows by position, so the order must agree with
    // the tables in the tests.
    report.rows = {Row("defaults", RowKind::Plugin), Row("a<b&\"c'>", RowKind::Plugin),
                   Row("passthrough", RowKind::Baseline), Row("bare-engraving", RowKind::Baseline)};
    report.renderer.renderer = "llvmpipe <test>";
    report.options.moving = true;
    uint32_t width = 64;
    for (const std::vector<double>& medians : mediansPerSize) {
        bench::SizeMeasurement size;
        // Sizes are made up as 16:9, doubling in width: 64x36, then 128x72.
        size.size = {width, width * 9 / 16};
        width *= 2;
        for (double median : medians) {
            bench::RowMeasurement row;
            row.wall.count = 5;
            row.wall.median = median;
            size.rows.push_back(row);
        }
        report.sizes.push_back(size);
    }
    return report;
}

struct PlotCase {
    const char* name;
    std::vector<std::vector<double>> mediansPerSize;
    const char* scale;
    // The value texts, row after row, a size after another within a row.
    std::vector<std::string> values;
};

TEST(RatioPlotTest, WellFormedWithEveryRowValueAndBarInOrder) {
    // Each value is a row's median divided by that of passthrough, the third number of the same
    // size. In the first case "defaults" gives 2.0 / 1.0 = 2.00 and 5.0 / 2.0 = 2.50, and
    // "bare-engraving" gives 1.50 and 2.5 / 2.0 = 1.25. In the second the ratios run from 0.2 /
    // 0.1 = 2 to 250 / 0.25 = 1000, a spread for which the logarithmic scale is expected.
    const std::vector<PlotCase> cases = {
        {"close ratios, linear",
         {{2.0, 3.0, 1.0, 1.5}, {5.0, 4.0, 2.0, 2.5}},
         "linear scale",
         {"2.00", "2.50", "3.00", "2.00", "1.50", "1.25"}},
        {"ratios over orders of magnitude, logarithmic",
         {{40.0, 0.5, 0.1, 0.2}, {250.0, 3.0, 0.25, 0.5}},
         "log scale",
         {"400.00", "1000.00", "5.00", "12.00", "2.00", "2.00"}},
        {"a ratio below 1 on a linear axis",
         {{0.5, 1.2, 1.0, 3.0}},
         "linear scale",
         {"0.50", "1.20", "3.00"}},
    };
    for (const PlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BenchReport report = ReportOf(c.mediansPerSize);
        const ParsedPlot plot = Parse(bench::RatioPlotSvg(report));
        ASSERT_TRUE(plot.wellFormed) << plot.error;

        // The baseline divided by is the reference line, not a bar.
        EXPECT_EQ(plot.textsByClass.at("row"),
                  (std::vector<std::string>{"defaults", "a<b&\"c'>", "bare-engraving"}));
        EXPECT_EQ(plot.textsByClass.at("value"), c.values);
        EXPECT_NE(std::find_if(plot.allTexts.begin(), plot.allTexts.end(),
                               [&](const std::string& text) {
                                   return text.find(c.scale) != std::string::npos;
                               }),
                  plot.allTexts.end());
        // The parser has already undone the escaping, so the name must read exactly as it was put
        // in.
        EXPECT_NE(std::find_if(plot.allTexts.begin(), plot.allTexts.end(),
                               [](const std::string& text) {
                                   return text.find("Korvoi <Vura> & \"friends\"") !=
                                          std::string::npos;
                               }),
                  plot.allTexts.end());

        // The loop below indexes the expected values by bar, so the counts have to agree first.
        ASSERT_EQ(plot.bars.size(), c.values.size());
        std::vector<std::pair<double, double>> ratioAndHeight;
        for (size_t bar = 0; bar < plot.bars.size(); ++bar) {
            EXPECT_NE(plot.bars[bar].title.find(c.values[bar]), std::string::npos)
                << plot.bars[bar].title;
            ratioAndHeight.emplace_back(std::stod(c.values[bar]), plot.bars[bar].height);
        }
        // Pairs sort by ratio first, so comparing neighbours is enough to check the whole order.
        // Equal ratios, such as the two 2.00 in the first case, are not compared by height.
        std::sort(ratioAndHeight.begin(), ratioAndHeight.end());
        for (size_t i = 1; i < ratioAndHeight.size(); ++i) {
            if (ratioAndHeight[i].first > ratioAndHeight[i - 1].first) {
                EXPECT_GT(ratioAndHeight[i].second, ratioAndHeight[i - 1].second)
                    << "x" << ratioAndHeight[i].first;
            }
            // Starting from index 0 takes in the smallest ratio: even 0.50 must not give a bar of
            // negative height.
            EXPECT_GE(ratioAndHeight[i - 1].second, 0.0);
        }
    }
}

TEST(RatioPlotTest, XmlEscapingCoversTheFiveSpecialCharacters) {
    // The ampersands that the other escapes bring in must not be escaped again: "<" becomes
    // "&lt;", not "&amp;lt;".
    EXPECT_EQ(bench::XmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(bench::XmlEscaped("plain 1280x720"), "plain 1280x720");
    // Input is taken as plain text even when it looks escaped, so it reads back from the XML as
    // the same characters.
    EXPECT_EQ(bench::XmlEscaped("&amp;"), "&amp;amp;");
}

} // namespace
