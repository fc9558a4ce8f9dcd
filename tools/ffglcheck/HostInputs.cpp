/*
 * Builds the argument for a plugin function code and tells afterwards whether the bytes around it
 * were overwritten. For chooses by the code's input kind, replaces the matching member with a
 * fresh structure, fills it and returns its address, or returns a plain number. It also notes the
 * kind in last, which GuardsIntact uses to pick what to inspect. The order is therefore For, the
 * plugin call, then GuardsIntact, before the next For. The addresses point into storage this
 * object owns, so it must outlive the call, and a second request for the same kind frees the
 * earlier structure.
 */
#include "HostInputs.h"

#include "CallEncoding.h"

namespace ffglcheck {

// Only the addresses of input and target are kept, so both must outlive this object.
HostInputs::HostInputs(uint32_t parameter, bool textParameter, const headless::InputTexture& input,
                       const headless::HostFramebuffer& target)
    : parameter(parameter), textParameter(textParameter), input(&input), target(&target) {}

uint64_t HostInputs::For(const FunctionCode& code) {
    using headless::InputFromPointer;
    last = code.input;
    switch (code.input) {
    case InputKind::None:
        return 0;
    case InputKind::Number:
        // For these three codes the number is not a parameter index, so each gets a fitting
        // constant; the other number codes get the index.
        switch (code.code) {
        case FF_GET_PLUGIN_CAPS:
            return FF_CAP_MAXIMUM_INPUT_FRAMES;
        case FF_SET_SAMPLERATE:
            return 44100;
        case FF_ENABLE_PLUGIN_CAP:
            return FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION;
        default:
            return parameter;
        }
    case InputKind::Viewport:
        *Fresh(viewport) = target->Viewport();
        return InputFromPointer(viewport.Data());
    case InputKind::ParameterValue:
        // Fresh replaces the whole structure, so it has to run before the value is written. The
        // text pointer refers to the member text and stays valid as long as that string is
        // unchanged.
        Fresh(parameterValue)->index = parameter;
        if (textParameter)
            parameterValue->value.text = text.c_str();
        else
            parameterValue->value.floatValue = 0.5f;
        return InputFromPointer(parameterValue.Data());
    case InputKind::ProcessRequest:
        // The entry in textures points at this member, so the new description reaches the plugin
        // through process->inputTextures.
        texture = input->Description();
        Fresh(process)->numInputTextures = 1;
        process->inputTextures = textures;
        process->hostFBO = target->Name();
        return InputFromPointer(process.Data());
    case InputKind::HostTime:
        *Fresh(hostTime) = 1.5;
        return InputFromPointer(hostTime.Data());
    case InputKind::BeatInfo:
        *Fresh(beat) = BeatInfoStruct{120.0f, 0.25f};
        return InputFromPointer(beat.Data());
    case InputKind::HostInfo:
        *Fresh(hostInfo) = HostInfoStruct{"ffglcheck", "1.0"};
        return InputFromPointer(hostInfo.Data());
    case InputKind::ElementAddress:
        *Fresh(elementAddress) = ElementAddressStruct{parameter, 0};
        return InputFromPointer(elementAddress.Data());
    case InputKind::ElementValue:
        *Fresh(elementValue) = ElementValueStruct{parameter, 0, 0.0f};
        return InputFromPointer(elementValue.Data());
    case InputKind::Range:
        *Fresh(range) = RangeStruct{parameter, 0.0f, 0.0f};
        return InputFromPointer(range.Data());
    // The pixels are a guarded block of their own, 64 * 64 * 4 = 16384 bytes, so an overrun of the
    // image is caught separately from one of the structure.
    case InputKind::Thumbnail:
        *Fresh(thumbnail) = ThumbnailStruct{64, 64, Fresh(thumbnailPixels, 64 * 64 * 4)};
        return InputFromPointer(thumbnail.Data());
    case InputKind::EventList:
        *Fresh(events) = EventListStruct{4, Fresh(eventRecords, 4)};
        return InputFromPointer(events.Data());
    // The buffer and the size told to the plugin come from the same field, so the guard begins
    // exactly where the announced size ends.
    case InputKind::TextRequest:
        *Fresh(textRequest) =
            TextRequestStruct{parameter, Fresh(textBuffer, textBufferSize), textBufferSize};
        return InputFromPointer(textRequest.Data());
    }
    return 0;
}

// Before the first For, last is None and the answer is true. Kinds that hand out a second block
// need both guards intact.
bool HostInputs::GuardsIntact() {
    switch (last) {
    case InputKind::None:
    case InputKind::Number:
        return true;
    case InputKind::Viewport:
        return viewport.GuardsIntact();
    case InputKind::ParameterValue:
        return parameterValue.GuardsIntact();
    case InputKind::ProcessRequest:
        return process.GuardsIntact();
    case InputKind::HostTime:
        return hostTime.GuardsIntact();
    case InputKind::BeatInfo:
        return beat.GuardsIntact();
    case InputKind::HostInfo:
        return hostInfo.GuardsIntact();
    case InputKind::ElementAddress:
        return elementAddress.GuardsIntact();
    case InputKind::ElementValue:
        return elementValue.GuardsIntact();
    case InputKind::Range:
        return range.GuardsIntact();
    case InputKind::Thumbnail:
        return thumbnail.GuardsIntact() && thumbnailPixels.GuardsIntact();
    case InputKind::EventList:
        return events.GuardsIntact() && eventRecords.GuardsIntact();
    case InputKind::TextRequest:
        return textRequest.GuardsIntact() && textBuffer.GuardsIntact();
    }
    return true;
}

} // namespace ffglcheck
