// A plugin module loaded the way a host loads it: dlopen with RTLD_NOW | RTLD_LOCAL and the two
// exported functions, plus typed forms of the function codes a host uses most.
#pragma once

#include "CallEncoding.h"
#include "FFGLTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace headless {

class PluginLibrary {
public:
    // Throws std::runtime_error with dlerror's text when the module cannot be loaded or lacks
    // one of the two exports.
    static PluginLibrary Open(const std::string& path);

    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    // Sends FF_DEINITIALISE, as a host does before it unloads a plugin, and closes the handle;
    // the module (and its process-wide state) goes away with the last one.
    ~PluginLibrary();

    const std::string& Path() const { return path; }

    FFAnswer Call(uint32_t code, uint64_t input = 0, void* instance = nullptr) const;
    // For codes whose input is a host structure.
    template <typename T>
    FFAnswer Call(uint32_t code, const T* structure, void* instance = nullptr) const {
        return Call(code, InputFromPointer(structure), instance);
    }

    void SetLogCallback(FFLogCallback callback) const;

    // Null when the plugin fails.
    const FFGLInfoBlock* Info() const;
    const FFGLExtendedInfoBlock* ExtendedInfo() const;
    const char* ParameterName(uint32_t index) const;
    // Empty when the plugin answers FF_FAIL.
    std::optional<uint32_t> ParameterCount() const;
    std::optional<uint32_t> ParameterType(uint32_t index) const;

    // Null when the plugin refuses.
    void* Instantiate(const FFGLViewportStruct& viewport) const;
    FFResult Deinstantiate(void* instance) const;
    FFResult SetParameterValue(void* instance, uint32_t index, float value) const;
    FFResult SetParameterText(void* instance, uint32_t index, const char* text) const;
    FFResult ProcessOpenGL(void* instance, const ProcessOpenGLStruct& request) const;

private:
    PluginLibrary(std::string path, void* handle, FFPlugMainFunction plugMain,
                  FFSetLogCallbackFunction setLogCallback);

    std::string path;
    void* handle = nullptr;
    FFPlugMainFunction plugMain = nullptr;
    FFSetLogCallbackFunction setLogCallback = nullptr;
};

} // namespace headless
