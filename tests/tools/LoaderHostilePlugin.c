/* An effect plugin in plain C that misbehaves on purpose in one way chosen when it is built
 * (HOSTILITY), for proving that the tools refuse it with a message instead of crashing or
 * claiming success. Otherwise it is the smallest effect a host accepts: one input, no
 * parameters, frames that draw nothing. */
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>

#define EXIT_WHILE_INSTANTIATING 0
#define GARBAGE_INFO 1
#define GARBAGE_PARAMETER_NAME 2
#define HUGE_PARAMETER_COUNT 3
#define CRASH_WHILE_INITIALISING 4

/* Function codes and answers, as the host's byte tables give them. */
enum {
    GET_INFO = 0,
    GET_NUM_PARAMETERS = 4,
    GET_PARAMETER_NAME = 5,
    GET_PLUGIN_CAPS = 10,
    PROCESS_OPENGL = 17,
    INSTANTIATE_GL = 18,
    DEINSTANTIATE_GL = 19,
    INITIALISE_V2 = 34,
    CAP_MINIMUM_INPUT_FRAMES = 10,
    CAP_MAXIMUM_INPUT_FRAMES = 11
};
static const uint64_t Success = 0;
static const uint64_t Fail = 0xFFFFFFFFu;
/* Below the lowest address a process may map: never readable. */
static const uint64_t GarbageAddress = 0x10;

struct InfoBlock {
    uint32_t apiMajorVersion;
    uint32_t apiMinorVersion;
    char uniqueId[4];
    char name[16];
    uint32_t pluginType;
};

static const struct InfoBlock info = {2, 1, {'K', 'T', 'H', 'P'}, "Hostile Test", 0};
static int instance;

static uint64_t Address(const void* pointer) {
    return (uint64_t)(uintptr_t)pointer;
}

__attribute__((visibility("default"))) uint64_t plugMain(uint32_t code, uint64_t input,
                                                         void* instanceHandle) {
    (void)instanceHandle;
    switch (code) {
    case INITIALISE_V2:
        if (HOSTILITY == CRASH_WHILE_INITIALISING)
            raise(SIGSEGV);
        return Success;
    case GET_INFO:
        return HOSTILITY == GARBAGE_INFO ? GarbageAddress : Address(&info);
    case GET_NUM_PARAMETERS:
        if (HOSTILITY == HUGE_PARAMETER_COUNT)
            return 100000000;
        return HOSTILITY == GARBAGE_PARAMETER_NAME ? 1 : 0;
    case GET_PARAMETER_NAME:
        return HOSTILITY == GARBAGE_PARAMETER_NAME ? GarbageAddress : Address("");
    case GET_PLUGIN_CAPS:
        return input == CAP_MINIMUM_INPUT_FRAMES || input == CAP_MAXIMUM_INPUT_FRAMES ? 1 : Fail;
    case INSTANTIATE_GL:
        if (HOSTILITY == EXIT_WHILE_INSTANTIATING)
            exit(0);
        return Address(&instance);
    case PROCESS_OPENGL:
    case DEINSTANTIATE_GL:
        return Success;
    default:
        return Fail;
    }
}

__attribute__((visibility("default"))) void SetLogCallback(void (*callback)(const char*)) {
    (void)callback;
}
