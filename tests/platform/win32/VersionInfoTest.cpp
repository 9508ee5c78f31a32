// The version calls on the files the build made, which carry the project's
// version, and on damaged copies of a real module, made here by cutting it
// short and pointing its headers' offsets, sizes and counts where they do not
// fit: every one of those has no version, and none may crash the reader.

#include "platform/win32/VersionInfo.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/ElfVersionRecord.h"
#include "platform/win32/Paths.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Turns each slash into a backslash, so "/tmp/a.dll" becomes "\tmp\a.dll", to hand the calls paths
// as Windows programs write them.
std::string WindowsSpelling(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string InProgramFolder(const std::string& name) {
    return WindowsSpelling(GetProgramFolder() + "/" + name);
}

std::string VersionText(DWORD ms, DWORD ls) {
    char text[32];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

// The record as a caller reaches it: size, block, root sub-block. False when
// any step fails; the steps must then agree that there is no record.
bool QueryRecord(const std::string& path, VS_FIXEDFILEINFO* record) {
    // Starts at a value other than 0, so that the check below proves the call wrote 0, also for
    // files without a version.
    DWORD handle = 7;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    // Sized by the structure and not by `size`, so that the copy can be tried even when the size
    // call has answered 0 and the two answers can be compared.
    std::vector<BYTE> block(sizeof(VS_FIXEDFILEINFO));
    const BOOL copied =
        GetFileVersionInfoA(path.c_str(), handle, static_cast<DWORD>(block.size()), block.data());
    EXPECT_EQ(copied != FALSE, size != 0) << path;
    if (size == 0)
        return false;
    EXPECT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO))
        return false;
    // `value` points to memory owned by the block, which goes away on return, so the record is
    // copied out. On failure the caller's record stays as it was.
    std::memcpy(record, value, sizeof(*record));
    return true;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size check in the damage test catches before any header is read.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a real module keeps what the reader looks at.
struct SModuleLayout {
    Elf64_Ehdr header;
    std::vector<Elf64_Shdr> sections;
    // Section 0 of an ELF file is the reserved null section, so 0 can stand for "not found".
    size_t record = 0;  // the index of the record's section

    const Elf64_Shdr& Names() const { return sections[header.e_shstrndx]; }
    const Elf64_Shdr& Record() const { return sections[record]; }
    // Where a field of a section's header lies in the file.
    size_t SectionField(size_t index, size_t field) const {
        // A section header takes 64 bytes, so with a table at 1000, sh_offset (24 bytes into its
        // header) of section 3 lies at 1000 + 192 + 24 = 1216.
        return header.e_shoff + index * sizeof(Elf64_Shdr) + field;
    }
};

// Follows the offsets in the file without checking them, so it is only for the intact module and
// never for a damaged copy. The caller makes sure beforehand that the bytes hold at least a whole
// header.
SModuleLayout ReadLayout(const std::string& bytes) {
    SModuleLayout layout;
    std::memcpy(&layout.header, bytes.data(), sizeof(layout.header));
    layout.sections.resize(layout.header.e_shnum);
    // Copied rather than read through a cast pointer, since the bytes of a string need not be
    // aligned for the ELF structures.
    std::memcpy(layout.sections.data(), bytes.data() + layout.header.e_shoff,
                layout.sections.size() * sizeof(Elf64_Shdr));
    const Elf64_Shdr& names = layout.Names();
    // Section headers hold only an offset into the name table, so each name is looked up there.
    // Without a match `record` stays 0.
    for (size_t i = 0; i < layout.sections.size(); ++i)
        if (std::strcmp(bytes.data() + names.sh_offset + layout.sections[i].sh_name,
                        VERSION_RECORD_SECTION) == 0)
            layout.record = i;
    return layout;
}

// Overwrites sizeof(T) bytes in place and never changes the length, so offset + sizeof(T) must lie
// within the string. Callers spell out T to match the width of the field: a wider type would also
// damage the field after it, and the case would no longer test one fault alone.
template <class T>
void Put(std::string& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

}  // namespace

TEST(VersionInfoTest, BuiltFilesCarryTheProjectVersion) {
    const struct {
        const char* name;
        DWORD fileType;
    } files[] = {
        {"game", VFT_APP},    {"kavio.dll", VFT_DLL},
        {"UI.DLL", VFT_DLL},  // any case, as on Windows
        {"gfx.dll", VFT_DLL}, {"anim.dll", VFT_DLL},
        {"sfx.dll", VFT_DLL}, {"settings_test_module.testdll", VFT_DLL},
    };
    // The name goes in the failure text of each check, since all files share these lines.
    for (const auto& f : files) {
        VS_FIXEDFILEINFO record{};
        ASSERT_TRUE(QueryRecord(InProgramFolder(f.name), &record)) << f.name;
        EXPECT_EQ(record.dwSignature, VS_FFI_SIGNATURE) << f.name;
        EXPECT_EQ(record.dwStrucVersion, VS_FFI_STRUCVERSION) << f.name;
        EXPECT_EQ(VersionText(record.dwProductVersionMS, record.dwProductVersionLS), DELIVERABLE_VERSION)
            << f.name;
        EXPECT_EQ(VersionText(record.dwFileVersionMS, record.dwFileVersionLS), DELIVERABLE_VERSION) << f.name;
        EXPECT_EQ(record.dwFileType, f.fileType) << f.name;
        EXPECT_EQ(record.dwFileOS, VOS_NT_WINDOWS32) << f.name;
    }
}

TEST(VersionInfoTest, DamagedAndForeignFilesHaveNoVersion) {
    const std::string module = ReadBytes(fs::path(GetProgramFolder()) / "settings_test_module.testdll");
    ASSERT_GT(module.size(), sizeof(Elf64_Ehdr));
    const SModuleLayout layout = ReadLayout(module);
    // Without the record's section, the field offsets below would point into the null section's
    // header and the cases would damage the wrong bytes.
    ASSERT_NE(layout.record, 0u);
    const uint64_t size = module.size();
    const size_t recordHeader = layout.record;
    const size_t namesHeader = layout.header.e_shstrndx;
    // File offsets of fields in the two section headers that the cases damage: the record's own
    // and that of the table with the section names.
    const auto recordField = [&](size_t field) { return layout.SectionField(recordHeader, field); };
    const auto namesField = [&](size_t field) { return layout.SectionField(namesHeader, field); };
    const size_t tableEnd = layout.header.e_shoff + layout.sections.size() * sizeof(Elf64_Shdr);
    // The first byte of the section's name in the file; changing a byte there hides the record
    // without touching the record or its header.
    const size_t recordName = layout.Names().sh_offset + layout.Record().sh_name;
    const size_t recordAt = layout.Record().sh_offset;

    using Change = std::function<void(std::string&)>;
    // The inner lambda holds the length by value, because the parameter is gone by the time the
    // change runs.
    const auto cut = [](size_t length) { return [length](std::string& b) { b.resize(length); }; };
    // Each row breaks one thing. The rows that wrap use offsets near 2^64: a table at UINT64_MAX -
    // 63 plus one 64-byte header comes to 0, so a reader that adds first and compares afterwards
    // would take it as inside the file. The name table index set to e_shnum is the first one out
    // of range, as indexes start at 0.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"empty", cut(0)},
        {"cut in the identification", cut(4)},
        {"cut in the header", cut(sizeof(Elf64_Ehdr) - 1)},
        {"header alone", cut(sizeof(Elf64_Ehdr))},
        {"cut before the record", cut(recordAt)},
        {"cut in the record", cut(recordAt + sizeof(VS_FIXEDFILEINFO) - 1)},
        {"cut before the section table", cut(layout.header.e_shoff)},
        {"cut in the section table", cut(tableEnd - 1)},
        {"not ELF", [](std::string& b) { b = "MZ\x90\0 this is no ELF file" + std::string(200, 'x'); }},
        {"bad magic", [](std::string& b) { b[1] = 'e'; }},
        {"32-bit", [](std::string& b) { b[EI_CLASS] = ELFCLASS32; }},
        {"big-endian", [](std::string& b) { b[EI_DATA] = ELFDATA2MSB; }},
        {"section table past the end",
         [&](std::string& b) { Put<uint64_t>(b, offsetof(Elf64_Ehdr, e_shoff), size); }},
        {"section table offset wraps",
         [&](std::string& b) { Put<uint64_t>(b, offsetof(Elf64_Ehdr, e_shoff), UINT64_MAX - 63); }},
        {"huge section count",
         [&](std::string& b) { Put<uint16_t>(b, offsetof(Elf64_Ehdr, e_shnum), 0xFFFF); }},
        {"no sections", [&](std::string& b) { Put<uint16_t>(b, offsetof(Elf64_Ehdr, e_shnum), 0); }},
        {"wrong section entry size",
         [&](std::string& b) { Put<uint16_t>(b, offsetof(Elf64_Ehdr, e_shentsize), sizeof(Elf32_Shdr)); }},
        {"name table index out of range",
         [&](std::string& b) { Put<uint16_t>(b, offsetof(Elf64_Ehdr, e_shstrndx), layout.header.e_shnum); }},
        {"name table index huge",
         [&](std::string& b) { Put<uint16_t>(b, offsetof(Elf64_Ehdr, e_shstrndx), SHN_XINDEX); }},
        {"name table past the end",
         [&](std::string& b) { Put<uint64_t>(b, namesField(offsetof(Elf64_Shdr, sh_offset)), size); }},
        {"name table offset wraps",
         [&](std::string& b) { Put<uint64_t>(b, namesField(offsetof(Elf64_Shdr, sh_offset)), UINT64_MAX); }},
        {"name table size huge",
         [&](std::string& b) { Put<uint64_t>(b, namesField(offsetof(Elf64_Shdr, sh_size)), UINT64_MAX); }},
        {"name table without bytes",
         [&](std::string& b) { Put<uint32_t>(b, namesField(offsetof(Elf64_Shdr, sh_type)), SHT_NOBITS); }},
        {"name past the name table",
         [&](std::string& b) { Put<uint32_t>(b, recordField(offsetof(Elf64_Shdr, sh_name)), 0xFFFFFFFF); }},
        {"name cut by the name table's end",
         [&](std::string& b) {
             // The table now ends four bytes into the record's name, so the name starts inside it
             // but its end lies outside. A plain strcmp would read on and still find a match.
             Put<uint64_t>(b, namesField(offsetof(Elf64_Shdr, sh_size)), layout.Record().sh_name + 4);
         }},
        {"record section renamed", [&](std::string& b) { b[recordName + 1] = 'X'; }},
        {"record past the end",
         [&](std::string& b) { Put<uint64_t>(b, recordField(offsetof(Elf64_Shdr, sh_offset)), size - 10); }},
        {"record offset wraps",
         [&](std::string& b) {
             // The record takes 52 bytes, so its end wraps round to 41, a small number that looks
             // as if it were inside the file.
             Put<uint64_t>(b, recordField(offsetof(Elf64_Shdr, sh_offset)), UINT64_MAX - 10);
         }},
        {"record section too small",
         [&](std::string& b) {
             // The file still holds the whole record; only the section's stated size is one byte
             // short, and that alone must rule it out.
             Put<uint64_t>(b, recordField(offsetof(Elf64_Shdr, sh_size)), sizeof(VS_FIXEDFILEINFO) - 1);
         }},
        {"record section too large",
         [&](std::string& b) {
             // One byte too many is refused as well, so the size must match exactly and not merely
             // be large enough.
             Put<uint64_t>(b, recordField(offsetof(Elf64_Shdr, sh_size)), sizeof(VS_FIXEDFILEINFO) + 1);
         }},
        {"record section size huge",
         [&](std::string& b) { Put<uint64_t>(b, recordField(offsetof(Elf64_Shdr, sh_size)), UINT64_MAX); }},
        {"record section without bytes",
         [&](std::string& b) { Put<uint32_t>(b, recordField(offsetof(Elf64_Shdr, sh_type)), SHT_NOBITS); }},
        {"wrong signature", [&](std::string& b) { b[recordAt] ^= 1; }},
        {"wrong structure version",
         [&](std::string& b) {
             // The signature stays right here, so the reader has to check the structure version on
             // its own.
             Put<uint32_t>(b, recordAt + offsetof(VS_FIXEDFILEINFO, dwStrucVersion), 0x00020000);
         }},
    };
    const CTempFolder folder;
    folder.Write("intact.dll", module);
    VS_FIXEDFILEINFO record{};
    // The unchanged copy must have a version at this place; otherwise every damaged copy could
    // fail for a reason that has nothing to do with its damage.
    ASSERT_TRUE(QueryRecord(folder.Windows("intact.dll"), &record)) << "the copy before any change";
    for (const auto& c : cases) {
        // Starts again from the intact module, so that damage does not add up from one case to the
        // next.
        std::string bytes = module;
        c.change(bytes);
        folder.Write("damaged.dll", bytes);
        EXPECT_FALSE(QueryRecord(folder.Windows("damaged.dll"), &record)) << c.what;
    }

    // Files that never had a record.
    fs::create_directories(folder.Path() / "folder.dll");
    // In order: a valid program without a record, a path that does not exist, a folder and an
    // empty path. QueryRecord also checks for each that the size and copy calls agree.
    const std::string others[] = {
        WindowsSpelling(GetProgramPath()),  // a test program is no deliverable
        folder.Windows("missing.dll"),
        folder.Windows("folder.dll"),
        "",
    };
    for (const std::string& path : others)
        EXPECT_FALSE(QueryRecord(path, &record)) << path;
    // A null path gives 0, and the handle pointer may be null too.
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}

