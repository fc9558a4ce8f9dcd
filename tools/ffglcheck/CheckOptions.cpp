/*
 * Turns the command line into a CheckOptions in one pass from left to right. Each word is split at
 * its '=' if it has one, matched against the known options and, where a value is due, completed
 * from the word itself or the one after it. Words that are not options gather as plugins and are
 * counted only after the loop. Every mistake leaves as a UsageError, so a caller never sees
 * half-filled options. When repeated, --only and --skip add up, while the other valued options
 * keep the last value.
 */
#include "CheckOptions.h"

#include "NumberText.h"

#include <string_view>

namespace ffglcheck {
namespace {

// Both ends of the range are allowed: with 1 to 10, "10" passes and "11" throws. The message
// quotes the text as it was typed.
template <typename Number>
Number NumberOption(std::string_view option, std::string_view text, Number lowest, Number highest) {
    const std::optional<Number> value = toolsupport::ParseExact<Number>(text);
    if (!value || *value < lowest || *value > highest)
        throw toolsupport::UsageError(std::string(option) + " takes a whole number from " +
                                      std::to_string(lowest) + " to " + std::to_string(highest) +
                                      ", not \"" + std::string(text) + "\"");
    return *value;
}

// Splits "--name=value" into its two halves; value is empty without '='.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view word) {
    const size_t equals = word.find('=');
    // Only long options split, at the first '=': "--json=a=b" gives "--json" and "a=b", while
    // "-l=3" stays whole and ends as an unknown option.
    if (word.rfind("--", 0) != 0 || equals == std::string_view::npos)
        return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

} // namespace

CheckOptions ParseCheckOptions(int argc, const char* const* argv) {
    CheckOptions options;
    std::vector<std::string> plugins;
    for (int i = 1; i < argc; ++i) {
        const auto [option, attached] = SplitOption(argv[i]);
        // Called only by options that take a value, and once each, since a call may use up the
        // next word. The init captures are there because C++17 does not let a lambda capture
        // structured bindings by reference portably.
        const auto value = [&, option = option, attached = attached]() -> std::string_view {
            // "--json=" counts as attached, with an empty value, and leaves the next word alone.
            if (attached)
                return *attached;
            if (i + 1 >= argc)
                throw toolsupport::UsageError(std::string(option) + " needs a value");
            // Advances the loop's own index, so the value is not parsed again as an option or
            // plugin; it may itself begin with '-'.
            return argv[++i];
        };
        if (option == "-h" || option == "--help")
            options.help = true;
        else if (option == "-V" || option == "--version")
            options.version = true;
        else if (option == "--list")
            options.list = true;
        else if (option == "-l" || option == "--level")
            options.level = NumberOption<int>("--level", value(), LowestLevel, HighestLevel);
        else if (option == "--seed")
            options.seed = NumberOption<uint64_t>("--seed", value(), 0, UINT64_MAX);
        else if (option == "--json")
            options.json = std::string(value());
        else if (option == "--only")
            options.only.emplace_back(value());
        else if (option == "--skip")
            options.skip.emplace_back(value());
        else if (option == "--timeout")
            options.timeoutSeconds = NumberOption<uint32_t>("--timeout", value(), 1, 86400);
        else if (option.size() > 1 && option[0] == '-')
            throw toolsupport::UsageError("unknown option " + std::string(option));
        else
            plugins.emplace_back(option);
    }
    // Comes before the plugin count, as these three need no plugin, but after the loop, so a bad
    // option beside --help still throws.
    if (options.help || options.version || options.list)
        return options;
    if (plugins.size() != 1)
        throw toolsupport::UsageError(plugins.empty() ? "name the plugin to check"
                                                      : "name one plugin; got " +
                                                            std::to_string(plugins.size()));
    options.plugin = plugins.front();
    return options;
}

// The level range and the defaults are written out by hand here and must follow the constants and
// CheckOptions when those change.
std::string HelpText() {
    return R"(Usage: ffglcheck [OPTIONS] PLUGIN
       ffglcheck --list

Checks an FFGL 2 effect plugin the way a strict host would use it: loads it with
dlopen, drives it in an OpenGL 4.1 core debug context, watches the host's GL state
around every call and runs each check in a process of its own.

Options:
  -l, --level N     strictness 1..10 (default 5): higher levels run more checks,
                    more values, cycles and frames
      --seed N      the seed of every random choice (default: a fresh one, printed)
      --only NAME   run only this check, whatever its level (repeatable)
      --skip NAME   leave this check out (repeatable)
      --json FILE   also write the report as JSON ("-" for standard output)
      --timeout S   stop a check after S seconds (default 900)
      --list        list the checks with their levels
  -h, --help        this text
  -V, --version     the version

Exit status: 0 every check passed, 1 a check failed, 2 bad command line.
)";
}

} // namespace ffglcheck
