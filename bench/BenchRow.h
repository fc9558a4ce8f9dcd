// One row of the benchmark: a plugin and the parameter settings it runs with.
#pragma once

#include "ParameterSetting.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The labels of the rows the benchmark makes itself.
constexpr std::string_view DefaultsRowLabel = "defaults";
constexpr std::string_view SetRowLabel = "set";
constexpr std::string_view PassthroughRowLabel = "passthrough";
constexpr std::string_view BareEngravingRowLabel = "bare-engraving";

enum class RowKind {
    // The plugin under test, at its defaults or with settings.
    Plugin,
    // A reference plugin every row is compared with.
    Baseline,
};

struct BenchRow {
    std::string label;
    RowKind kind = RowKind::Plugin;
    std::filesystem::path pluginPath;
    // From the plugin's info block.
    std::string pluginName;
    // As the user typed them, "NAME=VALUE".
    std::vector<std::string> assignments;
    // Resolved against the plugin's parameters; sent after every instantiation.
    std::vector<toolsupport::ParameterSetting> settings;
};

} // namespace bench
