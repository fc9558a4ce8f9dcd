// The FFGL 2.x binary interface between a host and this plugin: function codes, result and type
// codes, and every structure the host passes through plugMain, laid out byte for byte.
// Both sides of the boundary (the plugin and the headless host) include this header.
#pragma once

#include <cstddef>
#include <cstdint>

using FFResult = uint32_t;

constexpr FFResult FF_SUCCESS = 0;
constexpr FFResult FF_FAIL = 0xFFFFFFFFu;

// plugMain's answer: 32-bit answers in the low half, pointers as full addresses.
using FFAnswer = uint64_t;

enum FFFunctionCode : uint32_t {
    FF_GET_INFO = 0,
    FF_DEINITIALISE = 2,
    FF_GET_NUM_PARAMETERS = 4,
    FF_GET_PARAMETER_NAME = 5,
    FF_GET_PARAMETER_DEFAULT = 6,
    FF_GET_PARAMETER_DISPLAY = 7,
    FF_SET_PARAMETER = 8,
    FF_GET_PARAMETER = 9,
    FF_GET_PLUGIN_CAPS = 10,
    FF_GET_EXTENDED_INFO = 13,
    FF_GET_PARAMETER_TYPE = 15,
    FF_GET_INPUT_STATUS = 16,
    FF_PROCESS_OPENGL = 17,
    FF_INSTANTIATE_GL = 18,
    FF_DEINSTANTIATE_GL = 19,
    FF_SET_TIME = 20,
    FF_CONNECT = 21,
    FF_DISCONNECT = 22,
    FF_RESIZE = 23,
    FF_GET_NUM_PARAMETER_ELEMENTS = 31,
    FF_GET_PARAMETER_USAGE = 32,
    FF_GET_PLUGIN_SHORT_NAME = 33,
    FF_INITIALISE_V2 = 34,
    FF_GET_PARAMETER_ELEMENT_NAME = 35,
    FF_GET_PARAMETER_ELEMENT_VALUE = 36,
    FF_SET_PARAMETER_ELEMENT_VALUE = 37,
    FF_SET_BEATINFO = 38,
    FF_SET_HOSTINFO = 39,
    FF_SET_SAMPLERATE = 40,
    FF_GET_RANGE = 41,
    FF_GET_THUMBNAIL = 42,
    FF_GET_NUM_FILE_PARAMETER_EXTENSIONS = 43,
    FF_GET_FILE_PARAMETER_EXTENSION = 44,
    FF_GET_PARAMETER_VISIBILITY = 45,
    FF_GET_PARAMETER_EVENTS = 46,
    FF_GET_NUM_ELEMENT_SEPARATORS = 47,
    FF_GET_SEPARATOR_ELEMENT_INDEX = 48,
    FF_ENABLE_PLUGIN_CAP = 49,
    FF_GET_PARAMETER_GROUP = 50,
    FF_GET_PARAMETER_DISPLAY_NAME = 51,
};

// Capability numbers of FF_GET_PLUGIN_CAPS and FF_ENABLE_PLUGIN_CAP.
enum FFCapability : uint32_t {
    FF_CAP_SET_TIME = 5,
    FF_CAP_MINIMUM_INPUT_FRAMES = 10,
    FF_CAP_MAXIMUM_INPUT_FRAMES = 11,
    FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION = 16,
};

enum FFPluginType : uint32_t {
    FF_EFFECT = 0,
    FF_SOURCE = 1,
    FF_MIXER = 2,
};

// Parameter type codes as the host sees them. 200..203 are the toolkit's colour-group members.
enum FFParamType : uint32_t {
    FF_TYPE_BOOLEAN = 0,
    FF_TYPE_EVENT = 1,
    FF_TYPE_RED = 2,
    FF_TYPE_GREEN = 3,
    FF_TYPE_BLUE = 4,
    FF_TYPE_STANDARD = 10,
    FF_TYPE_OPTION = 11,
    FF_TYPE_BUFFER = 12,
    FF_TYPE_INTEGER = 13,
    FF_TYPE_FILE = 14,
    FF_TYPE_TEXT = 100,
    FF_TYPE_HUE = 200,
    FF_TYPE_SATURATION = 201,
    FF_TYPE_BRIGHTNESS = 202,
    FF_TYPE_ALPHA = 203,
};

constexpr bool IsTextParamType(uint32_t type) {
    return type == FF_TYPE_TEXT || type == FF_TYPE_FILE;
}

enum FFParamUsage : uint32_t {
    FF_USAGE_STANDARD = 0,
    FF_USAGE_FFT = 1,
};

// Bits of a parameter's pending change flags (FF_GET_PARAMETER_EVENTS).
enum FFEventFlag : uint64_t {
    FF_EVENT_FLAG_VISIBILITY = 1,
    FF_EVENT_FLAG_DISPLAY_NAME = 2,
    FF_EVENT_FLAG_VALUE = 4,
    FF_EVENT_FLAG_ELEMENTS = 8,
};

