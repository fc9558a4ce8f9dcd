/*
 * Loads an ELF file into memory and follows its offsets from file header to section headers,
 * dynamic symbols and their strings, collecting the names of exported symbols. ElfFile owns the
 * bytes and checks the bounds of each read; DefinedDynamicSymbols does the walk. A failed check
 * throws, so the caller never gets a partial list.
 */
#include "ElfDynamicSymbols.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

class ElfFile {
public:
    // The parameter hides the member in this body, but Fail reads the member, which is set before
    // the body runs.
    explicit ElfFile(const std::filesystem::path& path) : path(path.string()) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            Fail("cannot open");
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // A copy of the structure at offset, after checking it lies inside the file.
    template <typename T> T At(uint64_t offset) const {
        // Testing the offset first keeps the subtraction from wrapping. In a 100-byte file, a
        // 64-byte structure at offset 40 has 60 bytes left and is refused.
        if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
            Fail("cut short");
        T value;
        // Copied because the offset may not be aligned for T.
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }

    // The search for the terminator stops at end, so a name cannot run on into whatever follows
    // the string table.
    std::string TextAt(uint64_t offset, uint64_t end) const {
        if (end > bytes.size() || offset >= end)
            Fail("string outside its table");
        const char* start = bytes.data() + offset;
        const auto* terminator = static_cast<const char*>(std::memchr(start, '\0', end - offset));
        if (terminator == nullptr)
            Fail("unterminated string");
        return std::string(start, terminator);
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error(path + ": " + reason);
    }

private:
    std::string path;
    std::vector<char> bytes;
};

} // namespace

std::vector<std::string> DefinedDynamicSymbols(const std::filesystem::path& path) {
    const ElfFile elf(path);
    const auto header = elf.At<Elf64_Ehdr>(0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        elf.Fail("not a 64-bit little-endian ELF file");
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        elf.Fail("unexpected section header size");

    std::vector<std::string> names;
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        const auto section = elf.At<Elf64_Shdr>(header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr));
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // sh_link is the section index of the string table that holds these symbols' names.
        if (section.sh_link >= header.e_shnum)
            elf.Fail("dynamic symbols name no string table");
        const auto strings =
            elf.At<Elf64_Shdr>(header.e_shoff + uint64_t{section.sh_link} * sizeof(Elf64_Shdr));
        const uint64_t stringsEnd = strings.sh_offset + strings.sh_size;
        // Only whole 24-byte symbols are read: a size of 50 gives offsets 0 and 24.
        for (uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size;
             offset += sizeof(Elf64_Sym)) {
            const auto symbol = elf.At<Elf64_Sym>(section.sh_offset + offset);
            const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
            // GNU unique symbols are globals the loader merges across libraries: exports too.
            const bool visible =
                binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
            // Undefined symbols are imports from other libraries, not exports.
            if (symbol.st_shndx == SHN_UNDEF || !visible)
                continue;
            names.push_back(elf.TextAt(strings.sh_offset + symbol.st_name, stringsEnd));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
