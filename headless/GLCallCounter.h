// The host side of the GL call counter: the library KorvoGLCallCounter.so, loaded with
// LD_PRELOAD, counts chosen GL calls and C++ heap allocations while counting is on. A host
// switches it on around the plugin's own calls only, so that its own GL work does not count. It
// can also hand out used texture storage, as a GPU does.
#pragma once

#include <map>
#include <string>

namespace headless {

class GLCallCounter {
public:
    // False when the counting library is not loaded into this process.
    static bool Available();

    // While on, texture storage made without data (glTexImage2D without pixels, in red, RG or RGBA
    // of bytes, floats or unsigned integers) holds a bright grey, as a GPU's memory holds what
    // another surface left there, where a software driver hands out zeros: a target that is read
    // before anything cleared or drew it then shows. A host switches it on around the plugin's
    // calls.
    static void HandOutUsedStorage(bool on);

    // Counts from zero while the object is counting.
    void Start();
    void Stop();

    // Calls per function name since Start, only the names that were called. The heap
    // allocations are under "operator new".
    std::map<std::string, unsigned long> Counts() const;
};

} // namespace headless
