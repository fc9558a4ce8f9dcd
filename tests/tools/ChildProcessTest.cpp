// Child processes started from argument vectors, shown with the system's own small programs.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using toolsupport::ChildProcess;
using toolsupport::ChildRun;
using toolsupport::RunChild;

// Words a shell would expand or split reach the program unchanged.
TEST(ChildProcessTest, ArgumentsReachTheProgramAsGiven) {
    // printf repeats its format until the arguments run out, so each of the six words comes back
    // followed by a bar. The empty last word adds a bar of its own, which is why the expected text
    // ends in two.
    const ChildRun run =
        RunChild({"printf", "%s|", "two words", "$(touch nowhere)", "*", "a;b", "'\"", ""});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "two words|$(touch nowhere)|*|a;b|'\"||");
}

TEST(ChildProcessTest, EnvironmentChangesAddAndReplaceVariables) {
    ASSERT_EQ(setenv("KORVO_CHILD_TEST_KEPT", "before", 1), 0);
    ASSERT_EQ(setenv("KORVO_CHILD_TEST_REPLACED", "before", 1), 0);
    // KEPT is set here but not named in the changes, so it shows that the child inherits the rest
    // of the environment.
    ChildProcess child =
        ChildProcess::Start({"env"}, ChildProcess::Input::Null, ChildProcess::Output::Pipe,
                            // A name changed twice gets the later value only.
                            {{"KORVO_CHILD_TEST_REPLACED", "after"},
                             {"KORVO_CHILD_TEST_ADDED", "first"},
                             {"KORVO_CHILD_TEST_ADDED", "a=b c"}});
    // The child already has its own environment by now, so tidying up the test's own process does
    // not alter what env prints.
    unsetenv("KORVO_CHILD_TEST_KEPT");
    unsetenv("KORVO_CHILD_TEST_REPLACED");
    std::vector<std::string> ours;
    // Reading goes on until the output ends. The filter drops whatever else the environment of the
    // test run holds.
    while (const std::optional<std::string> line = child.ReadLine())
        if (line->rfind("KORVO_CHILD_TEST_", 0) == 0)
            ours.push_back(*line);
    EXPECT_EQ(child.Finish(), 0) << child.Errors();
    // The comparison covers order and number too: a second REPLACED or ADDED line would fail it.
    // The value a=b c shows that a further equals sign and a space survive.
    EXPECT_EQ(ours, (std::vector<std::string>{"KORVO_CHILD_TEST_KEPT=before",
                                              "KORVO_CHILD_TEST_REPLACED=after",
                                              "KORVO_CHILD_TEST_ADDED=a=b c"}));
}

TEST(ChildProcessTest, OutputAndErrorsStayApartOrShareThePipe) {
    const std::string missing = "/nonexistent/korvo-child-test";
    const ChildRun apart = RunChild({"printf", "out\n"});
    EXPECT_EQ(apart.output, "out\n");
    EXPECT_TRUE(apart.errors.empty()) << apart.errors;

    // cat names the path it cannot open on its standard error and exits with 1, which gives both
    // streams a known content.
    const ChildRun failed = RunChild({"cat", missing});
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_TRUE(failed.output.empty()) << failed.output;
    EXPECT_NE(failed.errors.find(missing), std::string::npos) << failed.errors;

    // The same failure with a shared pipe: the message moves to output, and errors stays empty.
    const ChildRun shared = RunChild({"cat", missing}, ChildProcess::Output::PipeWithErrors);
    EXPECT_EQ(shared.exitStatus, 1);
    EXPECT_NE(shared.output.find(missing), std::string::npos) << shared.output;
    EXPECT_TRUE(shared.errors.empty()) << shared.errors;
}

TEST(ChildProcessTest, ProgramThatCannotStartIsReported) {
    const std::string missing = "/nonexistent/korvo-child-test";
    EXPECT_THROW(
        ChildProcess::Start({missing}, ChildProcess::Input::Null, ChildProcess::Output::Null),
        std::system_error);
    // RunChild turns the exception that Start throws into a result: status -1, which no exited
    // program can have, and the reason in errors. Only the start of the text is compared, since
    // the system words the rest.
    const ChildRun run = RunChild({missing});
    EXPECT_EQ(run.exitStatus, -1);
    EXPECT_EQ(run.errors.rfind("cannot start " + missing + ": ", 0), 0u) << run.errors;
}

