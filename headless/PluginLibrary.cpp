#include "PluginLibrary.h"

#include "CallEncoding.h"

#include <dlfcn.h>

#include <stdexcept>
#include <utility>

namespace headless {
namespace {

std::string LastDlError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown dynamic loader error";
}

void* Symbol(void* handle, const std::string& path, const char* name) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        const std::string reason = LastDlError();
        dlclose(handle);
        throw std::runtime_error(path + ": missing export " + name + ": " + reason);
    }
    return symbol;
}

std::optional<uint32_t> NumberOrNothing(FFAnswer answer) {
    if (answer == FF_FAIL)
        return std::nullopt;
    return static_cast<uint32_t>(answer);
}

} // namespace

PluginLibrary PluginLibrary::Open(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("dlopen failed: " + LastDlError());
    const auto plugMain = reinterpret_cast<FFPlugMainFunction>(Symbol(handle, path, "plugMain"));
    const auto setLogCallback =
        reinterpret_cast<FFSetLogCallbackFunction>(Symbol(handle, path, "SetLogCallback"));
    return PluginLibrary(path, handle, plugMain, setLogCallback);
}

PluginLibrary::PluginLibrary(std::string path, void* handle, FFPlugMainFunction plugMain,
                             FFSetLogCallbackFunction setLogCallback)
    : path(std::move(path)), handle(handle), plugMain(plugMain), setLogCallback(setLogCallback) {}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : path(std::move(other.path)), handle(std::exchange(other.handle, nullptr)),
      plugMain(std::exchange(other.plugMain, nullptr)),
      setLogCallback(std::exchange(other.setLogCallback, nullptr)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    std::swap(path, other.path);
    std::swap(handle, other.handle);
    std::swap(plugMain, other.plugMain);
    std::swap(setLogCallback, other.setLogCallback);
    return *this;
}

PluginLibrary::~PluginLibrary() {
    if (handle == nullptr)
        return;
    // A plugin keeps its prototype instance until told otherwise; unloaded without this, the
    // prototype is lost with the module.
    plugMain(FF_DEINITIALISE, 0, nullptr);
    dlclose(handle);
}

FFAnswer PluginLibrary::Call(uint32_t code, uint64_t input, void* instance) const {
    return plugMain(code, input, instance);
}

void PluginLibrary::SetLogCallback(FFLogCallback callback) const {
    setLogCallback(callback);
}

const FFGLInfoBlock* PluginLibrary::Info() const {
    const FFAnswer answer = Call(FF_GET_INFO);
    return answer == FF_FAIL ? nullptr : PointerFromAnswer<const FFGLInfoBlock>(answer);
}

const FFGLExtendedInfoBlock* PluginLibrary::ExtendedInfo() const {
    const FFAnswer answer = Call(FF_GET_EXTENDED_INFO);
    return answer == FF_FAIL ? nullptr : PointerFromAnswer<const FFGLExtendedInfoBlock>(answer);
}

const char* PluginLibrary::ParameterName(uint32_t index) const {
    return PointerFromAnswer<const char>(Call(FF_GET_PARAMETER_NAME, index));
}

std::optional<uint32_t> PluginLibrary::ParameterCount() const {
    return NumberOrNothing(Call(FF_GET_NUM_PARAMETERS));
}

std::optional<uint32_t> PluginLibrary::ParameterType(uint32_t index) const {
    return NumberOrNothing(Call(FF_GET_PARAMETER_TYPE, index));
}

void* PluginLibrary::Instantiate(const FFGLViewportStruct& viewport) const {
    const FFAnswer answer = Call(FF_INSTANTIATE_GL, &viewport);
    return answer == FF_FAIL ? nullptr : PointerFromAnswer<void>(answer);
}

FFResult PluginLibrary::Deinstantiate(void* instance) const {
    return static_cast<FFResult>(Call(FF_DEINSTANTIATE_GL, 0, instance));
}

FFResult PluginLibrary::SetParameterValue(void* instance, uint32_t index, float value) const {
    ParamValueStruct request{};
    request.index = index;
    request.value.floatValue = value;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request, instance));
}

FFResult PluginLibrary::SetParameterText(void* instance, uint32_t index, const char* text) const {
    ParamValueStruct request{};
    request.index = index;
    request.value.text = text;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request, instance));
}

FFResult PluginLibrary::ProcessOpenGL(void* instance, const ProcessOpenGLStruct& request) const {
    return static_cast<FFResult>(Call(FF_PROCESS_OPENGL, &request, instance));
}

} // namespace headless
