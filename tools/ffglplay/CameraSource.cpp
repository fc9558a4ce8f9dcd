/*
 * Checks that the device exists, then hands out the decoder's pictures one by one, treating the
 * end of the stream as an error because a camera has no last frame.
 */
#include "CameraSource.h"

#include "ToolError.h"

#include <filesystem>

namespace ffglplay {
namespace {

const std::string& ExistingDevice(const std::string& device) {
    std::error_code error;
    // With an error code, exists answers false instead of throwing when the lookup itself fails,
    // so that case gets the same message.
    if (!std::filesystem::exists(device, error))
        throw ffglrender::ToolError(ffglrender::ExitCode::BadFile,
                                    device + ": no such camera device");
    return device;
}

} // namespace

// ExistingDevice runs while the decoder's arguments are evaluated, so a missing device throws
// before the decoder is constructed.
CameraSource::CameraSource(const std::string& device, ffglrender::WarningSink warn)
    : device(device), decoder("v4l2", ExistingDevice(device), std::move(warn)) {}

headless::Image CameraSource::Next() {
    std::optional<ffglrender::SourceFrame> frame = decoder.Next();
    if (!frame)
        throw ffglrender::ToolError(ffglrender::ExitCode::BadFile,
                                    device + ": the camera stopped sending frames");
    return std::move(frame->picture);
}

} // namespace ffglplay
