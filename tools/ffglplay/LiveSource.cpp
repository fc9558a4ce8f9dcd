/*
 * Turns the player's input string into an open source. The built-in names are tested before the
 * file system is consulted, so a file called "test" or "camera" is not reached by that bare name.
 * The remaining strings go through SelectInput, and its kind picks the class.
 */
#include "LiveSource.h"

#include "CameraSource.h"
#include "InputSelection.h"
#include "LoopingVideoSource.h"
#include "StillSource.h"
#include "TestPictureSource.h"
#include "ToolError.h"

namespace ffglplay {

std::unique_ptr<LiveSource> OpenLiveSource(const std::string& input,
                                           const toolsupport::WarningSink& warn) {
    if (input.empty() || input == "test")
        return std::make_unique<TestPictureSource>();
    const std::string cameraPrefix = "camera:";
    if (input == "camera")
        return std::make_unique<CameraSource>("/dev/video0", warn);
    // The text after the seven characters of the prefix is the device, so "camera:/dev/video2"
    // opens /dev/video2.
    if (input.compare(0, cameraPrefix.size(), cameraPrefix) == 0)
        return std::make_unique<CameraSource>(input.substr(cameraPrefix.size()), warn);
    const toolsupport::InputSelection selection = toolsupport::SelectInput(input);
    switch (selection.kind) {
    case toolsupport::InputSelection::Kind::Picture:
        return std::make_unique<StillSource>(selection.path, warn);
    case toolsupport::InputSelection::Kind::Video:
        return std::make_unique<LoopingVideoSource>(selection.path, warn);
    case toolsupport::InputSelection::Kind::Sequence:
        break;
    }
    throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                 input + ": the player plays one video or picture, not a sequence");
}

} // namespace ffglplay
