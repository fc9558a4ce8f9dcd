/*
 * Prints the plugin's identity as labelled lines, then its parameters as an aligned text table.
 * All rows are built as strings before the first is printed, because a column's width is known
 * only once every cell in it has been measured.
 */
#include "ParameterListing.h"

#include "NumberText.h"
#include "ParameterJson.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

namespace ffglrender {
namespace {

using toolsupport::ParameterInfo;

// The header row and RowOf must both fill this many cells in the same order. Too few would leave
// empty cells at the end without a compile error.
constexpr size_t columnCount = 7;
using Row = std::array<std::string, columnCount>;

Row RowOf(const ParameterInfo& parameter) {
    std::string options;
    // The separator goes in front of a label once there is text before it, so labels A and B give
    // "A | B" and a parameter without options gives an empty cell.
    for (const toolsupport::ParameterOption& option : parameter.options)
        options += (options.empty() ? "" : " | ") + option.label;
    return {std::to_string(parameter.index),
            parameter.name,
            parameter.displayName.empty() ? "-" : parameter.displayName,
            toolsupport::ParameterTypeName(parameter.type),
            toolsupport::HasRange(parameter.type)
                ? toolsupport::FormatNumber(parameter.low) + " .. " +
                      toolsupport::FormatNumber(parameter.high)
                : "-",
            toolsupport::DescribeDefault(parameter),
            options};
}

} // namespace

void WriteParameterListing(std::ostream& out, const toolsupport::PluginInfo& info,
                           const std::string& pluginPath,
                           const toolsupport::ParameterCatalogue& catalogue) {
    out << "Name:         " << info.name << '\n'
        << "Identifier:   " << info.identifier << '\n'
        << "Type:         " << toolsupport::PluginTypeName(info.pluginType) << '\n'
        << "API version:  " << info.apiMajorVersion << '.' << info.apiMinorVersion << '\n'
        << "Version:      " << info.pluginMajorVersion << '.' << info.pluginMinorVersion << '\n';
    if (!info.description.empty())
        out << "Description:  " << info.description << '\n';
    if (!info.about.empty())
        out << "About:        " << info.about << '\n';
    out << "File:         " << pluginPath << '\n' << "Parameters:   " << catalogue.Size() << "\n\n";

    // The header is an ordinary first row, so its words count towards the widths and it is padded
    // like the others.
    std::vector<Row> rows{{"Index", "Name", "Display name", "Type", "Range", "Default", "Options"}};
    for (const ParameterInfo& parameter : catalogue.Parameters())
        rows.push_back(RowOf(parameter));
    std::array<size_t, columnCount> widths{};
    for (const Row& row : rows)
        for (size_t column = 0; column < columnCount; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const Row& row : rows) {
        std::string line;
        for (size_t column = 0; column < columnCount; ++column) {
            // The subtractions below cannot wrap around, since each width is the largest size
            // among these same rows. "Index" makes the first column at least 5 wide, so index 3 is
            // printed after four spaces.
            const std::string& cell = row[column];
            // The index is right-aligned; the last column needs no padding.
            if (column == 0)
                line += std::string(widths[0] - cell.size(), ' ') + cell;
            else if (column + 1 == columnCount)
                line += cell;
            else
                line += cell + std::string(widths[column] - cell.size(), ' ');
            if (column + 1 < columnCount)
                line += "  ";
        }
        // A row without options would otherwise end in the padding and separator of the column
        // before it.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
}

} // namespace ffglrender
