// The symbols a shared library offers to the dynamic linker, read from its ELF file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Names of the defined global, weak and GNU unique symbols of the dynamic symbol table, sorted.
// Throws std::runtime_error for a file that is not a 64-bit little-endian ELF object or is cut
// short.
std::vector<std::string> DefinedDynamicSymbols(const std::filesystem::path& path);
