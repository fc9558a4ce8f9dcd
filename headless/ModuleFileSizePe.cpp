// The PE form of NeededModuleFileSize: the headers, every section's raw data and the certificate
// table, which lies in the file but outside every section.
#include "ModuleFileSize.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace headless {
std::optional<uint64_t> NeededModuleFileSize(std::istream& file) {
    IMAGE_DOS_HEADER dosHeader;
    if (!ReadAt(file, 0, dosHeader) || dosHeader.e_magic != IMAGE_DOS_SIGNATURE)
        return std::nullopt;
    // The field is signed. Going through uint32_t keeps a negative value from being sign-extended:
    // -1 becomes 4294967295, and the sums below stay far from 64-bit overflow.
    const uint64_t ntOffset = static_cast<uint32_t>(dosHeader.e_lfanew);
    IMAGE_NT_HEADERS64 headers;
    // The headers run past the end, so their own end is the size needed: at offset 128 that is 128
    // + 264 = 392 bytes, more than the file has.
    if (!ReadAt(file, ntOffset, headers))
        return ntOffset + sizeof headers;
    if (headers.Signature != IMAGE_NT_SIGNATURE ||
        headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return std::nullopt;
    // The section table follows the optional header, whose length the file states itself: 128 + 24
    // + 240 = 392.
    const uint64_t sectionTable = ntOffset + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                                  headers.FileHeader.SizeOfOptionalHeader;
    const uint16_t sections = headers.FileHeader.NumberOfSections;
    uint64_t needed =
        std::max<uint64_t>(headers.OptionalHeader.SizeOfHeaders,
                           sectionTable + uint64_t{sections} * sizeof(IMAGE_SECTION_HEADER));
    for (uint16_t index = 0; index < sections; ++index) {
        IMAGE_SECTION_HEADER section;
        // The whole table is already counted in needed.
        if (!ReadAt(file, sectionTable + uint64_t{index} * sizeof section, section))
            break;
        // A section of uninitialised data takes no bytes in the file, so its pointer is not
        // considered.
        if (section.SizeOfRawData != 0)
            needed = std::max<uint64_t>(needed,
                                        uint64_t{section.PointerToRawData} + section.SizeOfRawData);
    }
    if (headers.OptionalHeader.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_SECURITY) {
        // For this one directory entry VirtualAddress is an offset in the file, not an address in
        // memory, so it can be added to the size directly.
        const IMAGE_DATA_DIRECTORY& certificates =
            headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
        if (certificates.Size != 0)
            needed = std::max<uint64_t>(needed,
                                        uint64_t{certificates.VirtualAddress} + certificates.Size);
    }
    return needed;
}

} // namespace headless
