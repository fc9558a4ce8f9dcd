// For a tool run as a child on a plugin that crashes: in a sanitized build the crash would end in
// the sanitizer's report and an exit status instead of the signal the tools report; elsewhere the
// variable means nothing.
#pragma once

#include <string>
#include <utility>

namespace tooltest {

inline const std::pair<std::string, std::string> CrashesStaySignals{
    "ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:detect_leaks=0"};

} // namespace tooltest
