// plugMain: decodes the host's request, finds who answers it (the identity record, the prototype
// instance or the host's instance) and encodes the answer.
#include "PluginEntry.h"

#include "GLLoader.h"
#include "PluginIdentity.h"
#include "PluginInstance.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Process-wide state. The host makes its calls for one library one at a time.
struct ProcessState {
    CFFGLPlugin* prototypeInstance = nullptr; // deliberately not destroyed at unload
    // Kept here rather than in an instance, so that one loading attempt serves all instances.
    // DeinitialisePlugin does not reset it.
    GLLoaderState glLoader;
    FFLogCallback hostLogCallback = nullptr;
};

// Built on first use, so it is ready even when the host calls in before anything else here has
// run.
ProcessState& State() {
    static ProcessState state;
    return state;
}

FFAnswer AnswerFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The reverse of AnswerFloat: it drops the high half and reads the low 32 bits as a float, so
// 0x3F800000 gives 1.0f again.
float FloatFromAnswer(FFAnswer answer) {
    const auto bits = static_cast<uint32_t>(answer);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// For codes whose input is a plain number; only the low 32 bits count.
uint32_t InputNumber(uint64_t input) {
    return static_cast<uint32_t>(input);
}

// For codes whose input is an address. An input of 0 becomes a null pointer, which the handlers
// test before reading. The type is taken on trust from the function code, so T must be the
// structure that belongs to that code.
template <typename T> T* InputAs(uint64_t input) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(input));
}

// Runs the plugin's own hook, then makes the prototype that answers questions about the plugin
// before any instance exists. It can be called more than once: by the host, and by Prototype when
// there is none yet.
FFResult InitialisePlugin() {
    const CFFGLPluginIdentity* identity = RegisteredIdentity();
    if (identity == nullptr)
        return FF_FAIL;
    // Runs on every call, even when the prototype already exists, and before it is made, so the
    // hook can prepare what the constructor needs. Any answer other than success stops here and
    // goes to the host unchanged.
    if (PluginHook hook = identity->InitialiseHook()) {
        if (const FFResult result = hook(); result != FF_SUCCESS)
            return result;
    }
    ProcessState& state = State();
    // A repeated initialisation keeps the existing prototype. Replacing it would invalidate the
    // text pointers the host may have been given from its table.
    if (state.prototypeInstance != nullptr)
        return FF_SUCCESS;
    CFFGLPlugin* created = nullptr;
    // Both checks are needed: the factory can report failure, or report success and still leave
    // the pointer null.
    if (identity->CreateEffectInstance()(&created) == FF_FAIL || created == nullptr) {
        // Covers a factory that failed after setting the pointer; deleting null does nothing.
        delete created;
        return FF_FAIL;
    }
    // Stored only once complete, so a non-null prototypeInstance means initialisation got to its
    // end.
    state.prototypeInstance = created;
    return FF_SUCCESS;
}

// Undoes InitialisePlugin in reverse order: first the prototype, then the plugin's hook. Names,
// default texts and other pointers answered from the prototype are invalid afterwards.
FFResult DeinitialisePlugin() {
    const CFFGLPluginIdentity* identity = RegisteredIdentity();
    if (identity == nullptr)
        return FF_FAIL;
    ProcessState& state = State();
    delete state.prototypeInstance;
    // Cleared so that a second call deletes nothing and a later request can build a new prototype.
    state.prototypeInstance = nullptr;
    // Its result is not passed on; the host gets success once the prototype is gone.
    if (PluginHook hook = identity->DeinitialiseHook())
        hook();
    return FF_SUCCESS;
}

// The prototype, made on first need; null when it cannot be made.
CFFGLPlugin* Prototype() {
    // The result can be dropped because the pointer tells the outcome. After a failure it stays
    // null, so the next request tries again, hook included.
    if (State().prototypeInstance == nullptr)
        InitialisePlugin();
    return State().prototypeInstance;
}

