/*
 * Checks how command-line text becomes a BenchOptions and which text is refused. The parsers for a
 * size list and for a single case are tried directly first, then ParseBenchOptions is given whole
 * argument lists without a program name. Each test parses its own input and looks only at the
 * returned value or the exception, so the tests share no state and can run in any order.
 */
#include "BenchOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bench::BenchOptions;
using bench::CaseSpec;
using bench::FrameSize;
using bench::ParseBenchOptions;
using bench::StandardCases;

TEST(FrameSizesTest, ListsParseInOrder) {
    // 1 and 16384 are the ends of the accepted range: the test below refuses 0 and 16385.
    const std::vector<FrameSize> sizes = bench::ParseFrameSizes("640x360,1x1,16384x2");
    EXPECT_EQ(sizes, (std::vector<FrameSize>{{640, 360}, {1, 1}, {16384, 2}}));
    EXPECT_EQ(bench::Describe(sizes.front()), "640x360");
}

TEST(FrameSizesTest, MalformedListsAreRefused) {
    // Near misses, each wrong in one way: 6e2 would be 600 to a floating-point reader, a comma at
    // either end leaves an empty entry, and a size given twice is refused rather than merged.
    for (const char* text :
         {"", "640", "640x", "x360", "0x360", "640x0", "640x360x2", "640X360", " 640x360",
          "640x360,", ",640x360", "16385x10", "-1x10", "6e2x360", "640x360,640x360"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(bench::ParseFrameSizes(text), std::invalid_argument);
    }
}

TEST(CaseSpecTest, LabelThenCommaSeparatedSettings) {
    const bench::CaseSpec spec = bench::ParseCaseSpec("fine:Lines=400,Grain=0");
    EXPECT_EQ(spec.label, "fine");
    EXPECT_EQ(spec.assignments, (std::vector<std::string>{"Lines=400", "Grain=0"}));
    // Only the first colon ends the label.
    EXPECT_EQ(bench::ParseCaseSpec("t:Name=a:b").assignments, std::vector<std::string>{"Name=a:b"});
}

TEST(CaseSpecTest, MissingPartsAndBuiltInLabelsAreRefused) {
    // In turn: no colon, an empty label, no settings, then four labels the benchmark gives to rows
    // of its own.
    for (const char* text : {"fine", ":Lines=3", "fine:", "defaults:Lines=3", "set:Lines=3",
                             "passthrough:Lines=3", "bare-engraving:Lines=3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(bench::ParseCaseSpec(text), toolsupport::UsageError);
    }
}

TEST(BenchOptionsTest, DefaultsMeasureFourSizesOnATimeBudget) {
    const BenchOptions options = ParseBenchOptions({});
    EXPECT_EQ(options.sizes,
              (std::vector<FrameSize>{{640, 360}, {1280, 720}, {1920, 1080}, {3840, 2160}}));
    // Without a frame count the time budget decides how long a row is measured, so the budget has
    // to be positive.
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_GT(options.secondsPerRow, 0.0);
    EXPECT_TRUE(options.passTimes);
    EXPECT_FALSE(options.plugin.empty());
}

TEST(BenchOptionsTest, QuickPresetsGiveWayToExplicitOptionsWhereverTheyStand) {
    const BenchOptions quick = ParseBenchOptions({"--quick"});
    EXPECT_EQ(quick.sizes, (std::vector<FrameSize>{{64, 36}}));
    ASSERT_TRUE(quick.frames.has_value());
    EXPECT_EQ(*quick.frames, 5);
    EXPECT_EQ(quick.warmupFrames, 1);
    EXPECT_EQ(quick.warmupSeconds, 0.0);

    // --quick stands after some explicit options and before others. Were its presets simply
    // assigned when it is reached, the 9 frames would fall back to 5 and the size to 64x36.
    const BenchOptions overridden = ParseBenchOptions(
        {"--sizes", "32x18", "--frames=9", "--quick", "--warmup", "0", "--warmup-seconds=1.5"});
    EXPECT_EQ(overridden.sizes, (std::vector<FrameSize>{{32, 18}}));
    EXPECT_EQ(*overridden.frames, 9);
    EXPECT_EQ(overridden.warmupFrames, 0);
    EXPECT_EQ(overridden.warmupSeconds, 1.5);
    // The plain default differs from both values above, which shows that 0.0 came from the preset
    // and 1.5 from the option.
    EXPECT_EQ(ParseBenchOptions({}).warmupSeconds, 2.0);
}

TEST(BenchOptionsTest, SettingsAndCasesAccumulate) {
    const BenchOptions options = ParseBenchOptions(
        {"-s", "Lines=300", "--set=Grain=0", "--case", "a:Lines=40", "--case=b:Angle=90"});
    EXPECT_EQ(options.setAssignments, (std::vector<std::string>{"Lines=300", "Grain=0"}));
    ASSERT_EQ(options.cases.size(), 2u);
    EXPECT_EQ(options.cases[0].label, "a");
    EXPECT_EQ(options.cases[1].assignments, std::vector<std::string>{"Angle=90"});
}

TEST(BenchOptionsTest, StandardCasesComeBeforeTheGivenOnes) {
    // --cases comes last here on purpose: the standard rows still go first, whatever the order of
    // the arguments.
    const BenchOptions options = ParseBenchOptions({"--case", "a:Lines=40", "--cases", "standard"});
    const std::vector<CaseSpec> standard = StandardCases();
    ASSERT_EQ(options.cases.size(), standard.size() + 1);
    for (size_t index = 0; index < standard.size(); ++index)
        EXPECT_EQ(options.cases[index].label, standard[index].label);
    EXPECT_EQ(options.cases.back().label, "a");
}

TEST(BenchOptionsTest, JsonTakesAPathOrStandardOutput) {
    EXPECT_EQ(ParseBenchOptions({"--json", "-"}).jsonPath, "-");
    EXPECT_EQ(ParseBenchOptions({"--json=/tmp/run.json"}).jsonPath, "/tmp/run.json");
    EXPECT_FALSE(ParseBenchOptions({}).jsonPath.has_value());
}

TEST(BenchOptionsTest, InputMovingAndPlotAsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        bool moving;
        std::optional<std::string> input;
        std::optional<std::string> plot;
    };
    // The last row gives --plot twice: the later path replaces the earlier, whereas --set and
    // --case add up.
    const std::vector<Case> cases = {
        {{}, false, std::nullopt, std::nullopt},
        {{"--moving"}, true, std::nullopt, std::nullopt},
        {{"--input", "a.png"}, false, "a.png", std::nullopt},
        {{"--plot", "runs/ratio.svg", "--moving"}, true, std::nullopt, "runs/ratio.svg"},
        {{"--plot=r.svg", "--plot", "s.svg"}, false, std::nullopt, "s.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const BenchOptions options = ParseBenchOptions(c.arguments);
        EXPECT_EQ(options.moving, c.moving);
        EXPECT_EQ(options.input ? std::optional<std::string>(options.input->string())
                                : std::nullopt,
                  c.input);
        EXPECT_EQ(options.plotPath, c.plot);
    }
}

TEST(BenchOptionsTest, MovingWithAFileSaysWhyItIsRefused) {
    // Both orders are tried, since the conflict can only be known once both options have been
    // read.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--moving", "--input", "a.png"},
          std::vector<std::string>{"--input=a.png", "--quick", "--moving"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // EXPECT_THROW would not show the message, which must name both options; reaching
        // ADD_FAILURE means nothing was thrown.
        try {
            ParseBenchOptions(arguments);
            ADD_FAILURE() << "accepted";
        } catch (const toolsupport::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find("--moving and --input"), std::string::npos)
                << error.what();
        }
    }
}

TEST(BenchOptionsTest, HelpAndVersionInBothForms) {
    EXPECT_TRUE(ParseBenchOptions({"-h"}).help);
    EXPECT_TRUE(ParseBenchOptions({"--version"}).version);
    EXPECT_TRUE(ParseBenchOptions({"-V"}).version);
}

TEST(BenchOptionsTest, BadCommandLinesAreRefused) {
    // Some of these pass a simple check: nan compares false with every bound, so testing for zero
    // or less would let it through, and ratios.svg.png contains .svg without ending in it. The
    // label motion is refused only because the standard cases already have a row of that name.
    const std::vector<std::vector<std::string>> commandLines = {
        {"--version=1"},
        {"--json="},
        {"--json"},
        {"stray"},
        {"--plugin", "a", "b"},
        {"--frobnicate"},
        {"--sizes"},
        {"--sizes", "big"},
        {"--quick=yes"},
        {"--frames", "0"},
        {"--frames", "3.5"},
        {"--batch", "0"},
        {"--warmup", "-1"},
        {"--warmup-seconds", "-0.5"},
        {"--warmup-seconds", "inf"},
        {"--seconds", "0"},
        {"--seconds", "nan"},
        {"--seconds", "2s"},
        {"--case", "a:Lines=40", "--case", "a:Lines=50"},
        {"--cases", "all"},
        {"--cases", "standard", "--case", "motion:Lines=40"},
        {"--moving=yes"},
        {"--plot"},
        {"--plot="},
        // The chart is SVG whatever the name says.
        {"--plot", "ratios.png"},
        {"--plot=ratios"},
        {"--plot", "ratios.svg.png"},
    };
    for (const auto& arguments : commandLines) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // A bad size list must surface as a UsageError here too, though ParseFrameSizes itself is
        // only held to std::invalid_argument.
        EXPECT_THROW(ParseBenchOptions(arguments), toolsupport::UsageError);
    }
}

} // namespace
