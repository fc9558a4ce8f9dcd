#include "BenchOptions.h"

#include "BenchRow.h"
#include "DefaultPlugin.h"
#include "NumberText.h"

#include <cmath>
#include <functional>
#include <map>

namespace bench {
namespace {

constexpr const char* DefaultSizes = "640x360,1280x720,1920x1080,3840x2160";
constexpr const char* QuickSizes = "64x36";
constexpr int QuickFrames = 5;
constexpr int QuickWarmupFrames = 1;
constexpr int QuickPassTimeFrames = 30;

int ParseCount(const std::string& option, const std::string& text, int smallest) {
    const std::optional<int> value = toolsupport::ParseExact<int>(text);
    if (!value || *value < smallest)
        throw UsageError(option + " takes a whole number of at least " + std::to_string(smallest) +
                         ", not \"" + text + "\"");
    return *value;
}

double ParseSeconds(const std::string& option, const std::string& text) {
    const std::optional<double> value = toolsupport::ParseExact<double>(text);
    if (!value || !std::isfinite(*value) || *value <= 0.0)
        throw UsageError(option + " takes a positive number of seconds, not \"" + text + "\"");
    return *value;
}

std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

// Options given explicitly win over what --quick presets, wherever they stand.
struct GivenOptions {
    std::optional<std::string> sizes;
    std::optional<int> frames;
    std::optional<int> warmupFrames;
    std::optional<int> passTimeFrames;
};

} // namespace

bool IsReservedRowLabel(std::string_view label) {
    return label == DefaultsRowLabel || label == SetRowLabel || label == PassthroughRowLabel ||
           label == BareEngravingRowLabel;
}

CaseSpec ParseCaseSpec(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        throw UsageError("--case \"" + std::string(text) +
                         "\": expected LABEL:NAME=VALUE[,NAME=VALUE...]");
    CaseSpec spec;
    spec.label = std::string(text.substr(0, colon));
    if (IsReservedRowLabel(spec.label))
        throw UsageError("--case: the label \"" + spec.label + "\" is taken by a built-in row");
    const std::string_view settings = text.substr(colon + 1);
    if (settings.empty())
        throw UsageError("--case \"" + std::string(text) + "\" has no settings");
    spec.assignments = SplitAtCommas(settings);
    return spec;
}

BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments) {
    BenchOptions options;
    options.plugin = toolsupport::DefaultPluginPath();
    options.baselineDirectory = KORVO_BENCH_PLUGIN_DIR;
    GivenOptions given;

    using Handler = std::function<void(const std::string& option, const std::string& value)>;
    const std::map<std::string, Handler> withValue = {
        {"--plugin",
         [&](auto&, auto& value) {
             options.plugin = value;
         }},
        {"--baselines",
         [&](auto&, auto& value) {
             options.baselineDirectory = value;
         }},
        {"--sizes",
         [&](auto&, auto& value) {
             given.sizes = value;
         }},
        {"--seconds",
         [&](auto& option, auto& value) {
             options.secondsPerSize = ParseSeconds(option, value);
         }},
        {"--min-frames",
         [&](auto& option, auto& value) {
             options.minFrames = ParseCount(option, value, 1);
         }},
        {"--frames",
         [&](auto& option, auto& value) {
             given.frames = ParseCount(option, value, 1);
         }},
        {"--warmup",
         [&](auto& option, auto& value) {
             given.warmupFrames = ParseCount(option, value, 0);
         }},
        {"--batch",
         [&](auto& option, auto& value) {
             options.batch = ParseCount(option, value, 1);
         }},
        {"--set",
         [&](auto&, auto& value) {
             options.setAssignments.push_back(value);
         }},
        {"--case",
         [&](auto&, auto& value) {
             CaseSpec spec = ParseCaseSpec(value);
             for (const CaseSpec& earlier : options.cases)
                 if (earlier.label == spec.label)
                     throw UsageError("--case: the label \"" + spec.label + "\" is used twice");
             options.cases.push_back(std::move(spec));
         }},
        {"--input",
         [&](auto&, auto& value) {
             options.input = value;
         }},
        {"--json",
         [&](auto&, auto& value) {
             options.jsonPath = value;
         }},
        {"--pass-frames",
         [&](auto& option, auto& value) {
             given.passTimeFrames = ParseCount(option, value, 1);
         }},
    };
    const std::map<std::string, std::function<void()>> switches = {
        {"--quick",
         [&] {
             options.quick = true;
         }},
        {"--no-pass-times",
         [&] {
             options.passTimes = false;
         }},
        {"--collect-pass-times",
         [&] {
             options.collectPassTimes = true;
         }},
        {"--help",
         [&] {
             options.help = true;
         }},
        {"-h",
         [&] {
             options.help = true;
         }},
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        // The renderer's short form of --set.
        std::string option = arguments[i] == "-s" ? "--set" : arguments[i];
        std::optional<std::string> value;
        const size_t equals = option.find('=');
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (const auto handler = switches.find(option); handler != switches.end()) {
            if (value)
                throw UsageError(option + " takes no value");
            handler->second();
            continue;
        }
        const auto handler = withValue.find(option);
        if (handler == withValue.end())
            throw UsageError("unknown option \"" + arguments[i] + "\" (see --help)");
        if (!value) {
            if (i + 1 == arguments.size())
                throw UsageError(option + " needs a value");
            value = arguments[++i];
        }
        handler->second(option, *value);
    }

    try {
        options.sizes =
            ParseFrameSizes(given.sizes.value_or(options.quick ? QuickSizes : DefaultSizes));
    } catch (const std::invalid_argument& error) {
        throw UsageError(std::string("--sizes: ") + error.what());
    }
    options.frames = given.frames;
    if (!options.frames && options.quick)
        options.frames = QuickFrames;
    options.warmupFrames =
        given.warmupFrames.value_or(options.quick ? QuickWarmupFrames : options.warmupFrames);
    options.passTimeFrames =
        given.passTimeFrames.value_or(options.quick ? QuickPassTimeFrames : options.passTimeFrames);
    return options;
}

