// The host side of the GL call counter: the library KorvoGLCallCounter.so, loaded with
// LD_PRELOAD, counts chosen GL calls and C++ heap allocations while counting is on. A host
// switches it on around the plugin's own calls only, so that its own GL work does not count.
#pragma once

#include <map>
#include <string>

namespace headless {

class GLCallCounter {
public:
    // False when the counting library is not loaded into this process.
    static bool Available();

    // Counts from zero while the object is counting.
    void Start();
    void Stop();

    // Calls per function name since Start, only the names that were called. The heap
    // allocations are under "operator new".
    std::map<std::string, unsigned long> Counts() const;
};

} // namespace headless