// Looks up a parameter in the prototype's table. Null means either that there is no prototype or
// that the index is unknown; callers that must tell the two apart check Prototype first.
const HostParamEntry* PrototypeEntry(uint32_t index) {
    const CFFGLPlugin* prototype = Prototype();
    return prototype != nullptr ? prototype->FindEntry(index) : nullptr;
}

// Codes that describe elements and visibility answer from the host's instance when it gives one,
// so that changes an instance makes to its own table reach the host.
const HostParamEntry* InstanceOrPrototypeEntry(CFFGLPlugin* instance, uint32_t index) {
    // There is no fallback to the prototype: an index the instance does not know answers null,
    // even if the prototype has it.
    if (instance != nullptr)
        return instance->FindEntry(index);
    return PrototypeEntry(index);
}

// An unknown index gives FF_FAIL, which is not one of the text types, so callers that test with
// IsTextParamType treat it as a float parameter.
uint32_t PrototypeType(uint32_t index) {
    const HostParamEntry* entry = PrototypeEntry(index);
    return entry != nullptr ? entry->type : FF_FAIL;
}

FFAnswer ParameterDefault(uint32_t index) {
    const HostParamEntry* entry = PrototypeEntry(index);
    if (entry == nullptr)
        return FF_FAIL;
    // The answer's meaning depends on the type: an address for text and file parameters, float
    // bits for the others. The address points into the prototype's own string, so the host must
    // not free it.
    if (IsTextParamType(entry->type))
        return AnswerPointer(entry->defaultText.c_str());
    return AnswerFloat(entry->defaultValue);
}

// Answers from the prototype, since the host may ask before it has made an instance.
FFAnswer PluginCaps(uint32_t capability) {
    const CFFGLPlugin* prototype = Prototype();
    if (prototype == nullptr)
        return FF_FAIL;
    switch (capability) {
    case FF_CAP_SET_TIME:
        return prototype->TimeSupported() ? 1 : 0;
    case FF_CAP_MINIMUM_INPUT_FRAMES:
        // Clamped because -1 cast to uint32_t would be 0xFFFFFFFF, which the host would read as
        // FF_FAIL.
        return static_cast<uint32_t>(std::max(prototype->MinInputs(), 0));
    case FF_CAP_MAXIMUM_INPUT_FRAMES:
        return static_cast<uint32_t>(std::max(prototype->MaxInputs(), 0));
    case FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION:
        return prototype->TopLeftOrientationSupported() ? 1 : 0;
    default:
        // An unknown capability is answered as not supported, which differs from FF_FAIL, kept for
        // a missing prototype.
        return 0;
    }
}

FFAnswer SetParameter(CFFGLPlugin* instance, const ParamValueStruct* request) {
    if (request == nullptr)
        return FF_FAIL;
    // The type decides which member of the union the host filled. Reading the wrong one would take
    // float bits for an address, so the choice has to match the type the host was told, which
    // comes from the prototype.
    if (IsTextParamType(PrototypeType(request->index)))
        return instance->SetParameterText(request->index, request->value.text);
    // An unknown index ends up here too, and the instance decides what to answer.
    return instance->SetParameterValue(request->index, request->value.floatValue);
}

// Uses the same type test as SetParameter, so a value is read back in the form in which it was
// set.
FFAnswer GetParameter(CFFGLPlugin* instance, uint32_t index) {
    if (IsTextParamType(PrototypeType(index)))
        return instance->GetParameterText(index);
    return AnswerFloat(instance->GetParameterValue(index));
}

FFAnswer ProcessOpenGL(CFFGLPlugin* instance, ProcessOpenGLStruct* request) {
    if (request == nullptr)
        return FF_FAIL;
    // Covers a host that draws without sending FF_CONNECT first. The flag is set here so that
    // later frames do not connect again.
    if (!instance->IsConnected()) {
        instance->Connect();
        instance->SetConnected(true);
    }
    return instance->ProcessOpenGL(request);
}

