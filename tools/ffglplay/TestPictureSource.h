// The built-in test picture (hue across, brightness up, alpha falling towards the corners),
// drifting sideways so that effects which react to motion have some.
#pragma once

#include "LiveSource.h"

namespace ffglplay {

class TestPictureSource : public LiveSource {
public:
    TestPictureSource();

    std::string Name() const override { return "test picture"; }
    double FramesPerSecond() const override { return 30.0; }
    headless::Image Next() override;
    double Position() const override { return static_cast<double>(given) / 30.0; }

private:
    headless::Image pattern;
    uint64_t given = 0;
};

} // namespace ffglplay
