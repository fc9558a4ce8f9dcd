// What --list-params prints: the plugin's identity, then its parameters as a table.
#pragma once

#include "ParameterCatalogue.h"
#include "PluginInfo.h"

#include <iosfwd>
#include <string>

namespace ffglrender {

// Identity lines ("Name:", "Identifier:", "Type:", "API version:", "Version:", "File:",
// "Parameters:"), a blank line, then one header line and one row per parameter with the columns
// Index, Name, Display name, Type, Range, Default and Options. Columns are separated by two or
// more spaces; the range reads "30 .. 400" ("-" where the type has none) and option labels are
// joined by " | ".
void WriteParameterListing(std::ostream& out, const toolsupport::PluginInfo& info,
                           const std::string& pluginPath,
                           const toolsupport::ParameterCatalogue& catalogue);

} // namespace ffglrender
