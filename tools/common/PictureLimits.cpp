/*
 * Judges a picture by its stated size alone, before memory is spent on its pixels.
 * CheckPictureFits compares the sides with the GL limit and then the pixel bytes with the
 * available memory, and throws ToolError for the first that is exceeded.
 */
#include "PictureLimits.h"

#include "TextureLimit.h"
#include "ToolError.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace toolsupport {
namespace {

// What the kernel expects it could hand out without swapping; all of memory where it does not
// say.
uint64_t AvailableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        uint64_t kibibytes = 0;
        if (key == "MemAvailable:" && meminfo >> kibibytes)
            return kibibytes * 1024;
        // Skips the rest of the line, so the next word read is again a key.
        meminfo.ignore(256, '\n');
    }
    // Also reached when the file cannot be opened, since the loop then never runs.
    return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) *
           static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string Gigabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

} // namespace

void CheckPictureFits(const std::filesystem::path& path, const headless::ImageSize& size) {
    const std::string stated =
        path.string() + " is " + std::to_string(size.width) + "x" + std::to_string(size.height);
    // Without a known limit this test is skipped and only memory decides.
    if (const std::optional<uint32_t> largest = headless::LargestTextureSide();
        largest && (size.width > *largest || size.height > *largest))
        throw ToolError(ExitCode::BadFile,
                        stated + ", larger than the GL driver's largest texture (" +
                            std::to_string(*largest) + " a side, GL_MAX_TEXTURE_SIZE)");
    // Four bytes a pixel.
    const uint64_t needed = uint64_t{size.width} * size.height * 4;
    // The product is computed in 64 bits: 40000x40000 needs 6,400,000,000 bytes, shown as "6.4
    // GB", which 32 bits could not hold.
    if (const uint64_t available = AvailableMemoryBytes(); needed > available)
        throw ToolError(ExitCode::BadFile, stated + ": its pixels need " + Gigabytes(needed) +
                                               ", more than the " + Gigabytes(available) +
                                               " of memory free");
}

} // namespace toolsupport
