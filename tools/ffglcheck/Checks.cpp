/*
 * Holds the table of checks and carries one entry from its row to a finished result. A caller
 * takes a row from AllChecks or FindCheck and hands it to RunCheck, which builds a fresh CheckRun,
 * seeds its generator through CheckSeed and calls the row's function. That function writes into
 * the run's report, and a caught exception becomes one more entry there before the report is
 * closed. The constant table is the only state kept here between runs.
 */
#include "Checks.h"

#include "TestHost.h"

#include <algorithm>

namespace ffglcheck {

const std::vector<CheckDefinition>& AllChecks() {
    // Built on the first call and kept until the program ends, so the pointers FindCheck hands out
    // stay valid. A row's name also feeds its seed: renaming a check changes the random numbers it
    // draws, moving it does not.
    static const std::vector<CheckDefinition> checks = {
        {"identity", 1, "info and extended-info blocks, initialise, capabilities", CheckIdentity},
        {"parameter-info", 1, "names, types, ranges, defaults, elements, texts of every parameter",
         CheckParameterInfo},
        {"function-codes", 1,
         "codes 0..60 without and with an instance, null and valid inputs: answers as FFGL 2 says",
         CheckFunctionCodes},
        {"host-state", 1,
         "the host's GL state after every kind of call, in a host framebuffer with an offset "
         "viewport",
         CheckHostState},
        {"random-calls", 2, "unknown codes and random inputs: FF_FAIL, no crash, nothing written",
         CheckRandomCalls},
        {"parameter-values", 2,
         "every parameter at its ends, default, random values, NaN, infinities, 1e30, denormals "
         "and out of range: read back, valid frames",
         CheckParameterValues},
        {"inputs", 3, "inputs smaller than their texture, missing, null, empty or of another size",
         CheckInputs},
        {"resize", 3, "viewport storm: odd, 1x1, portrait, huge strips up to GL_MAX_TEXTURE_SIZE",
         CheckResize},
        {"host-time", 3,
         "host time standing, backwards, jumping hours, NaN; bar phase and BPM out of range",
         CheckHostTime},
        {"lifecycle", 4,
         "instantiate, render, deinstantiate cycles: growth of GL objects and memory",
         CheckLifecycle},
        {"two-instances", 4, "two instances in one context with different settings stay apart",
         CheckTwoInstances},
        {"two-contexts", 4,
         "instances in two GL contexts stay apart; a context ends, another begins",
         CheckTwoContexts},
        {"soak", 5, "many frames with changing settings: memory, GL objects and frame time drift",
         CheckSoak},
        {"first-use", 5,
         "the cost of the first frame and of the first frame after a pass is switched on",
         CheckFirstUse},
    };
    return checks;
}

const CheckDefinition* FindCheck(std::string_view name) {
    const std::vector<CheckDefinition>& checks = AllChecks();
    // Compares the text, not the pointers, and needs an exact match including case; an unlisted
    // name gives null.
    const auto found =
        std::find_if(checks.begin(), checks.end(),
                     [name](const CheckDefinition& check) { return check.name == name; });
    return found != checks.end() ? &*found : nullptr;
}

uint64_t CheckSeed(uint64_t runSeed, std::string_view checkName) {
    // FNV-1a over the name, mixed into the run's seed: stable across builds and platforms.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : checkName) {
        // The cast keeps bytes above 127 the same where char is signed; without it they would
        // sign-extend and flip the upper bits of the hash. The multiplication wraps modulo 2^64,
        // as FNV-1a expects.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return runSeed ^ hash;
}

CheckResult RunCheck(const CheckDefinition& check, const std::string& pluginPath, int level,
                     uint64_t runSeed) {
    CheckRun run;
    run.pluginPath = pluginPath;
    run.level = level;
    run.random.seed(CheckSeed(runSeed, check.name));
    // The run lives outside the try block, so whatever the check reported before it threw is still
    // there for the handlers. They are tried from top to bottom, so std::exception has to stay
    // last or it would take the types derived from it.
    try {
        check.function(run);
    } catch (const CheckNotApplicable& reason) {
        run.report.Skip(reason.what());
    } catch (const PluginUnusable& reason) {
        run.report.PluginUnusable(reason.what());
    } catch (const CheckAborted& reason) {
        run.report.Fail(reason.what());
    } catch (const std::exception& error) {
        run.report.Fail(std::string("the check stopped: ") + error.what());
    }
    return run.report.Finish();
}

} // namespace ffglcheck