TEST(VersionInfoTest, OnlyTheRootBlockIsAnswered) {
    const std::string kavio = InProgramFolder("kavio.dll");
    std::vector<BYTE> block(GetFileVersionInfoSizeA(kavio.c_str(), nullptr));
    ASSERT_EQ(block.size(), sizeof(VS_FIXEDFILEINFO));
    // A block one byte too small is refused and not filled in part; the next line does the same
    // for a missing block.
    EXPECT_FALSE(GetFileVersionInfoA(kavio.c_str(), 0, static_cast<DWORD>(block.size() - 1), block.data()));
    EXPECT_FALSE(GetFileVersionInfoA(kavio.c_str(), 0, static_cast<DWORD>(block.size()), nullptr));
    ASSERT_TRUE(GetFileVersionInfoA(kavio.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

    // The first three come close to the root's name, which is exactly one backslash. The last two
    // are usual queries on Windows for translations and strings, which find nothing here.
    const char* const subBlocks[] = {"", "/", "\\\\", "\\VarFileInfo\\Translation",
                                     "\\StringFileInfo\\040904b0\\ProductVersion"};
    LPVOID value = nullptr;
    UINT length = 0;
    for (const char* subBlock : subBlocks)
        EXPECT_FALSE(VerQueryValueA(block.data(), subBlock, &value, &length)) << subBlock;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    // The answer points into the caller's block and is no copy, so it is valid only as long as the
    // block is.
    EXPECT_EQ(value, block.data());
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\", nullptr, &length));

    // A block that holds no record.
    std::vector<BYTE> empty(sizeof(VS_FIXEDFILEINFO));
    // The block has the right size but holds only zero bytes, so the signature is missing and even
    // the root query must fail.
    EXPECT_FALSE(VerQueryValueA(empty.data(), "\\", &value, &length));
}