TEST(ChildProcessTest, BytesGoThroughTheInputAndOutputPipes) {
    // head passes on 5 of the 11 bytes it is sent and then ends. The read asks for 8, so it also
    // shows that the end of the output gives a short count.
    ChildProcess child = ChildProcess::Start({"head", "-c", "5"}, ChildProcess::Input::Pipe,
                                             ChildProcess::Output::Pipe);
    const std::string sent = "hello world";
    ASSERT_TRUE(child.Write(reinterpret_cast<const uint8_t*>(sent.data()), sent.size()));
    uint8_t received[8] = {};
    EXPECT_EQ(child.Read(received, sizeof received), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(received), 5), "hello");
    EXPECT_EQ(child.Finish(), 0);
}

// Line ends are \n or \r\n, and a last line may have none; bytes after a line stay readable.
TEST(ChildProcessTest, LinesAndBytesReadInTurn) {
    ChildProcess child = ChildProcess::Start({"printf", "one\r\ntwo\n\nrest"},
                                             ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    EXPECT_EQ(child.ReadLine(), "one");
    // Reading bytes straight after a line must continue at the next unread byte, even if more of
    // the output was already taken from the pipe.
    uint8_t bytes[3] = {};
    ASSERT_EQ(child.Read(bytes, sizeof bytes), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 3), "two");
    // This empty line is only the end of the line whose three letters were just read as bytes; the
    // next one is the truly empty line in the output.
    EXPECT_EQ(child.ReadLine(), "");
    EXPECT_EQ(child.ReadLine(), "");
    EXPECT_EQ(child.ReadLine(), "rest");
    // The end of the output is nullopt, which keeps it apart from an empty line.
    EXPECT_EQ(child.ReadLine(), std::nullopt);
    EXPECT_EQ(child.Finish(), 0);
}

TEST(ChildProcessTest, ComplaintIsOneLineOrSaysHowTheChildEnded) {
    // Two missing files make cat write two error lines, which the complaint must join with a
    // semicolon.
    ChildProcess failing =
        ChildProcess::Start({"cat", "/nonexistent/first", "/nonexistent/second"},
                            ChildProcess::Input::Null, ChildProcess::Output::Null);
    EXPECT_EQ(failing.Finish(), 1);
    const std::string complaint = failing.Complaint();
    EXPECT_EQ(complaint.find('\n'), std::string::npos) << complaint;
    EXPECT_LT(complaint.find("first"), complaint.find("; ")) << complaint;
    // This check also proves that the separator is there: without it find gives npos, and no
    // position is greater than that.
    EXPECT_GT(complaint.find("second"), complaint.find("; ")) << complaint;

    ChildProcess sleeping =
        ChildProcess::Start({"sleep", "30"}, ChildProcess::Input::Null, ChildProcess::Output::Null);
    sleeping.Stop();
    // A child ended by a signal has no exit status, so Finish gives -1 and the complaint names the
    // signal instead.
    EXPECT_EQ(sleeping.Finish(), -1);
    EXPECT_EQ(sleeping.Complaint(), "sleep was killed by signal 9");

    // false writes nothing to its standard error, so the complaint falls back to the exit status.
    ChildProcess quiet =
        ChildProcess::Start({"false"}, ChildProcess::Input::Null, ChildProcess::Output::Null);
    EXPECT_EQ(quiet.Finish(), 1);
    EXPECT_EQ(quiet.Complaint(), "false exited with status 1");
}

TEST(ChildProcessTest, AvailabilityFollowsThePath) {
    EXPECT_TRUE(ChildProcess::IsAvailable("cat"));
    EXPECT_FALSE(ChildProcess::IsAvailable("korvo-no-such-program"));
    // A program of that name does exist on the path, as the first check shows, but a name with a
    // folder counts only in that folder.
    EXPECT_FALSE(ChildProcess::IsAvailable("/nonexistent/cat"));
}

} // namespace
