/*
 * Checks the text substitution that renames calls of GLSL maths functions to their fx
 * counterparts, such as sqrt(x) to fxSqrt(x). Each table row holds a source text and the exact
 * text expected back, and one parameterised test compares the two. Rows whose texts are equal pin
 * down what must be left alone.
 */
#include "assembly/SafeMathSubstitution.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// One row of the table; the label serves both the listings and the generated test name.
struct SubstitutionCase {
    const char* what;
    std::string input;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SubstitutionCase& test, std::ostream* os) {
    *os << test.what;
}

class SafeMathSubstitutionTest : public ::testing::TestWithParam<SubstitutionCase> {};

// Compares the whole text, so a lost blank or a changed neighbour fails as surely as a missed
// call.
TEST_P(SafeMathSubstitutionTest, ReplacesExactlyTheCalls) {
    EXPECT_EQ(fx::SubstituteSafeMath(GetParam().input), GetParam().expected);
}

// The rows fix when a name counts as a call: blanks or tabs may stand before the parenthesis, a
// line break may not, and a letter, digit, underscore or dot directly before the name rules it
// out. A definition is renamed like a call, so an effect's own pow still matches its callers. The
// expected text after the high byte is split into two literals because the f of fxPow would
// otherwise be read as a further hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Calls, SafeMathSubstitutionTest,
    ::testing::Values(
        SubstitutionCase{"every name", "smoothstep(a,b,x)+normalize(v)+sqrt(s)+pow(b,e)+atan(y,x)",
                         "fxSmoothstep(a,b,x)+fxNormalize(v)+fxSqrt(s)+fxPow(b,e)+fxAtan(y,x)"},
        SubstitutionCase{"log2 then log", "float l = log2(x) + log(y);",
                         "float l = fxLog2(x) + fxLog(y);"},
        SubstitutionCase{"log then log2", "log(y) * log2(x)", "fxLog(y) * fxLog2(x)"},
        SubstitutionCase{"blanks kept", "pow (a, b) + sqrt\t(c) + log \t \t(d)",
                         "fxPow (a, b) + fxSqrt\t(c) + fxLog \t \t(d)"},
        SubstitutionCase{"line break is no call", "pow\n(a, b)", "pow\n(a, b)"},
        SubstitutionCase{"blank then line break", "pow \n(a, b)", "pow \n(a, b)"},
        SubstitutionCase{"name at the very start", "sqrt(x)", "fxSqrt(x)"},
        SubstitutionCase{"name at the very end", "x = sqrt", "x = sqrt"},
        SubstitutionCase{"blanks up to the end", "x = sqrt  \t", "x = sqrt  \t"},
        SubstitutionCase{"after a dot", "v.pow(a)", "v.pow(a)"},
        SubstitutionCase{"after an underscore", "my_pow(a)", "my_pow(a)"},
        SubstitutionCase{"after a letter", "mypow(a)", "mypow(a)"},
        SubstitutionCase{"after a digit", "x2pow(a)", "x2pow(a)"},
        SubstitutionCase{"after operators", "(pow(a,b))*-sqrt(c)", "(fxPow(a,b))*-fxSqrt(c)"},
        SubstitutionCase{"after a byte above 127", "\xE9pow(a)",
                         "\xE9"
                         "fxPow(a)"},
        SubstitutionCase{"inversesqrt untouched", "inversesqrt(x) + sqrt(y)",
                         "inversesqrt(x) + fxSqrt(y)"},
        SubstitutionCase{"longer identifiers", "power(x) + atan2(y) + normalized(v) + logx(z)",
                         "power(x) + atan2(y) + normalized(v) + logx(z)"},
        SubstitutionCase{"nested calls", "pow(pow(a, b), sqrt(sqrt(c)))",
                         "fxPow(fxPow(a, b), fxSqrt(fxSqrt(c)))"},
        SubstitutionCase{"skipped occurrence then a call", "pow pow(a, b)", "pow fxPow(a, b)"},
        SubstitutionCase{"an effect's own function of that name",
                         "float pow(float a) { return a; }", "float fxPow(float a) { return a; }"},
        SubstitutionCase{"replacements left alone", "fxPow(a, b) + fxLog2(c) + fxSqrt(d)",
                         "fxPow(a, b) + fxLog2(c) + fxSqrt(d)"},
        SubstitutionCase{"empty text", "", ""}),
    [](const ::testing::TestParamInfo<SubstitutionCase>& info) {
        // Test names may hold only letters, digits and underscores: "log2 then log" becomes
        // log2_then_log. Labels must still differ after this, as googletest refuses duplicate
        // names.
        std::string name;
        // The cast below matters because isalnum is undefined for negative char values.
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
