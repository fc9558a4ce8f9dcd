// ffglhost's command line.
#pragma once

#include "ImageDifference.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ffglhost {

// A mistake on the command line; the message is one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    bool help = false;
};

// arguments without the program name. Throws UsageError.
HostOptions ParseHostOptions(const std::vector<std::string>& arguments);

extern const char* const HostUsage;

} // namespace ffglhost