// Releases a half-made instance on every way out of instantiation, exceptions included; after
// InitialiseGL has run, ReleaseGL comes first.
class PendingInstance {
public:
    // Accepts null, so the guard can be set up before the factory's answer has been checked.
    explicit PendingInstance(CFFGLPlugin* instance) : instance(instance) {}
    ~PendingInstance() {
        // Null when the factory made nothing or when Keep has handed the instance over.
        if (instance == nullptr)
            return;
        // Skipped when InitialiseGL was never reached, so that ReleaseGL does not run on an
        // instance whose GL side was never started.
        if (glStarted)
            instance->ReleaseGL();
        delete instance;
    }
    // A copy would delete the same instance a second time.
    PendingInstance(const PendingInstance&) = delete;
    PendingInstance& operator=(const PendingInstance&) = delete;

    CFFGLPlugin* operator->() const { return instance; }
    // To be called before InitialiseGL, not after it: if that call throws or fails halfway, the GL
    // objects already made still need releasing.
    void MarkGLStarted() { glStarted = true; }
    // Gives ownership away and leaves null behind, so the destructor does nothing. To be called
    // only when nothing can fail any more.
    CFFGLPlugin* Keep() { return std::exchange(instance, nullptr); }

private:
    CFFGLPlugin* instance;
    bool glStarted = false;
};

// Builds an instance for the host in a fixed order: create, apply defaults, load the GL functions,
// start GL. The GL context must be current by the time of the loading step. Each early return
// leaves the clean-up to PendingInstance, and only the last line hands the instance out.
FFAnswer InstantiateGL(const FFGLViewportStruct* viewport) {
    const CFFGLPluginIdentity* identity = RegisteredIdentity();
    if (identity == nullptr || viewport == nullptr)
        return FF_FAIL;
    // Needed for the defaults below; it also initialises the plugin when the host has not done so.
    CFFGLPlugin* prototype = Prototype();
    if (prototype == nullptr)
        return FF_FAIL;

    CFFGLPlugin* created = nullptr;
    const FFResult made = identity->CreateEffectInstance()(&created);
    // Takes over before the result is checked, so an object left behind by a failing factory is
    // deleted as well.
    PendingInstance instance(created);
    if (made == FF_FAIL || created == nullptr)
        return FF_FAIL;

    // The prototype's table sets the count, and indexes run from 0 to one below it.
    const uint32_t parameterCount = static_cast<uint32_t>(prototype->HostParams().size());
    for (uint32_t i = 0; i < parameterCount; ++i) {
        // Takes the same encoded answer the host gets for FF_GET_PARAMETER_DEFAULT, so a new
        // instance starts with exactly the values the host has been told.
        const FFAnswer defaultAnswer = ParameterDefault(i);
        const FFResult set =
            IsTextParamType(PrototypeType(i))
                ? instance->SetParameterText(
                      i, reinterpret_cast<const char*>(static_cast<uintptr_t>(defaultAnswer)))
                : instance->SetParameterValue(i, FloatFromAnswer(defaultAnswer));
        // One refused default gives up the whole instance; no GL call has been made for it yet, so
        // deleting it is enough.
        if (set == FF_FAIL)
            return FF_FAIL;
    }

    // Must come before InitialiseGL, which may use the loaded functions. A failure is remembered
    // for the process, so later instantiations stop here too.
    if (!State().glLoader.EnsureLoaded(&LoadGLFunctions))
        return FF_FAIL;

    // Set first, so that a failure or exception in InitialiseGL leads to ReleaseGL before the
    // delete.
    instance.MarkGLStarted();
    // Stricter than the checks above: anything other than FF_SUCCESS counts as failure, not just
    // FF_FAIL.
    if (instance->InitialiseGL(viewport) != FF_SUCCESS)
        return FF_FAIL;
    // From here on the host owns the instance and passes this address back with each instance
    // code, until FF_DEINSTANTIATE_GL deletes it.
    return AnswerPointer(instance.Keep());
}

// Ends an instance in the reverse order of its life: disconnect, release GL, delete. The host must
// not use the pointer afterwards.
FFAnswer DeinstantiateGL(CFFGLPlugin* instance) {
    // A host may leave out FF_DISCONNECT, so the instance is disconnected here if it still is
    // connected. The flag prevents a second Disconnect when the host did send it.
    if (instance->IsConnected()) {
        instance->Disconnect();
        instance->SetConnected(false);
    }
    instance->ReleaseGL();
    delete instance;
    return FF_SUCCESS;
}

