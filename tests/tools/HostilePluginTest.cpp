// Every tool as a real process on plugins that misbehave on purpose (LoaderHostilePlugin.c) and on
// a copy of the shipped plugin cut short: a clear one-line refusal with the plugin-failed status,
// never a crash, a hang or a success.
#include "ChildProcess.h"
#include "CrashesStaySignals.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tooltest {
namespace {

using toolsupport::ChildRun;

// The exit status ffglrender and ffglbench must end with when the plugin is at fault. ffglcheck is
// held to another rule: there a plugin that cannot load is a failed check, with status 1.
constexpr int PluginFailed = 4;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Resumes one character after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa". With "\n" as the part it counts lines.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// "{plugin}" in an argument becomes the plugin's path.
ChildRun RunTool(const char* program, std::vector<std::string> arguments,
                 const std::string& plugin) {
    // Only an argument that is the placeholder as a whole is replaced; "--x={plugin}" would be
    // passed on as it stands. The list is taken by value, so the caller's copy keeps its
    // placeholders.
    for (std::string& argument : arguments)
        if (argument == "{plugin}")
            argument = plugin;
    arguments.insert(arguments.begin(), program);
    return toolsupport::RunChild(arguments, toolsupport::ChildProcess::Output::Pipe,
                                 {{"MESA_SHADER_CACHE_DISABLE", "true"}, CrashesStaySignals});
}

class HostilePluginTest : public ::testing::Test {
protected:
    // A test plugin by its hostility, or "CutShort": the shipped plugin's first 100000 bytes, as
    // an interrupted copy leaves it.
    std::string Plugin(const std::string& hostility) const {
        // The hostility is pasted into a file name: "GarbageInfo" gives
        // KorvoTestHostileGarbageInfo.so. A misspelt one therefore compiles and shows up only as a
        // missing plugin when the test runs.
        if (hostility != "CutShort")
            return std::string(KORVO_TEST_PLUGIN_DIR) + "/KorvoTestHostile" + hostility + ".so";
        const std::string path = (work / "cut.so").string();
        std::ifstream shipped(SHIPPED_PLUGIN_PATH, std::ios::binary);
        // The whole buffer is written out whatever the read delivers, so the copy holds exactly
        // 100000 bytes, the number the "CutShort" refusal expects to see. The shipped plugin must
        // be larger than that for the copy to be cut short.
        std::string bytes(100000, '\0');
        shipped.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // another process opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Holds cut.so when a test asks for it, and the output of the rendering test. GoogleTest
    // builds a new fixture for each test, so no test sees another's files.
    testsupport::ScratchFolder work;
};

// The hostility both picks the plugin file and names the test, so it must be unique in its table
// and made of letters, digits or underscores, as GoogleTest demands of test names.
struct RefusalCase {
    const char* hostility;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the case as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.hostility;
}

// The numbers mirror LoaderHostilePlugin.c: 0x10 is its GarbageAddress, shown with 16 hex digits,
// and 100000000 is the parameter count it claims. The last message stops before the size the
// headers need, which changes with the shipped plugin.
const RefusalCase refusals[] = {
    {"ExitWhileInstantiating", "the plugin ended the process during instantiation (exit status 0)"},
    {"GarbageInfo", "FF_GET_INFO answered 0x0000000000000010, which cannot be read"},
    {"GarbageParameterName",
     "FF_GET_PARAMETER_NAME of parameter 0 answered 0x0000000000000010, which cannot be read"},
    {"HugeParameterCount", "claims 100000000 parameters; a host reads at most 4096"},
    {"CutShort", "is cut short: the file holds 100000 bytes, its headers need"},
};

class HostilePluginRefusalTest : public HostilePluginTest,
                                 public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Takes the tool twice: the name its message must carry, and the path to run. The status tells
    // a handled failure from a crash or a success, and the single line break shows that nothing
    // else was printed to standard error.
    void ExpectRefusal(const char* tool, const char* program,
                       const std::vector<std::string>& arguments) {
        const RefusalCase& refusal = GetParam();
        const ChildRun run = RunTool(program, arguments, Plugin(refusal.hostility));
        EXPECT_EQ(run.exitStatus, PluginFailed) << run.errors;
        EXPECT_EQ(Count(run.errors, "\n"), 1u) << run.errors;
        EXPECT_TRUE(Contains(run.errors, std::string(tool) + ": ")) << run.errors;
        EXPECT_TRUE(Contains(run.errors, refusal.message)) << run.errors;
    }
};

// No input or output is named here, yet the plugin that exits while instantiating must be caught
// too, so listing the parameters has to create an instance.
TEST_P(HostilePluginRefusalTest, FfglrenderRefusesItInOneLine) {
    ExpectRefusal("ffglrender", FFGLRENDER_PATH, {"--plugin", "{plugin}", "--list-params"});
}

TEST_P(HostilePluginRefusalTest, FfglbenchRefusesItInOneLine) {
    ExpectRefusal("ffglbench", FFGLBENCH_PATH,
                  {"--quick", "--no-pass-times", "--plugin", "{plugin}"});
}

// Names each run after its hostility instead of its position in the table, so a failing case can
// be read from the test's name and picked with a filter.
INSTANTIATE_TEST_SUITE_P(Hostilities, HostilePluginRefusalTest, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.hostility);
                         });

