#include "ProgramShareRegistry.h"

#include <algorithm>
#include <utility>

namespace ffglex {

ProgramShareRegistry& ProgramShareRegistry::Instance() {
    static ProgramShareRegistry registry;
    return registry;
}

SharedProgramEntry* ProgramShareRegistry::Acquire(GLContextId context, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::unique_ptr<SharedProgramEntry>& entry : entries) {
        if (entry->context != context || entry->key != key)
            continue;
        if (glIsProgram(entry->program) != GL_TRUE)
            continue;
        ++entry->users;
        return entry.get();
    }
    return nullptr;
}

SharedProgramEntry* ProgramShareRegistry::Register(GLContextId context, std::string key,
                                                   GLuint program) {
    auto entry = std::make_unique<SharedProgramEntry>();
    entry->context = context;
    entry->key = std::move(key);
    entry->program = program;
    entry->users = 1;
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back(std::move(entry));
    return entries.back().get();
}

void ProgramShareRegistry::Release(SharedProgramEntry* entry) {
    std::unique_ptr<SharedProgramEntry> last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (--entry->users > 0)
            return;
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [entry](const auto& listed) { return listed.get() == entry; });
        if (found == entries.end())
            return;
        last = std::move(*found);
        entries.erase(found);
    }
    if (glIsProgram(last->program) == GL_TRUE)
        glDeleteProgram(last->program);
}

} // namespace ffglex