FFAnswer Connect(CFFGLPlugin* instance) {
    // The flag is set only after success. After a failure it stays false, so ProcessOpenGL
    // connects again at the next frame.
    if (const FFResult result = instance->Connect(); result != FF_SUCCESS)
        return result;
    instance->SetConnected(true);
    return FF_SUCCESS;
}

FFAnswer Disconnect(CFFGLPlugin* instance) {
    // A refused disconnect leaves the flag set, so DeinstantiateGL will call Disconnect once more.
    if (const FFResult result = instance->Disconnect(); result != FF_SUCCESS)
        return result;
    instance->SetConnected(false);
    return FF_SUCCESS;
}

FFAnswer ElementName(CFFGLPlugin* instance, const ElementAddressStruct* address) {
    // The host reads this answer as a pointer, so failure is 0; FF_FAIL would look like an
    // address.
    if (address == nullptr)
        return 0;
    const HostParamEntry* entry = InstanceOrPrototypeEntry(instance, address->paramIndex);
    // Element indexes run from 0 to size - 1. The comparison is unsigned, so no check for negative
    // numbers is needed.
    if (entry == nullptr || address->elementIndex >= entry->elements.size())
        return 0;
    // Points into the entry's own string. It stays valid only while the table the entry came from
    // keeps that label unchanged.
    return AnswerPointer(entry->elements[address->elementIndex].label.c_str());
}

FFAnswer ElementValue(CFFGLPlugin* instance, const ElementAddressStruct* address) {
    if (address == nullptr)
        return FF_FAIL;
    const HostParamEntry* entry = InstanceOrPrototypeEntry(instance, address->paramIndex);
    // Same checks as in ElementName, but the answer is a number, so failure is FF_FAIL.
    if (entry == nullptr || address->elementIndex >= entry->elements.size())
        return FF_FAIL;
    return AnswerFloat(entry->elements[address->elementIndex].value);
}

// Changes the instance's own table and never the prototype's. The host sees the new value through
// FF_GET_PARAMETER_ELEMENT_VALUE only when it passes this instance along.
FFAnswer SetElementValue(CFFGLPlugin* instance, const ElementValueStruct* request) {
    if (request == nullptr)
        return FF_FAIL;
    HostParamEntry* entry = instance->FindEntry(request->paramIndex);
    if (entry == nullptr || request->elementIndex >= entry->elements.size())
        return FF_FAIL;
    // Leaves changeFlags alone, so the host's own change does not come back to it as an event.
    entry->elements[request->elementIndex].value = request->value;
    return FF_SUCCESS;
}

// Reads paramIndex from the host's structure and writes low and high into the same structure.
FFAnswer GetRange(RangeStruct* range) {
    if (range == nullptr || Prototype() == nullptr)
        return FF_FAIL;
    const HostParamEntry* entry = PrototypeEntry(range->paramIndex);
    // An unknown index gets the range 0 to 1 and still succeeds; only a null request or a missing
    // prototype fails.
    const ValueSpan span = entry != nullptr ? entry->range : ValueSpan{0.0f, 1.0f};
    range->low = span.low;
    range->high = span.high;
    return FF_SUCCESS;
}

// Reports that there is no thumbnail: the size is set to zero so the host finds no stale numbers
// in it, and pixels is not touched.
FFAnswer GetThumbnail(ThumbnailStruct* thumbnail) {
    if (thumbnail == nullptr)
        return FF_FAIL;
    thumbnail->width = 0;
    thumbnail->height = 0;
    return FF_FAIL;
}

FFAnswer FileExtensionCount(uint32_t index) {
    // Checked separately because PrototypeEntry answers null both for a missing prototype and for
    // an unknown index. The first is a failure, the second simply has no extensions.
    if (Prototype() == nullptr)
        return FF_FAIL;
    const HostParamEntry* entry = PrototypeEntry(index);
    return entry != nullptr ? static_cast<uint32_t>(entry->fileExtensions.size()) : 0;
}

