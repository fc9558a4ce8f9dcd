// The performance log's sense of time: seconds of a monotonic clock. Only the time stamp of a log
// line comes from the wall clock.
#pragma once

namespace fx {

using MonotonicClock = double (*)();

double MonotonicSeconds();

// Replaces the clock for everything in this module; null brings back the steady clock. Lets a
// test effect drive the log's windows through host time instead of waiting for them.
void SetMonotonicClock(MonotonicClock clock);

} // namespace fx
