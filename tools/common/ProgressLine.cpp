#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace toolsupport {

ProgressLine::ProgressLine(std::chrono::milliseconds redrawInterval, bool wanted)
    : redrawInterval(redrawInterval), shown(wanted && isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Update(const std::string& text) {
    if (drawn && Clock::now() - lastDraw < redrawInterval)
        return;
    Show(text);
}

void ProgressLine::Show(const std::string& text) {
    if (!shown)
        return;
    // Back to the line's start, write, and erase what a longer earlier line left.
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    drawn = true;
    lastDraw = Clock::now();
}

void ProgressLine::Clear() {
    if (!drawn)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn = false;
}

} // namespace toolsupport
