#include "ModuleFileSize.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace headless {

void RefuseCutShortModule(const std::string& path) {
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    // Anything else (a folder, a FIFO that would block the read) is the loader's to refuse.
    if (!std::filesystem::is_regular_file(file, error))
        return;
    const uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    if (error || !stream)
        return;
    const std::optional<uint64_t> needed = NeededModuleFileSize(stream);
    if (needed && *needed > size)
        throw std::runtime_error(path + " is cut short: the file holds " + std::to_string(size) +
                                 " bytes, its headers need " + std::to_string(*needed));
}

} // namespace headless
