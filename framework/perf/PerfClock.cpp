/*
 * Reads seconds through a replaceable function pointer that starts as the steady clock, whose zero
 * point is arbitrary, so only differences between readings carry meaning.
 */
#include "PerfClock.h"

#include <chrono>

namespace fx {

namespace {

double SteadySeconds() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceStart).count();
}

MonotonicClock currentClock = &SteadySeconds;

} // namespace

double MonotonicSeconds() {
    return currentClock();
}

void SetMonotonicClock(MonotonicClock clock) {
    currentClock = clock != nullptr ? clock : &SteadySeconds;
}

} // namespace fx
