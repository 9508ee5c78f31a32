// Writes the starting corpus of the version record fuzz target into the
// folder given as the only argument: small ELF64 files of three sections (an
// empty one, the section names, one more), whose last section is the version
// record in one seed and a section of another name in the other.

#include <elf.h>

#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/win32/ElfVersionRecord.h"
#include "platform/win32/VersionInfo.h"

namespace {

// Copies the object's bytes as they lie in memory, so T must be trivially copyable and the host
// little-endian to agree with the ELFDATA2LSB mark in the header.
template <class T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Lays the file out as header, names, record, padding, section table; the offsets are worked out
// first and hold only while the appends below keep that order.
std::string SmallElf(const std::string& lastName) {
    // The explicit length 11 keeps the leading NUL, which would otherwise end the literal at once;
    // lastName therefore starts at offset 11.
    const std::string names = std::string("\0.shstrtab\0", 11) + lastName + '\0';
    const VS_FIXEDFILEINFO record = {VS_FFI_SIGNATURE,
                                     VS_FFI_STRUCVERSION,
                                     0x00010002,
                                     0x00030004,
                                     0x00010002,
                                     0x00030004,
                                     VS_FFI_FILEFLAGSMASK,
                                     0,
                                     VOS_NT_WINDOWS32,
                                     VFT_DLL,
                                     0,
                                     0,
                                     0};
    const uint64_t namesOffset = sizeof(Elf64_Ehdr);
    const uint64_t recordOffset = namesOffset + names.size();
    // Rounds up to a multiple of 8 for the table: with ".rodata" the names take 19 bytes, the
    // record starts at 83 and ends at 135, and the table goes to 136.
    const uint64_t tableOffset = (recordOffset + sizeof(record) + 7) / 8 * 8;

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_shoff = tableOffset;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 1;

    // Entry 0 stays all zero, as ELF reserves it.
    Elf64_Shdr sections[3] = {};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
    // Offset of lastName within names, just past the NUL that ends ".shstrtab".
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_flags = SHF_ALLOC;
    sections[2].sh_offset = recordOffset;
    sections[2].sh_size = sizeof(record);
    sections[2].sh_addralign = 4;

    std::string bytes;
    Append(bytes, header);
    bytes += names;
    Append(bytes, record);
    // Fills the gap up to e_shoff; tableOffset is never below the current size, so nothing is cut.
    bytes.resize(tableOffset, '\0');
    for (const Elf64_Shdr& section : sections)
        Append(bytes, section);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "record.so", SmallElf(VERSION_RECORD_SECTION));
    // Carries the same record bytes, so only the section's name tells the two seeds apart.
    WriteSeed(folder, "other.so", SmallElf(".rodata"));
    return 0;
}
