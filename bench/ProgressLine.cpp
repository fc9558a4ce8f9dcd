/*
 * Draws over one terminal line: the carriage return goes back to its start and the escape erases
 * what a longer earlier text left behind.
 */
#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace bench {

ProgressLine::ProgressLine() : shown(isatty(STDERR_FILENO) != 0) {}

void ProgressLine::Update(const std::string& text) {
    const auto now = std::chrono::steady_clock::now();
    if (!shown || (drawn && now - lastDraw < std::chrono::milliseconds(100)))
        return;
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    drawn = true;
    lastDraw = now;
}

void ProgressLine::Clear() {
    if (!drawn)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    // Lets the next Update draw at once.
    drawn = false;
}

} // namespace bench
