// The parts of ffglcheck that judge without GL: the audit of output pixels, reading memory a
// plugin points at, answers against their kinds, guard bytes, the report of a check and the
// process each check runs in.
#include "AnswerJudgement.h"
#include "CheckResult.h"
#include "GuardedStructure.h"
#include "IsolatedRun.h"
#include "OutputAudit.h"
#include "ReadableMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

namespace tooltest {
namespace {

using namespace ffglcheck;
using headless::IsReadable;
using headless::ReadText;

// Puts the checker's building blocks through their verdicts one at a time, mostly from tables
// whose rows pair an input with the expected answer; SCOPED_TRACE names the row when an
// expectation fails. The memory test takes its addresses from GuardPage, where a single byte too
// far is already out of bounds. The report test follows failures from a CheckReport through Finish
// into a CheckResult, then through JSON and back. The process test hands RunIsolated a callable
// and a time limit and reads how the process ended from the CheckResult it returns.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The last three fields are the counts expected from the audit of a whole row of pixels. A pixel
// is expected under one heading at most: infinite alpha is also above 1, yet it counts as not
// finite and not as out of range.
struct PixelCase {
    const char* what;
    float rgba[4];
    uint64_t notFinite;
    uint64_t outOfRange;
    uint64_t colourAboveAlpha;
};

TEST(OutputAuditTest, EachKindOfBadPixelIsCountedAndTheFirstNamed) {
    const PixelCase cases[] = {
        {"opaque", {0.2f, 0.5f, 1.0f, 1.0f}, 0, 0, 0},
        {"transparent black", {0, 0, 0, 0}, 0, 0, 0},
        {"half covered", {0.5f, 0.25f, 0.0f, 0.5f}, 0, 0, 0},
        // 8-bit and half-float intermediates round by a step or two.
        {"a rounding step above alpha", {0.504f, 0.0f, 0.0f, 0.5f}, 0, 0, 0},
        {"NaN", {NaN, 0, 0, 1}, 1, 0, 0},
        {"infinite alpha", {0, 0, 0, std::numeric_limits<float>::infinity()}, 1, 0, 0},
        {"negative", {-0.1f, 0, 0, 1}, 0, 1, 0},
        {"alpha above 1", {0.5f, 0.5f, 0.5f, 1.2f}, 0, 1, 0},
        {"colour above alpha", {0.9f, 0.2f, 0.1f, 0.5f}, 0, 0, 1},
        {"straight alpha colour", {1.0f, 1.0f, 1.0f, 0.0f}, 0, 0, 1},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The pixel under test sits second in a row of three good ones.
        std::vector<float> values = {0,         0,         0, 0, c.rgba[0], c.rgba[1],
                                     c.rgba[2], c.rgba[3], 1, 1, 1,         1};
        // Twelve floats make three pixels of four channels. With a width of 3 the middle one is at
        // (1, 0), the position the description must name below, so an audit that mixed up channels
        // and pixels would name another place.
        const OutputAudit audit = AuditOutput(values, 3);
        EXPECT_EQ(audit.pixels, 3u);
        EXPECT_EQ(audit.notFinite, c.notFinite);
        EXPECT_EQ(audit.outOfRange, c.outOfRange);
        EXPECT_EQ(audit.colourAboveAlpha, c.colourAboveAlpha);
        const bool bad = c.notFinite + c.outOfRange + c.colourAboveAlpha > 0;
        EXPECT_EQ(audit.Valid(), !bad);
        if (bad) {
            EXPECT_NE(audit.Describe().find("first: pixel (1, 0)"), std::string::npos)
                << audit.Describe();
        }
    }
}

// A page that can be read followed by one that cannot.
class GuardPage {
public:
    // Both pages are mapped as one block, so the unreadable one follows directly with no gap. Only
    // the second then loses its access rights.
    GuardPage() : size(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        memory = static_cast<char*>(
            mmap(nullptr, size * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(memory + size, size, PROT_NONE);
    }
    ~GuardPage() { munmap(memory, size * 2); }
    // Where a text of length characters and its NUL end exactly at the unreadable page.
    char* EndingText(size_t length) {
        // For a length of 300 the text starts at size - 301 and its NUL lands on size - 1, the
        // last readable byte. The length must stay below the page size. Calls share the one page,
        // so a later text overwrites the tail of an earlier one.
        char* text = memory + size - length - 1;
        std::memset(text, 'k', length);
        text[length] = '\0';
        return text;
    }
    uint64_t Unreadable() const { return reinterpret_cast<uintptr_t>(memory + size); }
    uint64_t LastByte() const { return reinterpret_cast<uintptr_t>(memory + size - 1); }

private:
    size_t size;
    char* memory;
};

TEST(ReadableMemoryTest, TextsAreReadUpToTheirEndAndBadAddressesAreRefused) {
    GuardPage page;
    const char* text = page.EndingText(300);
    EXPECT_EQ(ReadText(reinterpret_cast<uintptr_t>(text)), std::string(300, 'k'));
    // The limit is one short of the 300 characters: the answer is then no text at all, not the
    // first 299 characters.
    EXPECT_FALSE(ReadText(reinterpret_cast<uintptr_t>(text), 299)) << "longer than allowed";
    EXPECT_FALSE(ReadText(0));
    EXPECT_FALSE(ReadText(page.Unreadable()));
    EXPECT_FALSE(ReadText(0xFFFFFFFFull));
    // No NUL before the unreadable page.
    std::memset(page.EndingText(10), 'x', 11);
    // Starts 21 bytes before the unreadable page: ten 'k' left from the 300-character text, then
    // the eleven 'x' that also replaced its NUL. The reader therefore meets the page boundary
    // before an end, and this depends on the earlier EndingText(300) call.
    EXPECT_FALSE(ReadText(page.LastByte() - 20));

    EXPECT_TRUE(IsReadable(page.LastByte(), 1));
    // The range begins on a readable byte but its second byte lies in the protected page, so
    // checking the start address alone would not do.
    EXPECT_FALSE(IsReadable(page.LastByte(), 2));
    EXPECT_FALSE(IsReadable(0, 1));
}

// Set failureOnly when the call had to be refused, so that success is the wrong answer. Set
// textParameter when the parameter holds text, which makes its default an address instead of a
// float.
struct AnswerCase {
    const char* what;
    uint32_t code;
    FFAnswer answer;
    bool failureOnly;
    bool textParameter;
    bool accepted;
};

TEST(AnswerJudgementTest, AnswersAreJudgedByTheirCodesKind) {
    static const char text[] = "a name";
    const FFAnswer textAddress = reinterpret_cast<uintptr_t>(text);
    // The same answer can be right or wrong by context. 0x3F000000 is the bit pattern of 0.5f and
    // passes as a float default, but as a text default it is an address that cannot be read.
    // Likewise 0 declines a request for a text, but does not count as failure for FF_SET_TIME.
    const AnswerCase cases[] = {
        {"result success", FF_SET_PARAMETER, FF_SUCCESS, false, false, true},
        {"result fail", FF_SET_PARAMETER, FF_FAIL, false, false, true},
        {"result neither", FF_SET_PARAMETER, 7, false, false, false},
        {"number with high bits", FF_GET_NUM_PARAMETERS, 0x100000004ull, false, false, false},
        {"number", FF_GET_NUM_PARAMETERS, 22, false, false, true},
        {"readable text", FF_GET_PARAMETER_NAME, textAddress, false, false, true},
        {"no text", FF_GET_PARAMETER_NAME, 0, false, false, true},
        {"wild text", FF_GET_PARAMETER_NAME, 0x10, false, false, false},
        {"float default", FF_GET_PARAMETER_DEFAULT, 0x3F000000, false, false, true},
        {"text default", FF_GET_PARAMETER_DEFAULT, textAddress, false, true, true},
        {"wild text default", FF_GET_PARAMETER_DEFAULT, 0x3F000000, false, true, false},
        {"failure due, given", FF_PROCESS_OPENGL, FF_FAIL, true, false, true},
        {"failure due, success given", FF_PROCESS_OPENGL, FF_SUCCESS, true, false, false},
        {"failure due, 0 for a text", FF_GET_PARAMETER_DISPLAY, 0, true, false, true},
        {"failure due, 0 for a result", FF_SET_TIME, 0, true, false, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem =
            JudgeAnswer(*FindFunctionCode(c.code), c.answer, c.failureOnly, c.textParameter);
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
    }
    // An unknown code yields null, which the loop above dereferences without asking: each row of
    // the table needs a code that FindFunctionCode knows.
    EXPECT_EQ(FindFunctionCode(3), nullptr);
    EXPECT_EQ(FindFunctionCode(52), nullptr);
    EXPECT_EQ(DescribeCode(FF_PROCESS_OPENGL), "FF_PROCESS_OPENGL (17)");
}

TEST(GuardedStructureTest, WritesPastEitherEndAreSeen) {
    GuardedStructure<RangeStruct> range;
    range->high = 3.0f;
    EXPECT_TRUE(range.GuardsIntact());
    // Data() + 1 is the first byte after the structure. Writing 0 there is noticed only because
    // the guard byte holds something else.
    reinterpret_cast<unsigned char*>(range.Data() + 1)[0] = 0;
    EXPECT_FALSE(range.GuardsIntact());

    GuardedStructure<char> buffer(4);
    // Fills all four bytes without a NUL, since using the whole buffer must not count as an
    // overrun.
    std::memcpy(buffer.Data(), "abcd", 4);
    EXPECT_TRUE(buffer.GuardsIntact());
    buffer.Data()[-1] = 'z';
    EXPECT_FALSE(buffer.GuardsIntact());
}

TEST(CheckReportTest, RepeatedFailuresAreCountedOnceAndTheListIsCut) {
    CheckReport report;
    report.Summary("something");
    for (int frame = 0; frame < 3; ++frame)
        report.Fail("a frame failed");
    for (int i = 0; i < 50; ++i)
        report.Fail("fault " + std::to_string(i));
    report.Measure("frames", 3);
    const CheckResult result = report.Finish();
    EXPECT_EQ(result.outcome, Outcome::Fail);
    // The three equal failures become one entry, which with the 50 different ones makes 51. Forty
    // are kept and a closing line stands for the other 11, giving 41 entries.
    ASSERT_EQ(result.failures.size(), 41u);
    EXPECT_EQ(result.failures.front(), "a frame failed (3 times)");
    EXPECT_EQ(result.failures.back(), "and 11 more");

    const CheckResult back = FromJson(ToJson(result));
    EXPECT_EQ(back.outcome, Outcome::Fail);
    EXPECT_EQ(back.summary, "something");
    EXPECT_EQ(back.failures, result.failures);
    EXPECT_EQ(back.measurements.at("frames"), 3);

    CheckReport skipped;
    skipped.Skip("not an effect");
    EXPECT_EQ(skipped.Finish().outcome, Outcome::Skip);
}

// The failure text is a fragment sought in the first reported failure; the passing row does not
// use it.
struct EndCase {
    const char* what;
    std::function<CheckResult()> check;
    Outcome outcome;
    const char* failure;
};

TEST(IsolatedRunTest, HowTheChecksProcessEndsDecidesAndIsSaid) {
    // The signal row first restores the default action, so that a handler already installed cannot
    // turn the signal into an ordinary exit. The _exit row leaves without unwinding or handing
    // back a result. The hanging row sleeps 30 s against a limit of 1 s.
    const EndCase cases[] = {
        {"passes and says so",
         [] {
             CheckResult result;
             result.summary = "fine";
             std::puts("the plugin's own line");
             return result;
         },
         Outcome::Pass, ""},
        {"throws", []() -> CheckResult { throw std::runtime_error("broken"); }, Outcome::Fail,
         "the check stopped: broken"},
        {"dies by a signal",
         []() -> CheckResult {
             std::signal(SIGSEGV, SIG_DFL);
             std::raise(SIGSEGV);
             return {};
         },
         Outcome::Fail, "the check's process"},
        {"exits early", []() -> CheckResult { _exit(23); }, Outcome::Fail, "exited with status 23"},
        {"hangs",
         []() -> CheckResult {
             std::this_thread::sleep_for(std::chrono::seconds(30));
             return {};
         },
         Outcome::Fail, "no result within 1 s"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckResult result = RunIsolated(c.check, std::chrono::seconds(1));
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == Outcome::Pass) {
            EXPECT_EQ(result.summary, "fine");
            // The newline comes from puts. The text reaches the result only if the process flushes
            // its buffered output before it ends.
            EXPECT_EQ(result.output, "the plugin's own line\n");
        } else {
            ASSERT_FALSE(result.failures.empty());
            EXPECT_NE(result.failures.front().find(c.failure), std::string::npos)
                << result.failures.front();
        }
    }
}

} // namespace
} // namespace tooltest
