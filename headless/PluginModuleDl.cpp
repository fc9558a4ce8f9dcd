#include "PluginModule.h"

#include "ModuleFileSize.h"

#include <dlfcn.h>

#include <stdexcept>

namespace headless {
namespace {

std::string LastDlError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown dynamic loader error";
}

} // namespace

PluginModule PluginModule::Open(const std::string& path) {
    RefuseCutShortModule(path);
    // RTLD_LOCAL: a host keeps each plugin's symbols to itself, so that two plugins built on the
    // same framework do not bind to each other's copies.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("dlopen failed: " + LastDlError());
    return PluginModule(path, handle);
}

PluginModule::~PluginModule() {
    if (handle != nullptr)
        dlclose(handle);
}

PluginModule::ExportedFunction PluginModule::Export(const char* name) const {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
        throw std::runtime_error(path + ": missing export " + name + ": " + LastDlError());
    return reinterpret_cast<ExportedFunction>(symbol);
}

} // namespace headless
