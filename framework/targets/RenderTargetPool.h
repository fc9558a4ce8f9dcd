// Full-size RGBA8 scratch targets shared by every instance of the plugin: instances rendering at
// the same size in the same GL context hold one texture between them. A pooled target's content
// is never relied on between uses: every user clears it before drawing and consumes it in the
// same frame.
#pragma once

#include "GLContextIdentity.h"
#include "OffscreenTarget.h"

#include <GL/glew.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace fx {

struct PooledTarget {
    GLContextId context = 0;
    int width = 0;
    int height = 0;
    GLint format = GL_RGBA8;
    // Slots that hold the entry.
    int refCount = 0;
    ffglex::OffscreenTarget target;
};

// One list for the process, used only from the thread whose GL context is current (no lock).
// Entries of a context destroyed without returning its slots stay listed.
class RenderTargetPool {
public:
    // Made on first use and destroyed with the library, which a host unloads only after every
    // instance is gone.
    static RenderTargetPool& Instance();

    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;

    // An existing entry of this context and size with one more holder, or a new one; null when
    // its target cannot be made.
    PooledTarget* Acquire(GLContextId context, int width, int height);
    // One holder less; the last one deletes the entry and its target.
    void Release(PooledTarget* entry);

    size_t EntryCount() const { return entries.size(); }

private:
    RenderTargetPool() = default;

    std::vector<std::unique_ptr<PooledTarget>> entries;
};

// A member of an instance that holds nothing or one pooled entry.
class PooledTargetSlot {
public:
    PooledTargetSlot() = default;
    ~PooledTargetSlot() = default;
    PooledTargetSlot(const PooledTargetSlot&) = delete;
    PooledTargetSlot& operator=(const PooledTargetSlot&) = delete;

    // Makes the slot hold a target of this size in the current GL context. False, with the slot
    // empty, when none can be made.
    bool Acquire(int width, int height);
    // Empties the slot.
    void Release();

    const PooledTarget* Entry() const { return entry; }
    // Null when the slot is empty.
    const ffglex::OffscreenTarget* Target() const { return entry ? &entry->target : nullptr; }

private:
    PooledTarget* entry = nullptr;
};

} // namespace fx