FFAnswer FileExtension(const ElementAddressStruct* address) {
    if (address == nullptr)
        return 0;
    // Extensions come from the prototype even when the host passes an instance, unlike element
    // names.
    const HostParamEntry* entry = PrototypeEntry(address->paramIndex);
    if (entry == nullptr || address->elementIndex >= entry->fileExtensions.size())
        return 0;
    return AnswerPointer(entry->fileExtensions[address->elementIndex].c_str());
}

// Serves two kinds of request. With a null events pointer it only counts the changed parameters,
// so the host can size its array. With an array it writes the records and clears the flags it has
// handed over.
FFAnswer CollectEvents(CFFGLPlugin* instance, EventListStruct* list) {
    if (list == nullptr)
        return FF_FAIL;
    // Comes first, so that changes the instance finds during this call are already in the flags
    // that are read below.
    instance->UpdateParameterEvents();
    // A reference, because clearing the flags below has to reach the instance's own table.
    std::vector<HostParamEntry>& table = instance->HostParams();
    if (list->events == nullptr) {
        // Counting leaves the flags set, so the same changes are still there for the request that
        // collects them.
        list->count = static_cast<uint32_t>(
            std::count_if(table.begin(), table.end(),
                          [](const HostParamEntry& entry) { return entry.changeFlags != 0; }));
        return FF_SUCCESS;
    }
    // Read before the field is overwritten with the number of records at the end.
    const uint32_t capacity = list->count;
    uint32_t written = 0;
    for (HostParamEntry& entry : table) {
        // Tested before writing, so a capacity of 0 writes nothing. Changes that do not fit keep
        // their flags: with a capacity of 2 and parameters 0, 3 and 5 changed, this call reports 0
        // and 3, and the next one reports 5.
        if (written == capacity)
            break;
        if (entry.changeFlags == 0)
            continue;
        list->events[written].paramIndex = entry.index;
        list->events[written].eventFlags = entry.changeFlags;
        // Cleared only after being copied out, so each change is reported once.
        entry.changeFlags = 0;
        ++written;
    }
    list->count = written;
    return FF_SUCCESS;
}

// An unknown parameter has no separators, so the answer is 0 and not a failure.
FFAnswer SeparatorCount(uint32_t index) {
    const HostParamEntry* entry = PrototypeEntry(index);
    return entry != nullptr ? static_cast<uint32_t>(entry->separators.size()) : 0;
}

FFAnswer SeparatorIndex(const ElementAddressStruct* address) {
    if (address == nullptr)
        return FF_FAIL;
    const HostParamEntry* entry = PrototypeEntry(address->paramIndex);
    // Here failure is FF_FAIL and not 0, since 0 is a possible element index.
    if (entry == nullptr || address->elementIndex >= entry->separators.size())
        return FF_FAIL;
    return entry->separators[address->elementIndex];
}

// Accepts only the top-left orientation, and only when this instance supports it; every other
// capability fails.
FFAnswer EnablePluginCap(CFFGLPlugin* instance, uint32_t capability) {
    if (capability != FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION ||
        !instance->TopLeftOrientationSupported())
        return FF_FAIL;
    instance->EnableTopLeftOrientation();
    return FF_SUCCESS;
}

// Copies without a terminator: the host knows its buffer size, and bytes past the text stay as
// they were.
void CopyText(const std::string& text, const TextRequestStruct& request) {
    // The smaller of the two lengths. A text of 7 characters fills 7 bytes of a 16-byte buffer,
    // while a 4-byte buffer gets its first 4 characters.
    const size_t count = std::min<size_t>(text.size(), request.bufferSize);
    std::memcpy(request.buffer, text.data(), count);
}

// Rejects what CopyText could not work with: no request, no buffer or a buffer without room.
bool UsableTextRequest(const TextRequestStruct* request) {
    return request != nullptr && request->bufferSize != 0 && request->buffer != nullptr;
}

