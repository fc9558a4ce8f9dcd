/*
 * Turns the handles an owner still holds into one line of text, counts the report and writes it to
 * both outputs.
 */
#include "DroppedHandles.h"

#include "DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// Relaxed order is enough, since no other data is published through the count.
std::atomic<uint64_t> reportCount{0};

} // namespace

void ReportDroppedHandles(std::string_view owner, std::initializer_list<HeldHandle> handles) {
    std::string held;
    for (const HeldHandle& handle : handles) {
        if (handle.value == 0)
            continue;
        // Texture 7 and texture 9 give "texture 7, texture 9"; the separator is skipped for the
        // first.
        held += (held.empty() ? "" : ", ") + std::string(handle.kind) + " " +
                std::to_string(handle.value);
    }
    if (held.empty())
        return;
    reportCount.fetch_add(1, std::memory_order_relaxed);
    const std::string line = std::string(owner) + " dropped without Release, leaking " + held;
    WriteDebuggerLine(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

uint64_t TakeDroppedHandleReports() {
    // Reading and zeroing in one step keeps a report made meanwhile on another thread from being
    // lost.
    return reportCount.exchange(0, std::memory_order_relaxed);
}