// The job did not finish, so nothing it was writing may stay behind under its hidden name.
TEST_F(HostilePluginTest, APluginThatEndsTheProcessMidRenderLeavesNoPartialOutput) {
    // Calls RunChild directly, because RunTool has no way to pass HOSTILE_FRAMES_BEFORE_EXIT to
    // the child.
    const ChildRun run = toolsupport::RunChild(
        {FFGLRENDER_PATH, "-q", "--plugin", Plugin("ExitInFrame"), "-n", "8", "--size", "64x36",
         PHOTOGRAPH_PATH, (work / "out.mp4").string()},
        toolsupport::ChildProcess::Output::Pipe,
        {{"MESA_SHADER_CACHE_DISABLE", "true"}, {"HOSTILE_FRAMES_BEFORE_EXIT", "3"}});
    EXPECT_EQ(run.exitStatus, PluginFailed) << run.errors;
    EXPECT_TRUE(Contains(run.errors, "the plugin ended the process during rendering"))
        << run.errors;
    // The folder must be empty, not just free of out.mp4, so a temporary file under whatever name
    // fails the test. This works because Plugin writes into the folder only for "CutShort".
    EXPECT_EQ(work.Entries(), std::set<std::string>{}) << run.errors;
}

struct LoadingFailureCase {
    const char* hostility;
    const char* failure;
};

void PrintTo(const LoadingFailureCase& c, std::ostream* out) {
    *out << c.hostility;
}

class FfglcheckLoadingTest : public HostilePluginTest,
                             public ::testing::WithParamInterface<LoadingFailureCase> {};

// ffglcheck delivers its verdict on standard output, so the report is looked for there and not
// among the errors.
TEST_P(FfglcheckLoadingTest, APluginThatCannotLoadIsReportedOnceAndTheRunStops) {
    const LoadingFailureCase& loading = GetParam();
    const ChildRun run = RunTool(FFGLCHECK_PATH, {"{plugin}"}, Plugin(loading.hostility));
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    // Exactly once: a failure repeated for each check that could not run would be counted here.
    EXPECT_EQ(Count(run.output, loading.failure), 1u) << run.output;
    EXPECT_TRUE(Contains(run.output, "the other checks were not run")) << run.output;
    // The line breaks on both sides pin the whole line; without the first one, "10 passed, 1
    // failed, 0 skipped" would match as well.
    EXPECT_TRUE(Contains(run.output, "\n0 passed, 1 failed, 0 skipped\n")) << run.output;
}

// Signal 11 is the SIGSEGV that LoaderHostilePlugin.c raises when asked to initialise. It must
// kill the process of the check and not ffglcheck itself, which still has to write its report.
INSTANTIATE_TEST_SUITE_P(
    Hostilities, FfglcheckLoadingTest,
    ::testing::Values(LoadingFailureCase{"CutShort", "is cut short"},
                      LoadingFailureCase{
                          "CrashWhileInitialising",
                          "while loading the plugin, the check's process was killed by signal "
                          "11"}),
    [](const ::testing::TestParamInfo<LoadingFailureCase>& info) {
        return std::string(info.param.hostility);
    });

} // namespace
} // namespace tooltest