FFAnswer ParameterGroup(const TextRequestStruct* request) {
    if (!UsableTextRequest(request) || Prototype() == nullptr)
        return FF_FAIL;
    // An unknown index still answers success and leaves the host's buffer as it was.
    if (const HostParamEntry* entry = PrototypeEntry(request->paramIndex))
        CopyText(entry->group, *request);
    return FF_SUCCESS;
}

FFAnswer ParameterDisplayName(CFFGLPlugin* instance, const TextRequestStruct* request) {
    if (!UsableTextRequest(request))
        return FF_FAIL;
    // Read from the instance, while the group comes from the prototype, so a display name changed
    // by one instance reaches the host.
    if (const HostParamEntry* entry = instance->FindEntry(request->paramIndex))
        CopyText(entry->displayName, *request);
    return FF_SUCCESS;
}

FFAnswer SetBeatInfo(CFFGLPlugin* instance, const BeatInfoStruct* beat) {
    if (beat == nullptr)
        return FF_FAIL;
    instance->SetBeatInfo(beat->bpm, beat->barPhase);
    return FF_SUCCESS;
}

FFAnswer SetHostInfo(CFFGLPlugin* instance, const HostInfoStruct* host) {
    if (host == nullptr)
        return FF_FAIL;
    // Both pointers are handed on without a check, so the instance has to allow for null texts.
    instance->SetHostInfo(host->name, host->version);
    return FF_SUCCESS;
}

// Who answers a code: the plugin (identity record or prototype), or the host's instance, without
// which the code answers FF_FAIL.
enum class Scope { Plugin, Instance };

// What the host reads from the answer. An exception answers 0 where it expects a pointer.
enum class Answer { Value, Pointer };

// Instance codes get a non-null instance; plugin codes get whatever the host passed, so that
// those describing elements and visibility can answer from the host's own instance.
using CodeHandler = FFAnswer (*)(uint64_t input, CFFGLPlugin* instance);

// One row of the table below. Dispatch uses scope to decide whether an instance is required, and
// FailureAnswer uses answer to choose what the host gets after an exception.
struct FunctionCode {
    uint32_t code;
    Scope scope;
    Answer answer;
    // A lambda without captures converts to this plain function pointer only if its return type is
    // exactly FFAnswer. Rows whose body would yield another type therefore spell it out.
    CodeHandler handle;
};

