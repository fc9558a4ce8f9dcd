// Process-wide list of linked programs, so that plugin instances building identical sources in
// one GL context share one program object. The only lock of the plugin guards it; GL compiles and
// links happen outside the lock.
#pragma once

#include "GLContextIdentity.h"
#include "GLName.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ffglex {

struct SharedProgramEntry {
    GLContextId context = 0;
    std::string key;
    GLProgram program;
    int32_t users = 0;
};

class ProgramShareRegistry {
public:
    // Made on first use and destroyed when the library is unloaded, after the host has ended
    // every instance: the registry holds no GL objects of its own, only the list.
    static ProgramShareRegistry& Instance();

    ~ProgramShareRegistry();
    ProgramShareRegistry(const ProgramShareRegistry&) = delete;
    ProgramShareRegistry& operator=(const ProgramShareRegistry&) = delete;

    // A live program built from key in context, with one more user; null when there is none. An
    // entry whose program GL no longer knows is passed over and left for its users to release.
    SharedProgramEntry* Acquire(GLContextId context, std::string_view key);
    // Lists a freshly linked program with one user.
    SharedProgramEntry* Register(GLContextId context, std::string key, GLProgram program);
    // Drops one user; the last one takes the entry out and deletes the program.
    void Release(SharedProgramEntry* entry);

private:
    ProgramShareRegistry() = default;

    std::mutex mutex;
    std::vector<std::unique_ptr<SharedProgramEntry>> entries;
};

} // namespace ffglex
