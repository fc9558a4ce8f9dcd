// A plugin's code loaded into this process the way a host loads it: dlopen on Linux and macOS,
// LoadLibrary on Windows. Closing is left to the destructor, so a module stays loaded exactly as
// long as something holds it.
#pragma once

#include <string>

namespace headless {

class PluginModule {
public:
    // Any exported function, to be cast to its real type.
    using ExportedFunction = void (*)();

    // Throws std::runtime_error with the loader's reason when the module cannot be loaded.
    static PluginModule Open(const std::string& path);

    PluginModule(PluginModule&& other) noexcept;
    PluginModule& operator=(PluginModule&& other) noexcept;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule();

    const std::string& Path() const { return path; }

    // Throws std::runtime_error naming the module and the function when it is not exported.
    ExportedFunction Export(const char* name) const;

private:
    PluginModule(std::string path, void* handle);

    std::string path;
    void* handle = nullptr;
};

} // namespace headless