std::string UsageText() {
    return R"(usage: ffglbench [options]

Measures the frame time of an FFGL plugin in the headless host, next to two baselines (a
passthrough effect and a bare one-pass engraving), at several frame sizes.

  --plugin PATH           plugin under test (default: the Korvoi Vura plugin of this build)
  --sizes WxH[,WxH...]    frame sizes (default 640x360,1280x720,1920x1080,3840x2160)
  --seconds S             measuring time per size (default 4); rounds go on until it is spent
  --min-frames N          ... and every row has at least N frames (default 10)
  --frames N              exactly N measured frames per row and size instead of a time budget
  --warmup N              unmeasured frames per row and size after the first one (default 3)
  --batch N               frames per row in each interleaved round (default 1)
  -s, --set NAME=VALUE    adds the row "set": the plugin with these settings (repeatable; all
                          --set options make one row, the last one for a name wins), as
                          ffglrender takes them: NAME is a parameter name or display name,
                          VALUE a number, on/off or an option label
  --case LABEL:NAME=VALUE[,NAME=VALUE...]
                          adds a row LABEL with these settings (repeatable)
  --input FILE            PNG or JPEG input, resized to each frame size (default: a generated
                          test pattern with colour gradients and alpha)
  --json PATH             also writes the figures as JSON to PATH; "-" writes JSON to standard
                          output and moves the table to standard error
  --no-pass-times         skips collecting the plugin's own per-stage GPU times
  --pass-frames N         frames per row and size while collecting them (default 60; the
                          plugin reports the mean of every 30)
  --quick                 smoke run: 64x36, 5 frames, 1 warm-up frame (explicit options win)
  -h, --help              this text
)";
}

} // namespace bench
