/*
 * Both hooks read their environment variable anew on every call, so a test can switch logging or
 * failures on and off while the plugin stays loaded.
 */
#include "TestHooks.h"

#include "TestPluginProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testplugin {

void RecordCall(const std::string& name) {
    const char* path = std::getenv(CallLogVariable);
    // A variable set to nothing counts as unset.
    if (path == nullptr || *path == '\0')
        return;
    // Opened per call: the test reads the file between calls.
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s\n", name.c_str());
        std::fclose(log);
    }
}

void ThrowIfRequested(const char* operation) {
    const char* requested = std::getenv(ThrowInVariable);
    // The whole name must match; a part of it throws nothing.
    if (requested != nullptr && std::strcmp(requested, operation) == 0)
        throw std::runtime_error(std::string("requested failure in ") + operation);
}

} // namespace testplugin
