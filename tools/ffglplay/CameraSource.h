// A V4L2 camera read through ffmpeg, as long as it sends frames.
#pragma once

#include "LiveSource.h"
#include "VideoSource.h"

namespace ffglplay {

class CameraSource : public LiveSource {
public:
    // Throws toolsupport::ToolError (bad file) when there is no such device.
    CameraSource(const std::string& device, toolsupport::WarningSink warn);

    std::string Name() const override { return device; }
    // The rate is the camera's; frames are taken as they come.
    double FramesPerSecond() const override { return 30.0; }
    headless::Image Next() override;
    double Position() const override { return 0.0; }
    void Interrupt() override { decoder.Interrupt(); }

private:
    std::string device;
    toolsupport::VideoSource decoder;
};

} // namespace ffglplay
