// The wall clock as local calendar time, safe to call from any thread.
#pragma once

#include <ctime>

// False when the time cannot be expressed in local time; out is then left alone.
bool LocalCalendarTime(std::time_t when, std::tm& out);
