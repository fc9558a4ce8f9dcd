// The platform-independent part of PluginModule; loading and closing are in PluginModuleDl.cpp
// and PluginModuleWindows.cpp.
#include "PluginModule.h"

#include <utility>

namespace headless {

PluginModule::PluginModule(std::string path, void* handle)
    : path(std::move(path)), handle(handle) {}

PluginModule::PluginModule(PluginModule&& other) noexcept
    : path(std::move(other.path)), handle(std::exchange(other.handle, nullptr)) {}

PluginModule& PluginModule::operator=(PluginModule&& other) noexcept {
    std::swap(path, other.path);
    std::swap(handle, other.handle);
    return *this;
}

} // namespace headless
