/*
 * Turns typed requests into plugMain function codes and turns the raw answers back into optionals,
 * pointers or results. Open loads the module and looks up both exports, and an object then owns
 * the module until its destructor sends the last code. Everything in between goes through Call,
 * which reports to the watcher when one is set; SetLogCallback and the final FF_DEINITIALISE go
 * straight to the plugin, so a watcher does not see them.
 */
#include "PluginLibrary.h"

#include "CallEncoding.h"
#include "GuardedAnswers.h"

#include <stdexcept>
#include <utility>

namespace headless {
namespace {

// FF_FAIL is compared before the cast to 32 bits, so a failed call stays distinct from a number,
// zero included.
std::optional<uint32_t> NumberOrNothing(FFAnswer answer) {
    if (answer == FF_FAIL)
        return std::nullopt;
    return static_cast<uint32_t>(answer);
}

} // namespace

// Both exports are looked up while the local module still owns the handle. If one is missing, the
// exception closes the module, and no FF_DEINITIALISE is sent because no PluginLibrary exists yet.
PluginLibrary PluginLibrary::Open(const std::string& path) {
    PluginModule module = PluginModule::Open(path);
    const auto plugMain = reinterpret_cast<FFPlugMainFunction>(module.Export("plugMain"));
    const auto setLogCallback =
        reinterpret_cast<FFSetLogCallbackFunction>(module.Export("SetLogCallback"));
    return PluginLibrary(std::move(module), plugMain, setLogCallback);
}

PluginLibrary::PluginLibrary(PluginModule module, FFPlugMainFunction plugMain,
                             FFSetLogCallbackFunction setLogCallback)
    : module(std::move(module)), plugMain(plugMain), setLogCallback(setLogCallback) {}

// The source's plugMain becomes null, which is what its destructor tests; otherwise one module
// would be deinitialised twice. The watcher moves along, so calls through the new object are still
// reported.
PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : module(std::move(other.module)), plugMain(std::exchange(other.plugMain, nullptr)),
      setLogCallback(std::exchange(other.setLogCallback, nullptr)),
      watcher(std::exchange(other.watcher, nullptr)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    std::swap(module, other.module);
    std::swap(plugMain, other.plugMain);
    std::swap(setLogCallback, other.setLogCallback);
    std::swap(watcher, other.watcher);
    return *this;
}

// The body runs before the members are destroyed, so the module is still loaded when plugMain is
// called.
PluginLibrary::~PluginLibrary() {
    // A plugin keeps its prototype instance until told otherwise; unloaded without this, the
    // prototype is lost with the module.
    if (plugMain != nullptr)
        plugMain(FF_DEINITIALISE, 0, nullptr);
}

// The answer is held back so that After runs before the caller sees it. An exception out of
// plugMain would skip After.
FFAnswer PluginLibrary::Call(uint32_t code, uint64_t input, void* instance) const {
    if (watcher == nullptr)
        return plugMain(code, input, instance);
    watcher->Before(code);
    const FFAnswer answer = plugMain(code, input, instance);
    watcher->After(code);
    return answer;
}

void PluginLibrary::SetLogCallback(FFLogCallback callback) const {
    setLogCallback(callback);
}

std::optional<FFGLInfoBlock> PluginLibrary::Info() const {
    return AnswerStructure<FFGLInfoBlock>(Call(FF_GET_INFO), Path() + ": FF_GET_INFO");
}

std::optional<FFGLExtendedInfoBlock> PluginLibrary::ExtendedInfo() const {
    return AnswerStructure<FFGLExtendedInfoBlock>(Call(FF_GET_EXTENDED_INFO),
                                                  Path() + ": FF_GET_EXTENDED_INFO");
}

std::optional<std::string> PluginLibrary::ParameterName(uint32_t index) const {
    return AnswerText(Call(FF_GET_PARAMETER_NAME, index),
                      Path() + ": FF_GET_PARAMETER_NAME of parameter " + std::to_string(index));
}

// A count of 4096 passes and 4097 throws; FF_FAIL gives an empty result without reaching the limit
// check.
std::optional<uint32_t> PluginLibrary::ParameterCount() const {
    const std::optional<uint32_t> count = NumberOrNothing(Call(FF_GET_NUM_PARAMETERS));
    if (count && *count > MaxParameterCount)
        throw std::runtime_error(Path() + " claims " + std::to_string(*count) +
                                 " parameters; a host reads at most " +
                                 std::to_string(MaxParameterCount));
    return count;
}

std::optional<uint32_t> PluginLibrary::ParameterType(uint32_t index) const {
    return NumberOrNothing(Call(FF_GET_PARAMETER_TYPE, index));
}

void* PluginLibrary::Instantiate(const FFGLViewportStruct& viewport) const {
    // FF_FAIL is a code and not an address, so it is ruled out before the answer is read as a
    // pointer.
    const FFAnswer answer = Call(FF_INSTANTIATE_GL, &viewport);
    return answer == FF_FAIL ? nullptr : PointerFromAnswer<void>(answer);
}

FFResult PluginLibrary::Deinstantiate(void* instance) const {
    return static_cast<FFResult>(Call(FF_DEINSTANTIATE_GL, 0, instance));
}

FFResult PluginLibrary::SetParameterValue(void* instance, uint32_t index, float value) const {
    // The request lives on this stack frame, so its address is valid only during the call.
    ParamValueStruct request{};
    request.index = index;
    request.value.floatValue = value;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request, instance));
}

// Sends the same code as SetParameterValue with a different member filled, so the caller must
// choose the form that fits the parameter's type. The text is passed by pointer, not copied here,
// and must stay valid throughout the call.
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
