/*
 * Shares colour targets between slots by counting holders. A slot asks the pool for an entry
 * matching the current GL context and size, and the pool either adds a holder or makes a new
 * entry. Giving back the last hold releases the target and removes the entry.
 */
#include "RenderTargetPool.h"

#include <algorithm>
#include <utility>

namespace fx {

namespace {

bool Matches(const PooledTarget& entry, GLContextId context, int width, int height) {
    return entry.context == context && entry.width == width && entry.height == height &&
           entry.format == GL_RGBA8 && entry.target.IsCreated();
}

} // namespace

RenderTargetPool& RenderTargetPool::Instance() {
    static RenderTargetPool pool;
    return pool;
}

PooledTarget* RenderTargetPool::Acquire(GLContextId context, int width, int height) {
    for (const std::unique_ptr<PooledTarget>& entry : entries) {
        if (Matches(*entry, context, width, height)) {
            ++entry->refCount;
            return entry.get();
        }
    }
    auto entry = std::make_unique<PooledTarget>();
    entry->context = context;
    entry->width = width;
    entry->height = height;
    entry->refCount = 1;
    // The entry is listed only once its target exists, so a failure leaves the list unchanged.
    if (!entry->target.Create(width, height, GL_RGBA8))
        return nullptr;
    entries.push_back(std::move(entry));
    // The list stores pointers, so entries keep their address when it grows or shrinks.
    return entries.back().get();
}

void RenderTargetPool::Release(PooledTarget* entry) {
    // The count drops inside the test: 2 becomes 1 and the entry stays, 1 becomes 0 and it goes.
    if (entry == nullptr || --entry->refCount >= 1)
        return;
    const auto found = std::find_if(
        entries.begin(), entries.end(),
        [entry](const std::unique_ptr<PooledTarget>& listed) { return listed.get() == entry; });
    if (found == entries.end())
        return;
    entry->target.Release();
    entries.erase(found);
}

bool PooledTargetSlot::Acquire(int width, int height) {
    const GLContextId context = CurrentGLContext();
    if (entry != nullptr && Matches(*entry, context, width, height))
        return true;
    // The old hold goes first, so its memory can be freed before the new target is allocated.
    Release();
    entry = RenderTargetPool::Instance().Acquire(context, width, height);
    return entry != nullptr;
}

void PooledTargetSlot::Release() {
    if (entry != nullptr)
        RenderTargetPool::Instance().Release(std::exchange(entry, nullptr));
}

} // namespace fx
