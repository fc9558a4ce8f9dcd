/*
 * Drives the preloaded counting library through functions looked up by name at run time, so
 * nothing links against it; without it the calls do nothing and Counts is empty. The counts live
 * in the library, so all GLCallCounter objects share them.
 */
#include "GLCallCounter.h"

#include <dlfcn.h>

namespace headless {

namespace {

using CountingFunction = void (*)(int);
using ResetFunction = void (*)();
using EntryFunction = int (*)(int, const char**, unsigned long*);

template <typename Function> Function Find(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

bool GLCallCounter::Available() {
    return Find<EntryFunction>("korvoGLCallEntry") != nullptr;
}

void GLCallCounter::HandOutUsedStorage(bool on) {
    if (Available())
        Find<CountingFunction>("korvoGLUsedStorage")(on ? 1 : 0);
}

void GLCallCounter::Start() {
    if (!Available())
        return;
    // Reset comes before counting is switched on, so that no earlier calls remain in the counts.
    Find<ResetFunction>("korvoGLCallReset")();
    Find<CountingFunction>("korvoGLCallCounting")(1);
}

void GLCallCounter::Stop() {
    if (Available())
        Find<CountingFunction>("korvoGLCallCounting")(0);
}

std::map<std::string, unsigned long> GLCallCounter::Counts() const {
    std::map<std::string, unsigned long> counts;
    const auto entry = Find<EntryFunction>("korvoGLCallEntry");
    if (entry == nullptr)
        return counts;
    const char* name = nullptr;
    unsigned long count = 0;
    // The library fills name and count for each index and answers 0 past the last entry.
    for (int index = 0; entry(index, &name, &count) != 0; ++index)
        if (count > 0)
            counts[name] = count;
    return counts;
}

} // namespace headless
