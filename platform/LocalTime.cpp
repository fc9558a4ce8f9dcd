/*
 * Hides the platforms' differing argument order and success results.
 */
#include "LocalTime.h"

bool LocalCalendarTime(std::time_t when, std::tm& out) {
#if defined(_WIN32)
    return localtime_s(&out, &when) == 0;
#else
    return localtime_r(&when, &out) != nullptr;
#endif
}
