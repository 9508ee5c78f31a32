#include "platform/win32/ElfVersionRecord.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

// The headers are copied as they lie in the file; only little-endian files
// are taken, so the fields need no swapping on the machines we build for.
static_assert(std::endian::native == std::endian::little);

// Whether `count` bytes from `offset` lie inside the file, without
// overflowing.
bool FitsInFile(uint64_t offset, uint64_t count, uint64_t fileSize) {
    return offset <= fileSize && count <= fileSize - offset;
}

bool ReadInFile(const ReadFileBytes& read, uint64_t fileSize, uint64_t offset, void* into, size_t count) {
    return FitsInFile(offset, count, fileSize) && read(offset, into, count);
}

bool IsLittleEndianElf64(const Elf64_Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_ident[EI_VERSION] == EV_CURRENT;
}

// Whether the section's name, looked up in the section-name table, is the
// record's. Only the name's bytes and its terminating zero are read.
bool HasRecordName(const Elf64_Shdr& section, const Elf64_Shdr& names, uint64_t fileSize,
                   const ReadFileBytes& read) {
    constexpr char NAME[] = VERSION_RECORD_SECTION;
    if (names.sh_type == SHT_NOBITS || !FitsInFile(names.sh_offset, names.sh_size, fileSize) ||
        !FitsInFile(section.sh_name, sizeof(NAME), names.sh_size))
        return false;
    char name[sizeof(NAME)];
    return read(names.sh_offset + section.sh_name, name, sizeof(name)) &&
           std::memcmp(name, NAME, sizeof(NAME)) == 0;
}

}  // namespace

bool ReadElfVersionRecord(uint64_t fileSize, const ReadFileBytes& read, VS_FIXEDFILEINFO* record) {
    Elf64_Ehdr header;
    if (!ReadInFile(read, fileSize, 0, &header, sizeof(header)) || !IsLittleEndianElf64(header))
        return false;
    // A count of 0 with the real count elsewhere (extended numbering) is
    // left out: it serves only files of 65280 sections and more, never ours.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadInFile(read, fileSize, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return false;

    const Elf64_Shdr& names = sections[header.e_shstrndx];
    for (const Elf64_Shdr& section : sections) {
        if (!HasRecordName(section, names, fileSize, read))
            continue;
        VS_FIXEDFILEINFO found;
        if (section.sh_type == SHT_NOBITS || section.sh_size != sizeof(found) ||
            !ReadInFile(read, fileSize, section.sh_offset, &found, sizeof(found)) ||
            found.dwSignature != VS_FFI_SIGNATURE || found.dwStrucVersion != VS_FFI_STRUCVERSION)
            return false;
        *record = found;
        return true;
    }
    return false;
}
