// The ELF form of NeededModuleFileSize: the program and section header tables and every
// loadable segment's bytes in the file.
#include "ModuleFileSize.h"

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace headless {
std::optional<uint64_t> NeededModuleFileSize(std::istream& file) {
    Elf64_Ehdr header;
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    uint64_t needed = header.e_ehsize;
    needed = std::max(needed, header.e_phoff + uint64_t{header.e_phnum} * header.e_phentsize);
    if (header.e_shoff != 0)
        needed = std::max(needed, header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize);
    if (header.e_phentsize < sizeof(Elf64_Phdr))
        return needed;
    for (uint16_t index = 0; index < header.e_phnum; ++index) {
        Elf64_Phdr segment;
        // A table beyond the end is already counted above.
        if (!ReadAt(file, header.e_phoff + uint64_t{index} * header.e_phentsize, segment))
            break;
        if (segment.p_type == PT_LOAD)
            needed = std::max(needed, segment.p_offset + segment.p_filesz);
    }
    return needed;
}

} // namespace headless
