// What the image file readers and writers of every platform share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace headless {

// Throws std::runtime_error naming the file and the reason.
[[noreturn]] void FailImageFile(const std::filesystem::path& path, const std::string& reason);

// The whole file; fails naming the file when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);

} // namespace headless
