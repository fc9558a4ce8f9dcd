// Runs the built ffglbench as a user would, in quick mode, and checks what it prints and
// writes: every row and the size, never the figures (the machine is shared and noisy).
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using toolsupport::ChildRun;
using toolsupport::RunChild;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "ffglbench_" + test->name() + "_" + name;
}

// The program with these arguments, its standard output and error kept apart.
ChildRun RunBench(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{KORVO_FFGLBENCH_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(argv);
}

// Labels of the frame-time table's lines for one size: "  64x36  defaults  5  0.421 ...".
std::set<std::string> TableRowsAt(const std::string& table, const std::string& size) {
    std::set<std::string> labels;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        std::string second;
        if (words >> first >> second && first == size)
            labels.insert(second);
    }
    return labels;
}

std::vector<std::string> Labels(const Json& rows) {
    std::vector<std::string> labels;
    for (const Json& row : rows)
        labels.push_back(row.at("label").get<std::string>());
    return labels;
}

TEST(BenchSmokeTest, QuickRunReportsEveryRowAtItsSizeInTableAndJson) {
    const std::string jsonPath = TempPath("report.json");
    // Pass times have their own case below; collecting them would compile the plugin once more.
    const ChildRun run =
        RunBench({"--quick", "--set", "Grain=0", "--case", "coarse:Lines=40,Angle=90",
                  "--no-pass-times", "--json", jsonPath});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;

    const std::vector<std::string> expected{"defaults", "set", "coarse", "passthrough",
                                            "bare-engraving"};
    EXPECT_EQ(TableRowsAt(run.output, "64x36"),
              std::set<std::string>(expected.begin(), expected.end()))
        << run.output;
    EXPECT_NE(run.output.find("first frame"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not collected"), std::string::npos) << run.output;

    const Json report = Json::parse(ReadFile(jsonPath));
    EXPECT_EQ(report.at("sizes"), Json::array({"64x36"}));
    EXPECT_EQ(Labels(report.at("rows")), expected);
    ASSERT_EQ(report.at("results").size(), 1u);
    const Json& size = report.at("results").at(0);
    EXPECT_EQ(size.at("size"), "64x36");
    EXPECT_EQ(Labels(size.at("rows")), expected);
    for (const Json& row : size.at("rows")) {
        SCOPED_TRACE(row.at("label").get<std::string>());
        EXPECT_TRUE(row.at("wall_ms").at("median").is_number());
        EXPECT_TRUE(row.at("wall_ratio_to").contains("passthrough"));
        EXPECT_TRUE(row.at("wall_ratio_to").contains("bare-engraving"));
        EXPECT_TRUE(row.at("first_frame_ms").at("total").is_number());
    }
    EXPECT_EQ(report.at("pass_times").at("status"), "skipped");
    EXPECT_TRUE(report.at("renderer").at("renderer").is_string());
    EXPECT_TRUE(report.at("machine").at("logical_cores").is_number());
}

// A new picture every frame, with a row that keys the figure by luma and throws debris off it; the
// report says the input moved and the chart is written whole.
TEST(BenchSmokeTest, MovingQuickRunSaysSoAndWritesThePlot) {
    const std::string jsonPath = TempPath("report.json");
    const std::string plotPath = TempPath("ratio.svg");
    const ChildRun run =
        RunBench({"--quick", "--moving", "--case",
                  "luma-sparks:Scope=Person,Mask_Source=Luma Key,Material=Sparks,Debris=1",
                  "--no-pass-times", "--json", jsonPath, "--plot", plotPath});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("input:    moving"), std::string::npos) << run.output;

    const Json report = Json::parse(ReadFile(jsonPath));
    EXPECT_EQ(report.at("method").at("input_moving"), true);
    EXPECT_EQ(report.at("method").at("input").get<std::string>().rfind("moving", 0), 0u);
    // The uploads between the plugin's calls leave no GL error and no changed state behind.
    EXPECT_EQ(report.at("warnings"), Json::array()) << report.at("warnings");

    const std::string plot = ReadFile(plotPath);
    EXPECT_EQ(plot.rfind("<?xml", 0), 0u) << plot.substr(0, 100);
    EXPECT_NE(plot.find("</svg>"), std::string::npos);
    for (const char* label : {"defaults", "luma-sparks", "bare-engraving"})
        EXPECT_NE(plot.find(std::string(">") + label + "</text>"), std::string::npos) << label;
    // Nothing left beside it from writing it.
    for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir()))
        EXPECT_EQ(entry.path().string().find(plotPath + "."), std::string::npos) << entry.path();
}

