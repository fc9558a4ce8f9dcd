// Each check runs in a process of its own, forked before anything of the plugin or of GL exists
// in the validator: a crash, a hang or a sanitizer's report fails that check alone, and the
// memory a check measures is its own.
#pragma once

#include "CheckResult.h"

#include <chrono>
#include <functional>

namespace ffglcheck {

// Runs check in a child process, in a process group of its own, whose standard output and error
// are kept as the result's output (their last 64 KiB). The check is judged once that process
// ends, whatever it started; the whole group is then killed. A child that dies by a signal, exits
// with a failure status (a sanitizer at exit), ends without sending a result (the plugin called
// exit) or outlives timeLimit (it is killed) makes a failed result that says so.
CheckResult RunIsolated(const std::function<CheckResult()>& check, std::chrono::seconds timeLimit);

} // namespace ffglcheck
