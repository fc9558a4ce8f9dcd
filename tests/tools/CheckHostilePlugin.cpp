// A bare effect plugin, without the toolkit, that misbehaves in one way chosen when it is built
// (HOSTILE_WAY), for proving that ffglcheck judges it without crashing, hanging or growing itself:
// it ends its process with exit(0) in a frame (the first, or the one after
// $HOSTILE_FRAMES_BEFORE_EXIT frames), answers FF_GET_INFO with a wild address,
// writes one byte past the host's buffer of a parameter's group and display name, forks a helper
// that outlives every call (its process number appended to the file $HOSTILE_HELPER_PIDS), or
// writes 50 MB to its standard error and then its last words, and refuses to initialise.
#include "FFGLTypes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Way { ExitInFrame, WildInfo, TextOverrun, ForkedHelper, Loud };
constexpr Way ThisWay = static_cast<Way>(HOSTILE_WAY);

constexpr FFGLInfoBlock info{2, 1, {'H', 'S', 'T', 'L'}, "Hostile Effect", FF_EFFECT};
constexpr FFGLExtendedInfoBlock extendedInfo{1, 0, "misbehaves on purpose", "tests", 0, nullptr};
constexpr char groupName[] = "A group name longer than a buffer";
float amount = 0.5f;
int framesAsked = 0;

// The frames drawn before the exit: $HOSTILE_FRAMES_BEFORE_EXIT, else none.
int FramesBeforeExit() {
    const char* frames = std::getenv("HOSTILE_FRAMES_BEFORE_EXIT");
    return frames != nullptr ? std::atoi(frames) : 0;
}

FFAnswer Address(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

FFAnswer FloatAnswer(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

FFAnswer AnswerText(uint64_t input) {
    auto* request = reinterpret_cast<TextRequestStruct*>(input);
    if (request == nullptr || request->paramIndex != 0 || request->buffer == nullptr)
        return FF_FAIL;
    const size_t length = std::strlen(groupName);
    std::memcpy(request->buffer, groupName,
                length < request->bufferSize ? length : request->bufferSize);
    if (ThisWay == Way::TextOverrun)
        request->buffer[request->bufferSize] = '\0';
    else if (length < request->bufferSize)
        request->buffer[length] = '\0';
    return FF_SUCCESS;
}

void ForkHelper() {
    const pid_t helper = fork();
    if (helper == 0) {
        sleep(600);
        _exit(0);
    }
    const char* record = std::getenv("HOSTILE_HELPER_PIDS");
    if (helper < 0 || record == nullptr)
        return;
    const int file = open(record, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (file < 0)
        return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%d\n", static_cast<int>(helper));
    if (write(file, line, static_cast<size_t>(length)) != length)
        std::perror("HOSTILE_HELPER_PIDS");
    close(file);
}

void WriteNoise() {
    static char noise[1 << 20];
    std::memset(noise, 'x', sizeof noise);
    for (size_t at = 63; at < sizeof noise; at += 64)
        noise[at] = '\n';
    for (int megabyte = 0; megabyte < 50; ++megabyte)
        if (write(STDERR_FILENO, noise, sizeof noise) < 0)
            return;
    std::fputs("the last words of a loud plugin\n", stderr);
}

FFAnswer Initialise() {
    if (ThisWay == Way::ForkedHelper)
        ForkHelper();
    if (ThisWay == Way::Loud) {
        WriteNoise();
        return FF_FAIL;
    }
    return FF_SUCCESS;
}

} // namespace

extern "C" __attribute__((visibility("default"))) FFAnswer plugMain(uint32_t code, uint64_t input,
                                                                    void* instance) {
    switch (code) {
    case FF_GET_INFO:
        return ThisWay == Way::WildInfo ? 0x0000DEAD0000BEEFull : Address(&info);
    case FF_DEINITIALISE:
        return FF_SUCCESS;
    case FF_GET_NUM_PARAMETERS:
        return 1;
    case FF_GET_PARAMETER_NAME:
        return input == 0 ? Address("Amount") : 0;
    case FF_GET_PARAMETER_DEFAULT:
        return input == 0 ? FloatAnswer(0.5f) : FF_FAIL;
    case FF_GET_PARAMETER_DISPLAY:
        return input == 0 && instance != nullptr ? Address("some") : 0;
    case FF_SET_PARAMETER: {
        const auto* value = reinterpret_cast<const ParamValueStruct*>(input);
        if (instance == nullptr || value == nullptr || value->index != 0)
            return FF_FAIL;
        amount = value->value.floatValue;
        return FF_SUCCESS;
    }
    case FF_GET_PARAMETER:
        return input == 0 && instance != nullptr ? FloatAnswer(amount) : FF_FAIL;
    case FF_GET_PLUGIN_CAPS:
        return input == FF_CAP_MINIMUM_INPUT_FRAMES || input == FF_CAP_MAXIMUM_INPUT_FRAMES ? 1 : 0;
    case FF_GET_EXTENDED_INFO:
        return Address(&extendedInfo);
    case FF_GET_PARAMETER_TYPE:
        return input == 0 ? FF_TYPE_STANDARD : FF_FAIL;
    case FF_PROCESS_OPENGL:
        if (instance == nullptr || input == 0)
            return FF_FAIL;
        if (ThisWay == Way::ExitInFrame && ++framesAsked > FramesBeforeExit())
            std::exit(0);
        return FF_SUCCESS;
    case FF_INSTANTIATE_GL:
        return input != 0 ? Address(std::malloc(64)) : FF_FAIL;
    case FF_DEINSTANTIATE_GL:
        if (instance == nullptr)
            return FF_FAIL;
        std::free(instance);
        return FF_SUCCESS;
    case FF_INITIALISE_V2:
        return Initialise();
    case FF_GET_PARAMETER_VISIBILITY:
        return input == 0 ? 1 : FF_FAIL;
    case FF_GET_PARAMETER_GROUP:
        return AnswerText(input);
    case FF_GET_PARAMETER_DISPLAY_NAME:
        return instance != nullptr ? AnswerText(input) : FF_FAIL;
    default:
        return FF_FAIL;
    }
}

extern "C" __attribute__((visibility("default"))) void SetLogCallback(FFLogCallback) {}
