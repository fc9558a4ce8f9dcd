/*
 * Reads a command line in two passes around CLI11 and reports each refusal found there as a
 * UsageError. CheckOptionValues first goes over the raw arguments, using the options already
 * declared on the app, and stops at a missing or unwanted value. CLI11 then parses, and what it
 * could not place is searched for unknown options. RequireValues looks at the parsed results, so
 * it has to run after ParseCommandLine.
 */
#include "CommandLineParsing.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace toolsupport {
namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw UsageError(message);
}

bool IsSwitch(const CLI::Option& option) {
    // CLI11 gives a flag an expected value count of zero, while an option with a value expects at
    // least one.
    return option.get_expected_max() == 0;
}

// CLI11 takes "--name=" as "--name" and then the next argument as its value, and reports
// switches with values and missing values in its own words: both are caught before it parses.
void CheckOptionValues(CLI::App& app, const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Everything after "--" is a plain argument, even when it begins with a dash.
        if (argument == "--")
            return;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        const size_t equals = argument.find('=');
        const bool isLong = argument.rfind("--", 0) == 0;
        if (!isLong && argument.size() > 2)
            continue; // short options run together or with their value attached
        // For "--crf=20" the name looked up is "--crf"; without a '=', substr gets npos and keeps
        // the whole argument.
        const std::string name = isLong ? argument.substr(0, equals) : argument;
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr)
            continue;
        if (IsSwitch(*option)) {
            if (isLong && equals != std::string::npos)
                Fail("option " + OptionName(*option) + " takes no value");
            continue;
        }
        const bool valueAttached = isLong && equals != std::string::npos;
        // "--crf=" has its '=' at 5 and a size of 6, so nothing follows it. Without an attached
        // value, only an option that is the very last argument is caught here.
        if (valueAttached ? equals + 1 == argument.size() : i + 1 == arguments.size())
            Fail("option " + OptionName(*option) + " needs a value");
    }
}

} // namespace

std::string OptionName(const CLI::Option& option) {
    const std::vector<std::string>& longNames = option.get_lnames();
    const std::vector<std::string>& shortNames = option.get_snames();
    if (longNames.empty())
        return shortNames.empty() ? option.get_name() : "-" + shortNames.front();
    std::string name = "--" + longNames.front();
    if (!shortNames.empty())
        name += " (-" + shortNames.front() + ")";
    return name;
}

void AddTextOption(CLI::App& app, const char* names, std::string& value) {
    app.add_option(names, value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void AddTextOption(CLI::App& app, const char* names, std::optional<std::string>& value) {
    // The callback writes through a reference during parsing, so value must outlive the app's
    // parse.
    app.add_option_function<std::string>(names, [&value](const std::string& text) { value = text; })
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void RequireValues(const CLI::App& app, std::initializer_list<const char*> options) {
    // The count test keeps an option that was left out from being refused as empty. An empty
    // argument of its own, as in --preset "", passes CheckOptionValues and is caught here.
    for (const char* option : options)
        if (app.count(option) > 0 && app[option]->as<std::string>().empty())
            Fail(std::string("option ") + option + " needs a value");
}

ToolError BadCommandLine(const UsageError& error) {
    return ToolError(ExitCode::BadCommandLine,
                     std::string(error.what()) + " (--help shows the usage)");
}

void ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments) {
    CheckOptionValues(app, arguments);
    // With extras allowed, CLI11 collects unknown arguments in remaining() instead of throwing,
    // which lets the loop below word the message.
    app.allow_extras(true);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        Fail(error.what());
    }
    for (const std::string& extra : app.remaining()) {
        // CLI11 leaves the "--" that ends the options among the unused arguments.
        if (extra == "--")
            break;
        // A lone "-" is let through, and "--colour=red" is reported as "--colour".
        if (extra.size() > 1 && extra[0] == '-')
            Fail("unknown option " + extra.substr(0, extra.find('=')));
    }
}

} // namespace toolsupport
