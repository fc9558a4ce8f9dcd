// One picture file, shown as every frame.
#pragma once

#include "LiveSource.h"

#include <filesystem>

namespace ffglplay {

class StillSource : public LiveSource {
public:
    // Throws toolsupport::ToolError (bad file) when the picture cannot be read.
    StillSource(const std::filesystem::path& path, const toolsupport::WarningSink& warn);

    std::string Name() const override { return name; }
    double FramesPerSecond() const override { return 30.0; }
    headless::Image Next() override { return picture; }
    double Position() const override { return 0.0; }
    bool IsStill() const override { return true; }

private:
    std::string name;
    headless::Image picture;
};

} // namespace ffglplay
