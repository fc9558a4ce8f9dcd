// ffglhost's command line.
#pragma once

#include "ImageDifference.h"
#include "UsageError.h"

#include <optional>
#include <string>
#include <vector>

namespace ffglhost {

struct HostOptions {
    std::string plugin;
    std::string input;
    std::string output;
    // "NAME=VALUE", in order.
    std::vector<std::string> settings;
    int frames = 3;
    // The picture the output must match, within the tolerance.
    std::optional<std::string> expected;
    headless::ImageTolerance tolerance;
    // -y: an existing output may be replaced.
    bool overwrite = false;
    bool help = false;
};

// arguments without the program name. Throws toolsupport::UsageError.
HostOptions ParseHostOptions(const std::vector<std::string>& arguments);

extern const char* const HostUsage;

} // namespace ffglhost