struct FFGLViewportStruct {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
};

struct FFGLTextureStruct {
    uint32_t Width;
    uint32_t Height;
    uint32_t HardwareWidth; // allocated size, at least the picture's
    uint32_t HardwareHeight;
    uint32_t Handle; // GL texture name
};

struct ProcessOpenGLStruct {
    uint32_t numInputTextures;
    FFGLTextureStruct** inputTextures;
    uint32_t hostFBO;
};

// FF_SET_PARAMETER: the value is a float in the first 4 bytes, or a text pointer for text and
// file parameters.
struct ParamValueStruct {
    uint32_t index;
    union {
        float floatValue;
        const char* text;
        uint64_t raw;
    } value;
};

struct BeatInfoStruct {
    float bpm;
    float barPhase;
};

struct HostInfoStruct {
    const char* name;
    const char* version;
};

// FF_GET_PARAMETER_ELEMENT_NAME/VALUE, FF_GET_FILE_PARAMETER_EXTENSION and
// FF_GET_SEPARATOR_ELEMENT_INDEX: the second number is an element, extension or separator index.
struct ElementAddressStruct {
    uint32_t paramIndex;
    uint32_t elementIndex;
};

struct ElementValueStruct {
    uint32_t paramIndex;
    uint32_t elementIndex;
    float value;
};

struct RangeStruct {
    uint32_t paramIndex;
    float low;
    float high;
};

struct ThumbnailStruct {
    uint32_t width;
    uint32_t height;
    void* pixels; // width * height * 4 bytes
};

struct EventRecordStruct {
    uint32_t paramIndex;
    uint64_t eventFlags;
};

struct EventListStruct {
    uint32_t count; // capacity in, records written out
    EventRecordStruct* events;
};

struct TextRequestStruct {
    uint32_t paramIndex;
    char* buffer;
    uint32_t bufferSize;
};

// The info block (FF_GET_INFO) and the extended-info block (FF_GET_EXTENDED_INFO) that follows
// it directly in the plugin's identity record.
struct FFGLInfoBlock {
    uint32_t apiMajorVersion;
    uint32_t apiMinorVersion;
    char uniqueId[4]; // no terminator
    char name[16];    // NUL-padded; no terminator when 16 characters long
    uint32_t pluginType;
};

struct FFGLExtendedInfoBlock {
    uint32_t pluginMajorVersion;
    uint32_t pluginMinorVersion;
    const char* description;
    const char* about;
    uint32_t extraDataSize;
    void* extraData;
};

struct FFGLIdentityBlocks {
    FFGLInfoBlock info;
    FFGLExtendedInfoBlock extended;
};

using FFLogCallback = void (*)(const char* text);
using FFPlugMainFunction = FFAnswer (*)(uint32_t functionCode, uint64_t input, void* instance);
using FFSetLogCallbackFunction = void (*)(FFLogCallback callback);

static_assert(sizeof(void*) == 8, "FFGL 2 plugins are 64-bit");

static_assert(sizeof(FFGLViewportStruct) == 16);
static_assert(offsetof(FFGLTextureStruct, Handle) == 16 && sizeof(FFGLTextureStruct) == 20);
static_assert(offsetof(ProcessOpenGLStruct, inputTextures) == 8);
static_assert(offsetof(ProcessOpenGLStruct, hostFBO) == 16);
static_assert(offsetof(ParamValueStruct, value) == 8 && sizeof(ParamValueStruct) == 16);
static_assert(offsetof(BeatInfoStruct, barPhase) == 4);
static_assert(offsetof(HostInfoStruct, version) == 8);
static_assert(offsetof(ElementAddressStruct, elementIndex) == 4);
static_assert(offsetof(ElementValueStruct, value) == 8);
static_assert(offsetof(RangeStruct, low) == 4 && offsetof(RangeStruct, high) == 8);
static_assert(offsetof(ThumbnailStruct, pixels) == 8);
static_assert(offsetof(EventRecordStruct, eventFlags) == 8 && sizeof(EventRecordStruct) == 16);
static_assert(offsetof(EventListStruct, events) == 8);
static_assert(offsetof(TextRequestStruct, buffer) == 8);
static_assert(offsetof(TextRequestStruct, bufferSize) == 16);
static_assert(offsetof(FFGLInfoBlock, uniqueId) == 8 && offsetof(FFGLInfoBlock, name) == 12);
static_assert(offsetof(FFGLInfoBlock, pluginType) == 28 && sizeof(FFGLInfoBlock) == 32);
static_assert(offsetof(FFGLExtendedInfoBlock, description) == 8);
static_assert(offsetof(FFGLExtendedInfoBlock, about) == 16);
static_assert(offsetof(FFGLExtendedInfoBlock, extraDataSize) == 24);
static_assert(offsetof(FFGLExtendedInfoBlock, extraData) == 32);
static_assert(offsetof(FFGLIdentityBlocks, extended) == 32 && sizeof(FFGLIdentityBlocks) == 72);
