// Owners of GL objects (and of the other things a host context holds: contexts, plugin
// instances) free them only in Release, while the right context is current: a destructor or a
// move assignment cannot. An owner destroyed, or overwritten by a move, while it still holds
// something leaks it for good. Owners report that here rather than stay quiet: one line on the
// debugger output and on standard error, and a process-wide count that tests check after every
// case.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

struct HeldHandle {
    const char* kind; // "framebuffer", "texture", "EGL context"...
    uint64_t value;   // 0 when not held
};

// Reports when any of the handles is held; does nothing when none is.
void ReportDroppedHandles(std::string_view owner, std::initializer_list<HeldHandle> handles);

// Reports made since the last call; counting starts again from 0.
uint64_t TakeDroppedHandleReports();