// Every code plugMain answers; any other answers FF_FAIL.
constexpr FunctionCode FunctionCodes[] = {
    {FF_GET_INFO, Scope::Plugin, Answer::Pointer,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         const CFFGLPluginIdentity* identity = RegisteredIdentity();
         // Points at the identity record itself, so it does not depend on the prototype.
         return identity != nullptr ? AnswerPointer(identity->Info()) : FF_FAIL;
     }},
    {FF_DEINITIALISE, Scope::Plugin, Answer::Value,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         return DeinitialisePlugin();
     }},
    {FF_GET_NUM_PARAMETERS, Scope::Plugin, Answer::Value,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         // Makes the prototype if needed, so the host can ask for the count without having
         // initialised the plugin first.
         const CFFGLPlugin* prototype = Prototype();
         return prototype != nullptr ? static_cast<uint32_t>(prototype->HostParams().size())
                                     : FF_FAIL;
     }},
    {FF_GET_PARAMETER_NAME, Scope::Plugin, Answer::Pointer,
     [](uint64_t input, CFFGLPlugin*) -> FFAnswer {
         const HostParamEntry* entry = PrototypeEntry(InputNumber(input));
         return entry != nullptr ? AnswerPointer(entry->name.c_str()) : 0;
     }},
    {FF_GET_PARAMETER_DEFAULT, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return ParameterDefault(InputNumber(input));
     }},
    {FF_GET_PARAMETER_DISPLAY, Scope::Instance, Answer::Pointer,
     [](uint64_t input, CFFGLPlugin* instance) {
         return instance->GetParameterDisplay(InputNumber(input));
     }},
    {FF_SET_PARAMETER, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return SetParameter(instance, InputAs<const ParamValueStruct>(input));
     }},
    {FF_GET_PARAMETER, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return GetParameter(instance, InputNumber(input));
     }},
    {FF_GET_PLUGIN_CAPS, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return PluginCaps(InputNumber(input));
     }},
    {FF_GET_EXTENDED_INFO, Scope::Plugin, Answer::Pointer,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         const CFFGLPluginIdentity* identity = RegisteredIdentity();
         return identity != nullptr ? AnswerPointer(identity->ExtendedInfo()) : FF_FAIL;
     }},
    {FF_GET_PARAMETER_TYPE, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) -> FFAnswer {
         const HostParamEntry* entry = PrototypeEntry(InputNumber(input));
         return entry != nullptr ? entry->type : FF_FAIL;
     }},
    {FF_GET_INPUT_STATUS, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         return instance->GetInputStatus(InputNumber(input));
     }},
    {FF_PROCESS_OPENGL, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return ProcessOpenGL(instance, InputAs<ProcessOpenGLStruct>(input));
     }},
    {FF_INSTANTIATE_GL, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return InstantiateGL(InputAs<const FFGLViewportStruct>(input));
     }},
    {FF_DEINSTANTIATE_GL, Scope::Instance, Answer::Value,
     [](uint64_t, CFFGLPlugin* instance) {
         return DeinstantiateGL(instance);
     }},
    {FF_SET_TIME, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         // The time arrives as the address of a double, not as a number in the input.
         const double* seconds = InputAs<const double>(input);
         return seconds != nullptr ? instance->SetTime(*seconds) : FF_FAIL;
     }},
    {FF_CONNECT, Scope::Instance, Answer::Value,
     [](uint64_t, CFFGLPlugin* instance) {
         return Connect(instance);
     }},
    {FF_DISCONNECT, Scope::Instance, Answer::Value,
     [](uint64_t, CFFGLPlugin* instance) {
         return Disconnect(instance);
     }},
    {FF_RESIZE, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         const auto* viewport = InputAs<const FFGLViewportStruct>(input);
         return viewport != nullptr ? instance->Resize(viewport) : FF_FAIL;
     }},
    {FF_GET_NUM_PARAMETER_ELEMENTS, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         // Counts in the same table that ElementName and ElementValue read, so the count and the
         // indexes agree as long as the host passes the same instance.
         const HostParamEntry* entry = InstanceOrPrototypeEntry(instance, InputNumber(input));
         return entry != nullptr ? static_cast<uint32_t>(entry->elements.size()) : FF_FAIL;
     }},
    {FF_GET_PARAMETER_USAGE, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) -> FFAnswer {
         const HostParamEntry* entry = PrototypeEntry(InputNumber(input));
         return entry != nullptr ? entry->usage : FF_FAIL;
     }},
    {FF_GET_PLUGIN_SHORT_NAME, Scope::Plugin, Answer::Pointer,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         CFFGLPlugin* prototype = Prototype();
         return prototype != nullptr ? AnswerPointer(prototype->GetShortName()) : 0;
     }},
    {FF_INITIALISE_V2, Scope::Plugin, Answer::Value,
     [](uint64_t, CFFGLPlugin*) -> FFAnswer {
         return InitialisePlugin();
     }},
    {FF_GET_PARAMETER_ELEMENT_NAME, Scope::Plugin, Answer::Pointer,
     [](uint64_t input, CFFGLPlugin* instance) {
         return ElementName(instance, InputAs<const ElementAddressStruct>(input));
     }},
    {FF_GET_PARAMETER_ELEMENT_VALUE, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return ElementValue(instance, InputAs<const ElementAddressStruct>(input));
     }},
    {FF_SET_PARAMETER_ELEMENT_VALUE, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return SetElementValue(instance, InputAs<const ElementValueStruct>(input));
     }},
    {FF_SET_BEATINFO, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return SetBeatInfo(instance, InputAs<const BeatInfoStruct>(input));
     }},
    {FF_SET_HOSTINFO, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return SetHostInfo(instance, InputAs<const HostInfoStruct>(input));
     }},
    {FF_SET_SAMPLERATE, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         // The rate is in the input itself, as a signed 32-bit number in the low half.
         instance->SetSampleRate(static_cast<int32_t>(InputNumber(input)));
         return FF_SUCCESS;
     }},
    {FF_GET_RANGE, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return GetRange(InputAs<RangeStruct>(input));
     }},
    {FF_GET_THUMBNAIL, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return GetThumbnail(InputAs<ThumbnailStruct>(input));
     }},
    {FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return FileExtensionCount(InputNumber(input));
     }},
    {FF_GET_FILE_PARAMETER_EXTENSION, Scope::Plugin, Answer::Pointer,
     [](uint64_t input, CFFGLPlugin*) {
         return FileExtension(InputAs<const ElementAddressStruct>(input));
     }},
    {FF_GET_PARAMETER_VISIBILITY, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) -> FFAnswer {
         const HostParamEntry* entry = InstanceOrPrototypeEntry(instance, InputNumber(input));
         // Three possible answers: 1 for visible, 0 for hidden and FF_FAIL for an unknown
         // parameter.
         return entry != nullptr ? (entry->visible ? 1 : 0) : FF_FAIL;
     }},
    {FF_GET_PARAMETER_EVENTS, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return CollectEvents(instance, InputAs<EventListStruct>(input));
     }},
    {FF_GET_NUM_ELEMENT_SEPARATORS, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return SeparatorCount(InputNumber(input));
     }},
    {FF_GET_SEPARATOR_ELEMENT_INDEX, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return SeparatorIndex(InputAs<const ElementAddressStruct>(input));
     }},
    {FF_ENABLE_PLUGIN_CAP, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return EnablePluginCap(instance, InputNumber(input));
     }},
    {FF_GET_PARAMETER_GROUP, Scope::Plugin, Answer::Value,
     [](uint64_t input, CFFGLPlugin*) {
         return ParameterGroup(InputAs<const TextRequestStruct>(input));
     }},
    {FF_GET_PARAMETER_DISPLAY_NAME, Scope::Instance, Answer::Value,
     [](uint64_t input, CFFGLPlugin* instance) {
         return ParameterDisplayName(instance, InputAs<const TextRequestStruct>(input));
     }},
};

