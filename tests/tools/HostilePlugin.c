/* A bare effect plugin in C that misbehaves in one way chosen when it is built (HOSTILE_WAY),
 * for proving that ffglcheck judges it without crashing, hanging or growing itself: it ends its
 * process with exit(0) in its first frame, answers FF_GET_INFO with a wild address, writes one
 * byte past the host's buffer of a parameter's group and display name, forks a helper that
 * outlives every call (its process number appended to the file $HOSTILE_HELPER_PIDS), or writes
 * 50 MB to its standard error and then its last words, and refuses to initialise. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define EXIT_IN_FRAME 0
#define WILD_INFO 1
#define TEXT_OVERRUN 2
#define FORKED_HELPER 3
#define LOUD 4

#define SUCCESS 0u
#define FAIL 0xFFFFFFFFu

struct InfoBlock {
    uint32_t apiMajorVersion;
    uint32_t apiMinorVersion;
    char uniqueId[4];
    char name[16];
    uint32_t pluginType;
};

struct ExtendedInfoBlock {
    uint32_t pluginMajorVersion;
    uint32_t pluginMinorVersion;
    const char* description;
    const char* about;
    uint32_t extraDataSize;
    void* extraData;
};

struct TextRequest {
    uint32_t paramIndex;
    char* buffer;
    uint32_t bufferSize;
};

struct ParamValue {
    uint32_t index;
    uint64_t value;
};

static const struct InfoBlock info = {2, 1, {'H', 'S', 'T', 'L'}, "Hostile Effect", 0};
static const struct ExtendedInfoBlock extendedInfo = {1,       0, "misbehaves on purpose",
                                                      "tests", 0, NULL};
static const char groupName[] = "A group name longer than a buffer";
static uint32_t amount = 0x3F000000u; /* 0.5f */

static uint64_t Address(const void* pointer) {
    return (uint64_t)(uintptr_t)pointer;
}

static uint64_t AnswerText(uint64_t input) {
    struct TextRequest* request = (struct TextRequest*)(uintptr_t)input;
    if (request == NULL || request->paramIndex != 0 || request->buffer == NULL)
        return FAIL;
    const size_t length = strlen(groupName);
    memcpy(request->buffer, groupName, length < request->bufferSize ? length : request->bufferSize);
    if (HOSTILE_WAY == TEXT_OVERRUN)
        request->buffer[request->bufferSize] = '\0';
    else if (length < request->bufferSize)
        request->buffer[length] = '\0';
    return SUCCESS;
}

static void ForkHelper(void) {
    const pid_t helper = fork();
    if (helper == 0) {
        sleep(600);
        _exit(0);
    }
    const char* record = getenv("HOSTILE_HELPER_PIDS");
    if (helper < 0 || record == NULL)
        return;
    const int file = open(record, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (file < 0)
        return;
    char line[32];
    const int length = snprintf(line, sizeof line, "%d\n", (int)helper);
    if (write(file, line, (size_t)length) != length)
        perror("HOSTILE_HELPER_PIDS");
    close(file);
}

static void WriteNoise(void) {
    static char noise[1 << 20];
    memset(noise, 'x', sizeof noise);
    for (size_t at = 63; at < sizeof noise; at += 64)
        noise[at] = '\n';
    for (int megabyte = 0; megabyte < 50; ++megabyte)
        if (write(STDERR_FILENO, noise, sizeof noise) < 0)
            return;
    fputs("the last words of a loud plugin\n", stderr);
}

static uint64_t Initialise(void) {
    if (HOSTILE_WAY == FORKED_HELPER)
        ForkHelper();
    if (HOSTILE_WAY == LOUD) {
        WriteNoise();
        return FAIL;
    }
    return SUCCESS;
}

__attribute__((visibility("default"))) uint64_t plugMain(uint32_t code, uint64_t input,
                                                         void* instance) {
    switch (code) {
    case 0: /* FF_GET_INFO */
        return HOSTILE_WAY == WILD_INFO ? 0x0000DEAD0000BEEFull : Address(&info);
    case 2: /* FF_DEINITIALISE */
        return SUCCESS;
    case 4: /* FF_GET_NUM_PARAMETERS */
        return 1;
    case 5: /* FF_GET_PARAMETER_NAME */
        return input == 0 ? Address("Amount") : 0;
    case 6: /* FF_GET_PARAMETER_DEFAULT */
        return input == 0 ? 0x3F000000u : FAIL;
    case 7: /* FF_GET_PARAMETER_DISPLAY */
        return input == 0 && instance != NULL ? Address("some") : 0;
    case 8: { /* FF_SET_PARAMETER */
        const struct ParamValue* value = (const struct ParamValue*)(uintptr_t)input;
        if (instance == NULL || value == NULL || value->index != 0)
            return FAIL;
        amount = (uint32_t)value->value;
        return SUCCESS;
    }
    case 9: /* FF_GET_PARAMETER */
        return input == 0 && instance != NULL ? amount : FAIL;
    case 10: /* FF_GET_PLUGIN_CAPS */
        return input == 10 || input == 11 ? 1 : 0;
    case 13: /* FF_GET_EXTENDED_INFO */
        return Address(&extendedInfo);
    case 15: /* FF_GET_PARAMETER_TYPE */
        return input == 0 ? 10 : FAIL;
    case 17: /* FF_PROCESS_OPENGL */
        if (instance == NULL || input == 0)
            return FAIL;
        if (HOSTILE_WAY == EXIT_IN_FRAME)
            exit(0);
        return SUCCESS;
    case 18: /* FF_INSTANTIATE_GL */
        return input != 0 ? Address(malloc(64)) : FAIL;
    case 19: /* FF_DEINSTANTIATE_GL */
        if (instance == NULL)
            return FAIL;
        free(instance);
        return SUCCESS;
    case 34: /* FF_INITIALISE_V2 */
        return Initialise();
    case 45: /* FF_GET_PARAMETER_VISIBILITY */
        return input == 0 ? 1 : FAIL;
    case 50: /* FF_GET_PARAMETER_GROUP */
        return AnswerText(input);
    case 51: /* FF_GET_PARAMETER_DISPLAY_NAME */
        return instance != NULL ? AnswerText(input) : FAIL;
    default:
        return FAIL;
    }
}

__attribute__((visibility("default"))) void SetLogCallback(void (*callback)(const char*)) {
    (void)callback;
}
