// Command lines read with CLI11, with the tools' own one-line messages where CLI11 would speak in
// its own words or quietly take the wrong argument.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace toolsupport {

// The command line is wrong; the message is one line, fit to print after the tool's name.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses arguments (without the program name) into app. Options that take a value should take it
// as text and convert it themselves, so that their messages say what the value must be; file
// names go to a positional option without a limit and are counted by the caller. Throws
// CommandLineError for an unknown option, a switch given a value ("--help=yes"), an option
// without its value (also "--plugin=" with nothing after the '='), and anything else CLI11
// refuses.
void ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments);

// "--plugin (-p)", or "--plugin" for an option without a short form.
std::string OptionName(const CLI::Option& option);

} // namespace toolsupport
