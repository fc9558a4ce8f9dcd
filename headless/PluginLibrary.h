// A plugin module loaded the way a host loads it (PluginModule) with its two exported functions,
// plus typed forms of the function codes a host uses most.
#pragma once

#include "CallEncoding.h"
#include "FFGLTypes.h"
#include "PluginModule.h"

#include <cstdint>
#include <optional>
#include <string>

namespace headless {

// Told about every call into a plugin, just before and just after it.
class CallWatcher {
public:
    virtual ~CallWatcher() = default;
    virtual void Before(uint32_t code) = 0;
    virtual void After(uint32_t code) = 0;
};

class PluginLibrary {
public:
    // Throws std::runtime_error with the loader's reason when the module cannot be loaded or
    // lacks one of the two exports.
    static PluginLibrary Open(const std::string& path);

    PluginLibrary(PluginLibrary&& other) noexcept;
    // Swaps: the other object deinitialises and closes what this one held.
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    // Sends FF_DEINITIALISE, as a host does before it unloads a plugin, and closes the module; it
    // (and its process-wide state) goes away with the last handle.
    ~PluginLibrary();

    const std::string& Path() const { return module.Path(); }

    // Every later call, through this object or a session of it, is reported to the watcher
    // (null: none). The watcher must outlive those calls.
    void Watch(CallWatcher* callWatcher) { watcher = callWatcher; }

    FFAnswer Call(uint32_t code, uint64_t input = 0, void* instance = nullptr) const;
    // For codes whose input is a host structure.
    template <typename T>
    FFAnswer Call(uint32_t code, const T* structure, void* instance = nullptr) const {
        return Call(code, InputFromPointer(structure), instance);
    }

    void SetLogCallback(FFLogCallback callback) const;

    // More parameters than any effect offers: a count above is a garbage answer, and reading
    // that many (tens of calls and a widget each) would hold a host for minutes and fill its
    // memory.
    static constexpr uint32_t MaxParameterCount = 4096;

    // Copies of the blocks and texts the plugin points at; empty when the plugin fails. Throw
    // std::runtime_error naming the plugin and the call when the answer cannot be read.
    std::optional<FFGLInfoBlock> Info() const;
    std::optional<FFGLExtendedInfoBlock> ExtendedInfo() const;
    std::optional<std::string> ParameterName(uint32_t index) const;
    // Empty when the plugin answers FF_FAIL. Throws std::runtime_error naming the plugin and the
    // count when it is above MaxParameterCount.
    std::optional<uint32_t> ParameterCount() const;
    std::optional<uint32_t> ParameterType(uint32_t index) const;

    // Null when the plugin refuses.
    void* Instantiate(const FFGLViewportStruct& viewport) const;
    FFResult Deinstantiate(void* instance) const;
    FFResult SetParameterValue(void* instance, uint32_t index, float value) const;
    FFResult SetParameterText(void* instance, uint32_t index, const char* text) const;
    FFResult ProcessOpenGL(void* instance, const ProcessOpenGLStruct& request) const;

private:
    PluginLibrary(PluginModule module, FFPlugMainFunction plugMain,
                  FFSetLogCallbackFunction setLogCallback);

    PluginModule module;
    FFPlugMainFunction plugMain = nullptr;
    FFSetLogCallbackFunction setLogCallback = nullptr;
    CallWatcher* watcher = nullptr;
};

} // namespace headless
