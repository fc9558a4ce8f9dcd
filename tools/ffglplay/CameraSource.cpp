/*
 * Adapts ffmpeg's v4l2 input to LiveSource and reports a missing device or an ended stream as a
 * bad file.
 */
#include "CameraSource.h"

#include "ToolError.h"

#include <filesystem>

namespace ffglplay {
namespace {

// Called while the decoder member is being initialised, so a missing device is reported before
// ffmpeg is given the name. Answers its own argument, which must outlive the use.
const std::string& ExistingDevice(const std::string& device) {
    std::error_code error;
    if (!std::filesystem::exists(device, error))
        throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                     device + ": no such camera device");
    return device;
}

} // namespace

CameraSource::CameraSource(const std::string& device, toolsupport::WarningSink warn)
    : device(device), decoder("v4l2", ExistingDevice(device), std::move(warn)) {}

headless::Image CameraSource::Next() {
    std::optional<toolsupport::SourceFrame> frame = decoder.Next();
    if (!frame)
        throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                     device + ": the camera stopped sending frames");
    return std::move(frame->picture);
}

} // namespace ffglplay
