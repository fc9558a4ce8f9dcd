// Command lines read with CLI11, with the tools' own one-line messages where CLI11 would speak in
// its own words or quietly take the wrong argument.
#pragma once

#include "NumberText.h"
#include "ToolError.h"
#include "UsageError.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace toolsupport {

// Parses arguments (without the program name) into app. Options that take a value should take it
// as text and convert it themselves, so that their messages say what the value must be; file
// names go to a positional option without a limit and are counted by the caller. Throws
// UsageError for an unknown option, a switch given a value ("--help=yes"), an option
// without its value (also "--plugin=" with nothing after the '='), and anything else CLI11
// refuses.
void ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments);

// "--plugin (-p)", or "--plugin" for an option without a short form.
std::string OptionName(const CLI::Option& option);

// An option whose value is taken as text; given again, the last value counts. The second form
// is empty unless the option is given, for a value converted once parsing is done.
void AddTextOption(CLI::App& app, const char* names, std::string& value);
void AddTextOption(CLI::App& app, const char* names, std::optional<std::string>& value);

// Throws UsageError for the first of options given with an empty value ("--preset=").
void RequireValues(const CLI::App& app, std::initializer_list<const char*> options);

// The whole number text stands for. Throws UsageError ("--crf expects a whole number from 0 to
// 63, got "x"") when it is malformed or outside lowest..highest.
template <typename Number>
Number WholeNumberIn(const std::string& option, const std::string& text, Number lowest,
                     Number highest) {
    const std::optional<Number> value = ParseExact<Number>(text);
    if (!value || *value < lowest || *value > highest)
        throw UsageError(option + " expects a whole number from " + std::to_string(lowest) +
                         " to " + std::to_string(highest) + ", got \"" + text + "\"");
    return *value;
}

// A usage error as ffglrender and ffglplay end on it: the bad command line's exit code and a
// pointer to the help.
ToolError BadCommandLine(const UsageError& error);

// What parse returns; a usage error it throws becomes BadCommandLine's ToolError.
template <typename Parse> auto WithBadCommandLine(const Parse& parse) {
    try {
        return parse();
    } catch (const UsageError& error) {
        throw BadCommandLine(error);
    }
}

} // namespace toolsupport
