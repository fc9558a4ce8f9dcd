// Well-formed inputs for every kind of host structure, each between guard bytes, as a host would
// pass them to a function code.
#pragma once

#include "FFGLTypes.h"
#include "FunctionCodes.h"
#include "GuardedStructure.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"

#include <array>
#include <cstdint>
#include <string>

namespace ffglcheck {

class HostInputs {
public:
    // parameter: the index the structures name; textParameter: whether it is a text or file
    // parameter. input and target describe the frame a process request asks for.
    HostInputs(uint32_t parameter, bool textParameter, const headless::InputTexture& input,
               const headless::HostFramebuffer& target);

    // The input value for code: a number, or the address of a freshly filled structure.
    uint64_t For(const FunctionCode& code);
    // Whether the plugin kept within the structure the last For handed out.
    bool GuardsIntact();

    uint32_t parameter;
    // The size of the buffer a text request hands out; its guards start right after it.
    uint32_t textBufferSize = 16;

private:
    // A structure handed out again starts with intact guards, so that an earlier call's overrun
    // is not blamed on this one.
    template <typename T> static T* Fresh(GuardedStructure<T>& structure, size_t count = 1) {
        structure = GuardedStructure<T>(count);
        return structure.Data();
    }

    bool textParameter;
    const headless::InputTexture* input;
    const headless::HostFramebuffer* target;
    InputKind last = InputKind::None;

    GuardedStructure<FFGLViewportStruct> viewport;
    GuardedStructure<ParamValueStruct> parameterValue;
    GuardedStructure<ProcessOpenGLStruct> process;
    FFGLTextureStruct texture{};
    FFGLTextureStruct* textures[1] = {&texture};
    GuardedStructure<double> hostTime;
    GuardedStructure<BeatInfoStruct> beat;
    GuardedStructure<HostInfoStruct> hostInfo;
    GuardedStructure<ElementAddressStruct> elementAddress;
    GuardedStructure<ElementValueStruct> elementValue;
    GuardedStructure<RangeStruct> range;
    GuardedStructure<ThumbnailStruct> thumbnail;
    GuardedStructure<uint8_t> thumbnailPixels;
    GuardedStructure<EventListStruct> events;
    GuardedStructure<EventRecordStruct> eventRecords;
    GuardedStructure<TextRequestStruct> textRequest;
    GuardedStructure<char> textBuffer;
    std::string text = "ffglcheck";
};

} // namespace ffglcheck
