/*
 * Counts the users of linked programs listed by GL context and key. Acquire hands out a listed
 * program; when it returns null, the caller links its own and lists it with Register. A pointer
 * got either way is given back through Release once. The mutex covers the list and the counts.
 */
#include "ProgramShareRegistry.h"

#include <algorithm>
#include <utility>

namespace ffglex {

ProgramShareRegistry& ProgramShareRegistry::Instance() {
    static ProgramShareRegistry registry;
    return registry;
}

ProgramShareRegistry::~ProgramShareRegistry() {
    // Whatever is still listed belongs to users already reported as dropped, in contexts that
    // may be gone: nothing can free it now.
    for (const std::unique_ptr<SharedProgramEntry>& entry : entries)
        entry->program.Disown();
}

SharedProgramEntry* ProgramShareRegistry::Acquire(GLContextId context, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::unique_ptr<SharedProgramEntry>& entry : entries) {
        if (entry->context != context || entry->key != key)
            continue;
        // A stale entry doesn't end the search, since a live program may be listed further on
        // under the same key.
        if (glIsProgram(entry->program.Get()) != GL_TRUE)
            continue;
        ++entry->users;
        return entry.get();
    }
    return nullptr;
}

SharedProgramEntry* ProgramShareRegistry::Register(GLContextId context, std::string key,
                                                   GLProgram program) {
    auto entry = std::make_unique<SharedProgramEntry>();
    entry->context = context;
    entry->key = std::move(key);
    entry->program = std::move(program);
    entry->users = 1;
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back(std::move(entry));
    return entries.back().get();
}

void ProgramShareRegistry::Release(SharedProgramEntry* entry) {
    std::unique_ptr<SharedProgramEntry> last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // With two users the count drops to 1 and the program stays; from 1 it reaches 0 and the
        // entry goes.
        if (--entry->users > 0)
            return;
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [entry](const auto& listed) { return listed.get() == entry; });
        if (found == entries.end())
            return;
        // Moved into a variable declared outside the locked block, so the entry survives the erase
        // and its program is deleted after the unlock.
        last = std::move(*found);
        entries.erase(found);
    }
    // A program deleted behind the registry's back is not deleted again.
    if (glIsProgram(last->program.Get()) == GL_TRUE)
        last->program.Release();
    else
        last->program.Disown();
}

} // namespace ffglex