// Searches the table from the top, so the order of the rows does not matter and gaps between code
// numbers need no entry. With two rows for one code, only the first would be used.
const FunctionCode* FindFunctionCode(uint32_t code) {
    const auto found =
        std::find_if(std::begin(FunctionCodes), std::end(FunctionCodes),
                     [code](const FunctionCode& entry) { return entry.code == code; });
    return found != std::end(FunctionCodes) ? found : nullptr;
}

FFAnswer Dispatch(const FunctionCode& code, uint64_t input, CFFGLPlugin* instance) {
    // The one place where a missing instance is caught. Handlers with Scope::Instance use the
    // pointer without testing it, so a row given the wrong scope would let them read through null.
    if (code.scope == Scope::Instance && instance == nullptr)
        return FF_FAIL;
    return code.handle(input, instance);
}

// Used only when a handler has thrown; normal failures choose their own answer inside the handler.
FFAnswer FailureAnswer(const FunctionCode& code) {
    return code.answer == Answer::Pointer ? 0 : FF_FAIL;
}

} // namespace

FFAnswer plugMain(uint32_t functionCode, uint64_t input, void* instance) {
    // Looked up outside the try block because the catch clause needs the row to choose its answer.
    const FunctionCode* code = FindFunctionCode(functionCode);
    if (code == nullptr)
        return FF_FAIL;
    // An exception that leaves a C entry point takes the host down with it.
    try {
        // The cast is valid only because InstantiateGL handed out a CFFGLPlugin pointer; any other
        // address passed as instance would be misread.
        return Dispatch(*code, input, static_cast<CFFGLPlugin*>(instance));
    } catch (...) {
        // The exception ends here and the host sees an ordinary failure. Changes the handler had
        // already made to the instance stay.
        return FailureAnswer(*code);
    }
}

// Needs neither an instance nor an initialised plugin. The newest callback replaces the one before
// it.
void SetLogCallback(FFLogCallback callback) {
    State().hostLogCallback = callback;
}
