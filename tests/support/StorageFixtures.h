#pragma once
// Helpers for the storage tests: archives written into a temporary folder,
// file times set from DOS stamps, and streams and listings read back as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"
#include "tests/support/TempFolder.h"
#include "tools/zip/ZipWriter.h"

const uint32_t OLD = MakeDosStamp(2003, 5, 17, 10, 20, 30);
const uint32_t NEW = MakeDosStamp(2004, 1, 2, 3, 4, 6);
const uint32_t NEWER = MakeDosStamp(2005, 8, 9, 13, 14, 16);

inline void WriteBytes(const CTempFolder& folder, const std::string& relative,
                       const std::vector<uint8_t>& bytes) {
    folder.Write(relative, std::string(bytes.begin(), bytes.end()));
}

// An archive of deflated entries {name, contents}, all with one stamp.
inline void WriteArchive(const CTempFolder& folder, const std::string& relative,
                         const std::vector<std::pair<std::string, std::string>>& entries, uint32_t stamp) {
    CZipWriter zip;
    for (const auto& [name, contents] : entries)
        zip.AddFile(name, contents, EZipMethod::DEFLATED, stamp);
    WriteBytes(folder, relative, zip.Finish());
}

// Sets a file's last-write time to the local DOS stamp.
inline void SetStamp(const CTempFolder& folder, const std::string& relative, uint32_t stamp) {
    FILETIME local{}, utc{};
    ASSERT_TRUE(DosDateTimeToFileTime(static_cast<WORD>(stamp >> 16), static_cast<WORD>(stamp), &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    const HANDLE file = CreateFileA((folder.Path() / relative).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << relative;
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
    CloseHandle(file);
}

// A loose file with its contents and last-write stamp.
inline void WriteLoose(const CTempFolder& folder, const std::string& relative, const std::string& contents,
                       uint32_t stamp) {
    folder.Write(relative, contents);
    SetStamp(folder, relative, stamp);
}

// The whole stream as text; "<null>" when it does not open.
inline std::string OpenText(IDataStorage* storage, const char* name, int mode = STREAM_ACCESS_READ) {
    CRefPtr<IDataStream> stream = storage->OpenStream(name, mode);
    if (!stream)
        return "<null>";
    std::string out(static_cast<size_t>(std::max(stream->GetSize(), 0)), '\0');
    out.resize(static_cast<size_t>(std::max(stream->Read(out.data(), static_cast<int>(out.size())), 0)));
    return out;
}

// Every record of an enumeration, in its order.
inline std::vector<SStorageElementStats> ListRecords(IDataStorage* storage, std::vector<std::string>& names) {
    CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator();
    std::vector<SStorageElementStats> records;
    names.clear();
    enumerator->Reset("*.*");
    while (enumerator->Next()) {
        records.push_back(*enumerator->GetStats());
        names.push_back(records.back().pszName);
    }
    return records;
}

inline std::vector<std::string> ListNames(IDataStorage* storage) {
    std::vector<std::string> names;
    ListRecords(storage, names);
    return names;
}

// The names of an enumeration in sorted order, where a folder scan fixes none.
inline std::vector<std::string> SortedNames(IDataStorage* storage) {
    std::vector<std::string> names = ListNames(storage);
    std::sort(names.begin(), names.end());
    return names;
}

// Links that would make a scan of the folder endless, two to the folder itself
// and one from its "sub" folder to its parent, and "ext", one to the outside.
inline void LinkLoopsAndOutside(const CTempFolder& folder, const CTempFolder& outside) {
    std::filesystem::create_directory_symlink(".", folder.Path() / "loop1");
    std::filesystem::create_directory_symlink(".", folder.Path() / "loop2");
    std::filesystem::create_directory_symlink("..", folder.Path() / "sub" / "up");
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "ext");
}

// Two folders whose names differ only in case, "Game/Data" and "game/data",
// each with an "a.txt" of its own ("upper", "lower"), and "b.txt" only in the
// second. False when the file system folds case into one folder.
inline bool WriteCaseSiblings(const CTempFolder& folder) {
    folder.Write("Game/Data/a.txt", "upper");
    folder.Write("game/data/a.txt", "lower");
    folder.Write("game/data/b.txt", "lower only");
    return folder.Read("Game/Data/a.txt") == "upper";
}