// Every setting of the standard rows names a parameter and a value the shipped plugin has.
TEST(BenchSmokeTest, StandardCasesAreRowsOfTheShippedPlugin) {
    const ChildRun run =
        RunBench({"--quick", "--cases", "standard", "--frames", "1", "--no-pass-times"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(TableRowsAt(run.output, "64x36"),
              (std::set<std::string>{"defaults", "inertia-0", "studio-3d", "volume-3d", "motion",
                                     "person-luma", "scale-50", "sparks", "fragment", "passthrough",
                                     "bare-engraving"}))
        << run.output;
}

// A time budget is every row's own: the cheap passthrough and the dear plugin rows each spend it
// in their timed frames, however many rows there are, and each row says how widely its frames
// spread.
TEST(BenchSmokeTest, EveryRowIsTimedForTheBudgetAndReportsItsSpread) {
    constexpr double Seconds = 0.2;
    constexpr int MinFrames = 3;
    const ChildRun run = RunBench({"--sizes", "64x36", "--seconds", "0.2", "--min-frames", "3",
                                   "--warmup", "0", "--warmup-seconds", "0", "--case",
                                   "coarse:Lines=40", "--no-pass-times", "--json", "-"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.errors.find(" spread "), std::string::npos) << run.errors;

    const Json report = Json::parse(run.output);
    const Json& rows = report.at("results").at(0).at("rows");
    ASSERT_EQ(rows.size(), 4u);
    for (const Json& row : rows) {
        SCOPED_TRACE(row.at("label").get<std::string>());
        EXPECT_GE(row.at("timed_s").get<double>(), Seconds);
        EXPECT_GE(row.at("samples").get<int>(), MinFrames);
        const Json& wall = row.at("wall_ms");
        EXPECT_DOUBLE_EQ(row.at("spread").get<double>(),
                         (wall.at("p75").get<double>() - wall.at("p25").get<double>()) /
                             wall.at("median").get<double>());
    }
    EXPECT_TRUE(report.at("wide_spread").at("rows").is_array());
}

// The reporter writes fixed pass times, so its figures may be checked exactly.
TEST(BenchSmokeTest, PluginPassTimesReachTheJsonOnStandardOutput) {
    const ChildRun run =
        RunBench({"--quick", "--plugin", KORVO_PASS_TIME_REPORTER_PATH, "--json", "-"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;

    // The table moved to standard error; standard output is nothing but the JSON.
    EXPECT_FALSE(TableRowsAt(run.errors, "64x36").empty()) << run.errors;
    const Json report = Json::parse(run.output);
    EXPECT_EQ(report.at("pass_times").at("status"), "reported");
    const Json& rows = report.at("results").at(0).at("rows");
    EXPECT_EQ(rows.at(0).at("pass_times_ms").at("main"), 1.5);
    EXPECT_EQ(rows.at(0).at("pass_times_ms").at("stab"), 0.125);
    EXPECT_TRUE(rows.at(1).at("pass_times_ms").is_null());
}

// The shipped plugin's own pass timer, switched on by FX_PASS_TIMES in the collecting process.
TEST(BenchSmokeTest, ShippedPluginReportsTheTimeOfEveryStage) {
    const ChildRun run = RunBench({"--quick", "--json", "-"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;

    const Json report = Json::parse(run.output);
    EXPECT_EQ(report.at("pass_times").at("status"), "reported");
    const Json& rows = report.at("results").at(0).at("rows");
    ASSERT_EQ(rows.at(0).at("label"), "defaults");
    const Json& times = rows.at(0).at("pass_times_ms");
    for (const char* stage : {"stab", "fields", "hist", "pre", "state", "main", "blit", "debris"}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(times.contains(stage)) << times;
        EXPECT_GE(times.at(stage).get<double>(), 0.0);
    }
    // Korvoi Vura at full scale without debris runs none of these: each reads exactly 0.
    for (const char* idle : {"hist", "pre", "state", "blit", "debris"})
        EXPECT_EQ(times.at(idle).get<double>(), 0.0) << idle << ": " << times;
    // The baselines have no pass timer.
    EXPECT_TRUE(rows.at(1).at("pass_times_ms").is_null());
}

TEST(BenchSmokeTest, VersionIsKnown) {
    const ChildRun run = RunBench({"--version"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("ffglbench ", 0), 0u) << run.output;
}

// The run would take minutes before it found out; it must not start.
TEST(BenchSmokeTest, ReportIntoAMissingFolderFailsBeforeTheRun) {
    for (const char* option : {"--json", "--plot"}) {
        SCOPED_TRACE(option);
        const ChildRun run = RunBench({"--quick", option, TempPath("missing") + "/report.svg"});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.errors.rfind(std::string("ffglbench: ") + option, 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find("no such folder"), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
}

struct BadSetting {
    std::vector<std::string> arguments;
    const char* named;
};

TEST(BenchSmokeTest, BadSettingIsAUsageErrorOfOneLineNamingTheClosestParameter) {
    for (const BadSetting& bad : {BadSetting{{"--quick", "--case", "c:Linez=50"}, "--case c"},
                                  BadSetting{{"--quick", "--set", "Linez=50"}, "--set"},
                                  BadSetting{{"--quick", "--set", "Lines=9999"}, "--set"}}) {
        SCOPED_TRACE(bad.named);
        const ChildRun run = RunBench(bad.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.errors.rfind("ffglbench: " + std::string(bad.named), 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find("Lines"), std::string::npos) << run.errors;
        // Only the mistake: nothing about the GL objects the run had made.
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
        EXPECT_TRUE(run.output.empty()) << run.output;
    }
}

TEST(BenchSmokeTest, HelpSaysWhatTheRatiosAre) {
    const ChildRun run = RunBench({"--help"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* ratio : {"\"x passthrough\"", "\"x bare-engraving\""})
        EXPECT_NE(run.output.find(ratio), std::string::npos) << ratio << "\n" << run.output;
}

} // namespace
