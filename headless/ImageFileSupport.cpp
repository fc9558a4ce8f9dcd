/*
 * Loads a file into memory in one go and reports failures as an exception whose text is the path,
 * a colon and the reason.
 */
#include "ImageFileSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace headless {

void FailImageFile(const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(path.string() + ": " + reason);
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
    // Binary, so that Windows does not translate line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        FailImageFile(path, "cannot open the file");
    // An empty file gives an empty vector, not a failure.
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (file.bad())
        FailImageFile(path, "cannot read the file");
    return bytes;
}

} // namespace headless
