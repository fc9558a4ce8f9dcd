// ffglcheck run as a real process on plugins with one known flaw each: every flaw fails the check
// meant to find it, and the same effect without the flaw passes that check.
#include "ChildProcess.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace tooltest {
namespace {

using toolsupport::ChildProcess;
using toolsupport::ChildRun;

// Runs the ffglcheck executable and judges it from outside, by its exit status, its two output
// streams and its JSON report. Most tests build the plugin's path with Plugin, pass it with
// options to Ffglcheck, which waits for the tool to end, and search the captured text with
// Contains. The expected status is 0 when the checks pass, 1 when one fails and 2 for a mistake on
// the command line. With "--json -" the JSON is read from standard output and the readable report
// from standard error. Two tests start the tool by other means, for an extra environment variable
// and for its memory use.
const std::string testPlugins = KORVO_TEST_PLUGIN_DIR;

std::string Plugin(const std::string& name) {
    return testPlugins + "/" + name + ".so";
}

// Turns off Mesa's shader cache on disk, so that a run does not depend on shaders an earlier one
// left behind. The program's own path has to come first, as argv[0].
ChildRun Ffglcheck(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{FFGLCHECK_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return toolsupport::RunChild(argv, ChildProcess::Output::Pipe,
                                 {{"MESA_SHADER_CACHE_DISABLE", "true"}});
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The check is both the value given to --only and the word expected after PASS or FAIL; failure is
// a fragment of the message.
struct FlawCase {
    const char* name;
    const char* plugin;
    const char* check;
    // Empty: the check passes.
    const char* failure;
    // Judged from the allocator's figures, which a sanitizer's allocator does not give.
    bool needsHeapFigure = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FlawCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FlawCase& c, std::ostream* out) {
    *out << c.name;
}

class FfglcheckFlawTest : public ::testing::TestWithParam<FlawCase> {};

TEST_P(FfglcheckFlawTest, TheMatchingCheckFindsTheFlawAndOnlyThere) {
    const FlawCase& c = GetParam();
    // Asks the allocator of this test process, not that of the tool. By now GoogleTest has
    // allocated memory, so glibc's own allocator would report more than 0.
    if (c.needsHeapFigure && mallinfo2().uordblks == 0)
        GTEST_SKIP() << "this process's allocator gives no heap figure (a sanitizer's)";
    // Level 1 keeps the soak and the cycles short; --only runs the check whatever its level.
    const ChildRun run = Ffglcheck({"--level", "1", "--only", c.check, Plugin(c.plugin)});
    const std::string passLine = std::string("PASS  ") + c.check;
    const std::string failLine = std::string("FAIL  ") + c.check;
    if (std::string(c.failure).empty()) {
        EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
        EXPECT_TRUE(Contains(run.output, passLine)) << run.output;
    } else {
        EXPECT_EQ(run.exitStatus, 1) << run.output << run.errors;
        EXPECT_TRUE(Contains(run.output, failLine)) << run.output;
        EXPECT_TRUE(Contains(run.output, c.failure)) << run.output;
    }
    // Compares two truths: the line for a clean run must be there exactly when no failure is
    // expected. A flaw that goes unnoticed gives true against false and fails here. The leading
    // newline keeps a count such as "11 passed" from matching.
    EXPECT_TRUE(Contains(run.output, "\n1 passed, 0 failed, 0 skipped\n") ==
                std::string(c.failure).empty())
        << run.output;
}

// Each check that has a flawed plugin here also has a row with the sound one, so a check that
// failed everything would be caught too. The leaky plugins appear under both soak and lifecycle,
// since a leak can show while instances draw and again after they are gone. The fragment "program:
// 0 -> " stops before the new program's number, which the GL driver chooses.
INSTANTIATE_TEST_SUITE_P(
    Flaws, FfglcheckFlawTest,
    ::testing::Values(
        FlawCase{"LeakedTexturesGrowInTheSoak", "KorvoTestFlawedLeakyTexture", "soak",
                 "GL objects grew by +"},
        FlawCase{"HeapKeptPerFrameGrowsInTheSoak", "KorvoTestFlawedLeakyHeap", "soak",
                 "the heap grew by +", true},
        FlawCase{"HeapKeptPerFrameGrowsOverTheCycles", "KorvoTestFlawedLeakyHeap", "lifecycle",
                 "the heap grew by +", true},
        // Against a fresh instance drawing beside it, so that a busy machine is no finding.
        FlawCase{"FramesThatGrowSlowerAreFound", "KorvoTestFlawedSlowing", "soak",
                 "where a fresh instance beside it takes"},
        FlawCase{"LeakedTexturesOutliveTheInstances", "KorvoTestFlawedLeakyTexture", "lifecycle",
                 "GL objects left behind once no instance is alive: +"},
        FlawCase{"BoundProgramChangesTheHostState", "KorvoTestFlawedBoundProgram", "host-state",
                 "host GL state changed by FF_PROCESS_OPENGL: program: 0 -> "},
        FlawCase{"NaNPixelsAreInvalidOutput", "KorvoTestFlawedNaNOutput", "parameter-values",
                 "not finite"},
        FlawCase{"SoundEffectSoaksCleanly", "KorvoTestFlawedSound", "soak", ""},
        FlawCase{"SoundEffectCyclesCleanly", "KorvoTestFlawedSound", "lifecycle", ""},
        FlawCase{"SoundEffectKeepsTheHostState", "KorvoTestFlawedSound", "host-state", ""},
        FlawCase{"SoundEffectRendersValidPictures", "KorvoTestFlawedSound", "parameter-values",
                 ""}),
    [](const ::testing::TestParamInfo<FlawCase>& info) { return info.param.name; });

TEST(FfglcheckTest, SoundEffectPassesEveryCheckOfTheDefaultLevel) {
    const ChildRun run = Ffglcheck({Plugin("KorvoTestFlawedSound")});
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
    // No --seed was given, so only the word is expected, not a number. The level shows the
    // default.
    EXPECT_TRUE(Contains(run.output, "level 5, seed ")) << run.output;
    // The total is that of the default level: adding or removing a check at level 5 or below means
    // changing the 14.
    EXPECT_TRUE(Contains(run.output, "\n14 passed, 0 failed, 0 skipped\n")) << run.output;
}

TEST(FfglcheckTest, ACrashAHangOrAnExitFailsItsCheckNamingTheCallAndTheRunGoesOn) {
    for (const char* plugin :
         {"KorvoTestFlawedCrash", "KorvoTestFlawedHang", "KorvoTestHostileExitInFrame"}) {
        SCOPED_TRACE(plugin);
        // The time limit is there for the plugin that hangs, which would otherwise hold up the
        // test. The identity check is asked for as well, to show that a later check still runs
        // after host-state has lost its process.
        const ChildRun run = Ffglcheck({"--timeout", "5", "--only", "host-state", "--only",
                                        "identity", "--json", "-", Plugin(plugin)});
        EXPECT_EQ(run.exitStatus, 1) << run.output << run.errors;
        EXPECT_TRUE(Contains(run.errors, "FAIL  host-state")) << run.errors;
        // A signal, a sanitizer's exit status, the time limit or an exit without a result: each
        // names the check's process.
        EXPECT_TRUE(Contains(run.errors, "the check's process")) << run.errors;
        // The flaw strikes in the instance's first frame.
        EXPECT_TRUE(Contains(run.errors, "- the last call into the plugin: FF_PROCESS_OPENGL"))
            << run.errors;
        EXPECT_TRUE(Contains(run.errors, ", its frame 1, during \"")) << run.errors;
        // Holds for the exit as well as for the crash and the hang: in each the call was entered
        // and never came back.
        EXPECT_TRUE(Contains(run.errors, "it did not return")) << run.errors;
        EXPECT_TRUE(Contains(run.errors, "PASS  identity")) << run.errors;
        // With JSON on standard output, the whole stream must parse: a stray line from the tool or
        // the plugin would make parse throw and fail the test.
        const nlohmann::json crashed = nlohmann::json::parse(run.output).at("checks").at(0);
        EXPECT_EQ(crashed.at("summary"), "in FF_PROCESS_OPENGL");
        EXPECT_EQ(crashed.at("last_call").at("function"), "FF_PROCESS_OPENGL");
        EXPECT_EQ(crashed.at("last_call").at("frame"), 1);
        EXPECT_EQ(crashed.at("last_call").at("returned"), false);
        // Only the presence of the instance is asked for, and below only that the step has some
        // text, so neither value is pinned by this test.
        EXPECT_TRUE(crashed.at("last_call").contains("instance"));
        EXPECT_FALSE(crashed.at("last_call").at("step").get<std::string>().empty());
    }
}

TEST(FfglcheckTest, ThePrintedSeedRepeatsTheRun) {
    const std::vector<std::string> arguments{
        "--seed", "7", "--only", "random-calls", "--json", "-", Plugin("KorvoTestFlawedSound")};
    const ChildRun first = Ffglcheck(arguments);
    const ChildRun second = Ffglcheck(arguments);
    // Stops here when the first run failed, with its output shown; going on would only add a parse
    // error that hides the cause.
    ASSERT_EQ(first.exitStatus, 0) << first.output << first.errors;
    // The run was started without --level, yet the line to repeat it names level 5: the seed alone
    // would not be enough if the default changed.
    EXPECT_TRUE(Contains(first.errors, "seed 7 (repeat with --level 5 --seed 7)")) << first.errors;
    const nlohmann::json a = nlohmann::json::parse(first.output);
    const nlohmann::json b = nlohmann::json::parse(second.output);
    EXPECT_EQ(a.at("seed"), 7);
    // Equal summaries and measurements are the evidence that both runs did the same. Other fields
    // of the two reports are not compared.
    EXPECT_EQ(a.at("checks").at(0).at("summary"), b.at("checks").at(0).at("summary"));
    EXPECT_EQ(a.at("checks").at(0).at("measurements"), b.at("checks").at(0).at("measurements"));
}

TEST(FfglcheckTest, JsonReportHoldsEveryCheckWithItsOutcome) {
    testsupport::ScratchFolder work;
    const std::string report = (work / "report.json").string();
    // The plugin's flaw concerns only the host state, so one run gives both a failed and a passed
    // check to look for in the report.
    const ChildRun run = Ffglcheck({"--level", "1", "--only", "host-state", "--only", "identity",
                                    "--json", report, Plugin("KorvoTestFlawedBoundProgram")});
    EXPECT_EQ(run.exitStatus, 1) << run.output << run.errors;
    std::ifstream file(report);
    const nlohmann::json json = nlohmann::json::parse(file);
    EXPECT_EQ(json.at("level"), 1);
    EXPECT_EQ(json.at("passed"), 1);
    EXPECT_EQ(json.at("failed"), 1);
    // Has to hold before the entries are read, since at() throws for an index that does not exist.
    ASSERT_EQ(json.at("checks").size(), 2u);
    EXPECT_EQ(json.at("checks").at(0).at("name"), "host-state");
    EXPECT_EQ(json.at("checks").at(0).at("outcome"), "fail");
    EXPECT_FALSE(json.at("checks").at(0).at("failures").empty());
    EXPECT_EQ(json.at("checks").at(1).at("name"), "identity");
    EXPECT_EQ(json.at("checks").at(1).at("outcome"), "pass");
    // A measurement can be text as well as a number: here it is the name the plugin gives itself.
    EXPECT_EQ(json.at("checks").at(1).at("measurements").at("name"), "Flawed Effect");
}

// The path is held as a std::string because Plugin returns a temporary; a pointer into it would
// dangle once the table is built.
struct UnusableCase {
    std::string plugin;
    const char* reason;
};

TEST(FfglcheckTest, APluginThatCannotBeUsedIsSaidOnceAndTheRunStops) {
    const UnusableCase cases[] = {
        {Plugin("KorvoTestNoEntry"), "the plugin does not load"},
        {"/etc/passwd", "the plugin does not load"},
        {"/nonexistent/nothere.so", "the plugin does not load"},
        // Read by the validator before every check: a wild address must stop the run, not crash
        // each check inside the validator's own reading.
        {Plugin("KorvoTestHostileWildInfo"),
         "FF_GET_INFO answered 0x0000DEAD0000BEEF, which cannot be read"},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.plugin);
        // Without --only the whole default level is asked for. The single failure counted below
        // therefore shows that the run stopped early, not that little was requested.
        const ChildRun run = Ffglcheck({c.plugin});
        EXPECT_EQ(run.exitStatus, 1);
        const size_t first = run.output.find(c.reason);
        ASSERT_NE(first, std::string::npos) << run.output;
        // The first and the last occurrence are at the same place, so the reason is given exactly
        // once.
        EXPECT_EQ(first, run.output.rfind(c.reason)) << run.output;
        EXPECT_TRUE(Contains(run.output, "FAIL  identity")) << run.output;
        // This phrase belongs to a check whose process ended badly. Its absence shows that the bad
        // plugin was recognised and reported, without a crash on the way.
        EXPECT_FALSE(Contains(run.output, "the check's process")) << run.output;
        EXPECT_TRUE(Contains(run.output, "the other checks were not run")) << run.output;
        EXPECT_TRUE(Contains(run.output, "\n0 passed, 1 failed, 0 skipped\n")) << run.output;
    }
}

TEST(FfglcheckTest, AWritePastATextBufferIsAFindingOfEachCheckThatHandsOneOut) {
    // A seed whose random calls hand code 50 a buffer: with a seed of its own a run of level 2
    // sometimes made no such call, and then had nothing to find.
    const ChildRun run = Ffglcheck({"--level", "2", "--seed", "7", "--only", "parameter-info",
                                    "--only", "function-codes", "--only", "random-calls",
                                    Plugin("KorvoTestHostileTextOverrun")});
    EXPECT_EQ(run.exitStatus, 1) << run.output << run.errors;
    // The fragments cover three ways of calling: with a 4-byte buffer, with valid input with or
    // without an instance, and with random input. A missing one is printed ahead of the full
    // output, which tells which way went unnoticed.
    for (const char* finding :
         {"FF_GET_PARAMETER_GROUP (50) wrote past the host's 4-byte buffer",
          "FF_GET_PARAMETER_DISPLAY_NAME (51) wrote past the host's 4-byte buffer",
          "FF_GET_PARAMETER_GROUP (50) without an instance, valid input: the plugin wrote outside",
          "FF_GET_PARAMETER_DISPLAY_NAME (51) with an instance, valid input: the plugin wrote "
          "outside",
          "FF_GET_PARAMETER_GROUP (50) with random input: the plugin wrote outside"})
        EXPECT_TRUE(Contains(run.output, finding)) << finding << "\n" << run.output;
    // Without an instance the plugin refuses code 51 and writes nothing: an earlier call's
    // overrun is not blamed on it.
    EXPECT_FALSE(Contains(run.output, "(51) without an instance, valid input: the plugin wrote"))
        << run.output;
    // The overrun has to be found by what it changed next to the buffer. A check whose process
    // died would also count as failed, but for the wrong reason.
    EXPECT_FALSE(Contains(run.output, "the check's process")) << run.output;
    EXPECT_TRUE(Contains(run.output, "\n0 passed, 3 failed, 0 skipped\n")) << run.output;
}

// Whether the process has ended: gone, or a zombie nobody has reaped yet.
bool ProcessEnded(pid_t pid) {
    // The file vanishes with the process, so a failed read means that it is gone. A zombie still
    // has the file and is recognised by its state.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The name stands in parentheses and may itself hold spaces and parentheses, so the last ')'
    // is taken. In "12 (a) b) Z 1" the search from the front would stop inside the name, while
    // this one finds ") Z".
    const size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || line.compare(nameEnd, 3, ") Z") == 0;
}

TEST(FfglcheckTest, AHelperThePluginForksNeitherHoldsUpItsCheckNorOutlivesIt) {
    testsupport::ScratchFolder work;
    const std::string helpers = (work / "helpers.txt").string();
    // Builds the command itself because Ffglcheck has no way to pass a further environment
    // variable, and the plugin needs HOSTILE_HELPER_PIDS to know where to write the helpers'
    // process ids.
    std::vector<std::string> argv{FFGLCHECK_PATH,
                                  "--timeout",
                                  "10",
                                  "--only",
                                  "identity",
                                  "--only",
                                  "parameter-info",
                                  Plugin("KorvoTestHostileForkedHelper")};
    const ChildRun run = toolsupport::RunChild(
        argv, ChildProcess::Output::Pipe,
        {{"MESA_SHADER_CACHE_DISABLE", "true"}, {"HOSTILE_HELPER_PIDS", helpers}});
    // A check that waited for the helper would run into the 10 s limit and fail, so status 0 with
    // two passes shows that neither was held up.
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
    EXPECT_TRUE(Contains(run.output, "\n2 passed, 0 failed, 0 skipped\n")) << run.output;

    std::ifstream file(helpers);
    std::vector<pid_t> pids;
    for (pid_t pid; file >> pid;)
        pids.push_back(pid);
    // With an empty list the loop below would check nothing and the test would pass without a
    // helper ever having run.
    ASSERT_FALSE(pids.empty()) << "the plugin forked no helper";
    // Killed as the checks end; a moment for the signal to land.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const pid_t pid : pids) {
        while (!ProcessEnded(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Looks once more after the wait, so a helper that ended just as the time ran out still
        // counts as ended.
        EXPECT_TRUE(ProcessEnded(pid)) << "helper " << pid << " outlived its check";
    }
}

// The peak resident memory (KiB) of ffglcheck run with arguments, its checks' processes included,
// with its standard output in the file output.
long PeakMemoryOfRun(const std::vector<std::string>& arguments, const std::string& output) {
    // The strings must outlive the spawn and the vector must not grow after this point: argv holds
    // pointers into them, which a reallocation could leave dangling.
    std::vector<std::string> words{FFGLCHECK_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is opened in the child as its standard output and emptied first, so after two runs
    // with the same path only the second one's report remains.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // The result is an error number, with 0 for success; errno is not the place to look. The
    // environment is passed on unchanged, without the Mesa setting that Ffglcheck adds.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // The usage covers the child and those descendants that were waited for. Its ru_maxrss is the
    // peak of the largest single process among them, not a sum. The exit status is not judged
    // here.
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    return usage.ru_maxrss;
}

TEST(FfglcheckTest, OnlyTheTailOfALoudPluginsOutputIsKept) {
    testsupport::ScratchFolder work;
    const std::string report = (work / "report.txt").string();
    // The loud plugin writes 50 MB and refuses to initialise, as the quiet one fails to load:
    // neither check's process reaches GL, so the difference is what the output costs.
    const long quiet = PeakMemoryOfRun({"--only", "identity", Plugin("KorvoTestNoEntry")}, report);
    // Must come after the quiet run: both write to the same file, and the text read at the end has
    // to be the loud plugin's.
    const long loud =
        PeakMemoryOfRun({"--only", "identity", Plugin("KorvoTestHostileLoud")}, report);
    // A run that could not be started gives -1, and for the loud one that would satisfy the
    // comparison below without anything being measured.
    ASSERT_GT(quiet, 0);
    ASSERT_GT(loud, 0);
    // The margin is 16384 KiB. Keeping all 50 MB would cost about 48800 KiB, well beyond it, while
    // ordinary variation between runs has room.
    EXPECT_LT(loud, quiet + 16 * 1024) << "KiB at the peak, quiet " << quiet;
    std::ifstream file(report);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(text, "the last words of a loud plugin")) << text;
}

TEST(FfglcheckTest, PluginsThatCannotBeCheckedFailWithTheReason) {
    const ChildRun missing = Ffglcheck({"--only", "identity", Plugin("KorvoTestNoEntry")});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Contains(missing.output, "the plugin does not load")) << missing.output;
    // Loading can fail for many reasons; the message must name the entry point that this plugin
    // lacks.
    EXPECT_TRUE(Contains(missing.output, "plugMain")) << missing.output;

    // Needs a check that creates an instance, since this plugin is turned away only at
    // FF_INSTANTIATE_GL.
    const ChildRun refusing = Ffglcheck({"--only", "host-state", Plugin("KorvoTestRefusing")});
    EXPECT_EQ(refusing.exitStatus, 1);
    EXPECT_TRUE(Contains(refusing.output, "refused FF_INSTANTIATE_GL")) << refusing.output;
}

struct UsageCase {
    std::vector<std::string> arguments;
    const char* message;
};

TEST(FfglcheckTest, CommandLineMistakesExitWithTwoAndSayWhat) {
    // The plugin names need not exist: a mistake in the options has to be noticed before the
    // plugin is loaded, or the status would be 1 for a plugin that does not load. Levels 0 and 11
    // are the nearest values outside the range of 1 to 10.
    const UsageCase cases[] = {
        {{}, "name the plugin to check"},
        {{"--level", "11", "x.so"}, "--level takes a whole number from 1 to 10"},
        {{"--level", "0", "x.so"}, "--level takes a whole number from 1 to 10"},
        {{"--seed", "-3", "x.so"}, "--seed takes a whole number"},
        {{"--only", "nosuch", "x.so"}, "no check named \"nosuch\""},
        {{"--skip", "nosuch", "x.so"}, "no check named \"nosuch\""},
        {{"--frobnicate", "x.so"}, "unknown option --frobnicate"},
        {{"a.so", "b.so"}, "name one plugin"},
        {{"--json"}, "--json needs a value"},
        // Found before a run that can take minutes.
        {{"--json", "/nonexistent/dir/r.json", "x.so"}, "no such folder: /nonexistent/dir"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.message);
        const ChildRun run = Ffglcheck(c.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Contains(run.errors, c.message)) << run.errors;
        // One pointer to more help, not one per layer that saw the mistake.
        EXPECT_EQ(run.errors.find("(see "), run.errors.rfind("(see ")) << run.errors;
        // Nothing may reach standard output, so a caller that reads a report from there does not
        // get an error message instead.
        EXPECT_EQ(run.output, "");
    }
}

TEST(FfglcheckTest, ListNamesEveryCheckWithItsLevel) {
    const ChildRun run = Ffglcheck({"--list"});
    EXPECT_EQ(run.exitStatus, 0);
    // One check from each of the levels 1 to 5 stands for the list. The spaces are part of the
    // expected columns, so a change to the layout fails here too.
    for (const char* line : {"level 1   identity", "level 2   parameter-values", "level 3   resize",
                             "level 4   two-contexts", "level 5   first-use"})
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
}

} // namespace
} // namespace tooltest
