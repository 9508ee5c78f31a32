/*
 * Checks the Win32 file calls on a POSIX file system: opening, reading, writing, positions, times,
 * identity, full paths, folders and moves. The tests prepare files in a temporary folder, act on
 * them through Windows-style names and then look at the result on disk directly. Names are
 * resolved without regard to case, which affects opening, deleting and moving alike. Handles are
 * usually closed before contents are compared. The full path test also depends on the working
 * directory, which it sets first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder and short forms of the common calls, with names given
// relative to that folder.
class FilesTest : public ::testing::Test {
protected:
    // Asks for no special flags, so folders are refused here; tests that need to open one call
    // CreateFileA themselves.
    HANDLE Open(const std::string& relative, DWORD access, DWORD creation) const {
        return CreateFileA(folder.Windows(relative).c_str(), access, FILE_SHARE_READ, nullptr, creation,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Makes a single read of at most 64 bytes from the current position and moves past them. The
    // string is cut to the count reported, so it may hold zeros and is empty at the end of the
    // file.
    static std::string ReadAll(HANDLE file) {
        char buffer[64];
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read));
        return std::string(buffer, read);
    }

    // Returns the number of bytes written. The count starts at 0, so callers can recognize a
    // refused write by it.
    static DWORD Write(HANDLE file, const std::string& text) {
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written);
        return written;
    }

    CTempFolder folder;
};

TEST_F(FilesTest, CreationDispositions) {
    // Pairs the dispositions with a missing and an existing file. "old" afterwards means the open
    // kept the contents and "" that it emptied or created the file. The last row passes 0, which
    // is no disposition and must leave the file alone.
    const struct {
        DWORD creation;
        bool exists;
        bool opens;
        const char* contentsAfter;  // null: no file afterwards
    } cases[] = {
        {CREATE_NEW, false, true, ""},
        {CREATE_NEW, true, false, "old"},
        {CREATE_ALWAYS, false, true, ""},
        {CREATE_ALWAYS, true, true, ""},
        {OPEN_EXISTING, false, false, nullptr},
        {OPEN_EXISTING, true, true, "old"},
        {OPEN_ALWAYS, false, true, ""},
        {OPEN_ALWAYS, true, true, "old"},
        {TRUNCATE_EXISTING, false, false, nullptr},
        {TRUNCATE_EXISTING, true, true, ""},
        {0, true, false, "old"},
    };
    for (const auto& c : cases) {
        // Every row starts from a known state, whatever the row before it left behind.
        fs::remove(folder.Path() / "f.dat");
        if (c.exists)
            folder.Write("f.dat", "old");
        // Both accesses are requested because TRUNCATE_EXISTING fails without write access, which
        // would hide the effect of the disposition.
        HANDLE file = Open("f.dat", GENERIC_READ | GENERIC_WRITE, c.creation);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.creation << " " << c.exists;
        // For a refused open this receives INVALID_HANDLE_VALUE, which CloseHandle answers with
        // FALSE.
        CloseHandle(file);
        EXPECT_EQ(fs::exists(folder.Path() / "f.dat"), c.contentsAfter != nullptr) << c.creation;
        if (c.contentsAfter != nullptr) {
            EXPECT_EQ(folder.Read("f.dat"), c.contentsAfter) << c.creation << " " << c.exists;
        }
    }
}

TEST_F(FilesTest, TruncateExistingNeedsWriteAccess) {
    folder.Write("f.dat", "old");
    EXPECT_EQ(Open("f.dat", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    // The refusal has to come before the truncation, or the contents would be lost although the
    // open failed.
    EXPECT_EQ(folder.Read("f.dat"), "old");
}

TEST_F(FilesTest, NamesResolveWithoutRegardToCaseAndFoldersDoNotOpen) {
    folder.Write("Data/Units/Tank.XML", "tank");
    HANDLE file = Open("data\\units\\tank.xml", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(file), "tank");
    CloseHandle(file);
    EXPECT_EQ(Open("data\\units", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS must see that the name is taken by a folder, and neither open it nor create a
    // file beside it in another case.
    EXPECT_EQ(Open("data\\units", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, EveryOpenTakesTheSpellingTheCaseSearchWouldTake) {
    // Two names that differ only in case can exist side by side, so this test needs a
    // case-sensitive file system.
    folder.Write("Data/CONSTS.XML", "upper");
    folder.Write("Data/consts.xml", "lower");
    folder.Write("Data/Units.xml", "units");
    const struct {
        const char* name;
        DWORD creation;
        const char* read;
    } cases[] = {
        {"Data\\consts.xml", OPEN_EXISTING, "lower"},  // an exact spelling wins
        {"Data\\CONSTS.XML", OPEN_EXISTING, "upper"},
        {"data\\Consts.xml", OPEN_EXISTING, "upper"},  // neither exact: the smallest name
        {"DATA\\UNITS.XML", OPEN_EXISTING, "units"},
        {"Data\\units.xml", OPEN_ALWAYS, "units"},  // an open that may create finds it too
        {"DATA\\Units.XML", TRUNCATE_EXISTING, ""},
    };
    // The order of the rows matters: they share the files, and the last one empties Units.xml
    // after the rows that read it. "CONSTS.XML" is the smaller of the two candidates because
    // upper-case letters come before lower-case ones in byte order.
    for (const auto& c : cases) {
        HANDLE file = Open(c.name, GENERIC_READ | GENERIC_WRITE, c.creation);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(ReadAll(file), c.read) << c.name;
        CloseHandle(file);
    }
    // Still the three files written above: a failed case search under OPEN_ALWAYS would have added
    // a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "Data"), fs::directory_iterator()), 3);
}

TEST_F(FilesTest, OnlyRegularFilesOpenAndNoOpenWaits) {
    // A FIFO with nobody at its other end, and a link to a device.
    ASSERT_TRUE(MakeFifo(folder.Path() / "pipe.pak"));
    fs::create_symlink("/dev/null", folder.Path() / "null.pak");
    // Access 0 is included because an open that asks for neither reading nor writing has to refuse
    // these names too.
    const DWORD accesses[] = {0, GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    const DWORD creations[] = {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING};
    // A plain POSIX open of a FIFO for reading blocks until a writer appears, and the reverse. The
    // opens therefore run under a helper that reports whether they finished without waiting, so a
    // fault shows as a failed check.
    EXPECT_TRUE(EndsWithoutWaitingOnFifo(folder.Path() / "pipe.pak", [&] {
        for (const char* name : {"PIPE.PAK", "null.pak"}) {
            for (DWORD access : accesses) {
                for (DWORD creation : creations) {
                    const HANDLE file = Open(name, access, creation);
                    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << name << " " << access << " " << creation;
                    CloseHandle(file);
                }
            }
        }
    }));
    // CREATE_ALWAYS must not have put a regular file in the place of the FIFO.
    EXPECT_TRUE(fs::is_fifo(folder.Path() / "pipe.pak"));
}

TEST_F(FilesTest, AccessLimitsReadsAndWrites) {
    folder.Write("f.dat", "abc");
    HANDLE reader = Open("f.dat", GENERIC_READ, OPEN_EXISTING);
    EXPECT_EQ(Write(reader, "x"), 0u);
    CloseHandle(reader);
    HANDLE writer = Open("f.dat", GENERIC_WRITE, OPEN_EXISTING);
    char c;
    // Starts at a value other than 0 to show that a failed read resets the count.
    DWORD read = 7;
    EXPECT_FALSE(ReadFile(writer, &c, 1, &read));
    EXPECT_EQ(read, 0u);
    // OPEN_EXISTING keeps the contents and starts at position 0, so two bytes replace "ab" and the
    // "c" stays.
    EXPECT_EQ(Write(writer, "xy"), 2u);
    CloseHandle(writer);
    EXPECT_EQ(folder.Read("f.dat"), "xyc");
}

TEST_F(FilesTest, PointerSizeAndEndOfFile) {
    HANDLE file = Open("f.dat", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Write(file, "0123456789"), 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 6u);
    // The end is at 10, so -3 gives position 7. The read that follows returns the last three bytes
    // and leaves the pointer at 10.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    EXPECT_EQ(ReadAll(file), "789");
    // Before the start: refused, and the position stays where it was.
    EXPECT_EQ(SetFilePointer(file, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    // Moving by 0 from the current position is the way to ask for it.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 10u);
    // 3 is none of the three starting points, so the move is refused.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, 3), INVALID_SET_FILE_POINTER);

    // With this pointer given, the distance is 64 bits wide: the variable supplies its upper half
    // and receives the upper half of the new position.
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 0);
    // The file ends where the pointer stands, so the preceding move to 5 cuts it to "01234".
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    // A position past the end is allowed and changes nothing by itself. SetEndOfFile then grows
    // the file from 5 to 8 bytes, and the gap reads as zeros.
    SetFilePointer(file, 8, nullptr, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(file));
    // Starts at 1 to show that the upper half is written even when it is 0.
    DWORD sizeHigh = 1;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 8u);
    EXPECT_EQ(sizeHigh, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    // The length is given because a string built from the literal alone would stop at the first
    // zero.
    EXPECT_EQ(folder.Read("f.dat"), std::string("01234\0\0\0", 8));
}

TEST_F(FilesTest, ReadsAtAnOffsetLeaveThePointer) {
    folder.Write("f.dat", "0123456789");
    HANDLE file = Open("f.dat", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, 2, nullptr, FILE_BEGIN);
    // Reading at or past the end succeeds with no bytes, also at 4 GiB, which is OffsetHigh 1.
    // OffsetHigh 0x80000000 sets the top bit of the 64-bit offset, which is negative as a signed
    // file position and is refused.
    const struct {
        DWORD offset, offsetHigh, wanted;
        BOOL answer;
        std::string read;
    } cases[] = {{0, 0, 4, TRUE, "0123"},      {7, 0, 10, TRUE, "789"}, {10, 0, 4, TRUE, ""},
                 {30, 0, 4, TRUE, ""},         {5, 0, 0, TRUE, ""},     {0, 1, 4, TRUE, ""},
                 {0, 0x80000000, 4, FALSE, ""}};
    for (const auto& c : cases) {
        char buffer[16] = {};
        // Starts at 99, so the string built below also shows that the count is set to 0, even by
        // the refused read.
        DWORD read = 99;
        OVERLAPPED at{};
        at.Offset = c.offset;
        at.OffsetHigh = c.offsetHigh;
        EXPECT_EQ(ReadFile(file, buffer, c.wanted, &read, &at), c.answer) << c.offset;
        EXPECT_EQ(std::string(buffer, read), c.read) << c.offset;
        // The pointer was set to 2 before the loop, and a read at an offset must not move it.
        EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 2u) << c.offset;
    }
    char buffer[4] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));  // no record: at the pointer
    EXPECT_EQ(std::string(buffer, read), "234");
    CloseHandle(file);
}

TEST_F(FilesTest, InformationByNameIsThatOfTheFileAnOpenWouldFind) {
    folder.Write("Data/Units/Tank.XML", "tank");
    folder.Write("Data/other.xml", "other");
    // The volume serial number and both halves of the file index together tell files apart; the
    // index alone is unique just within one volume.
    const auto identity = [](const BY_HANDLE_FILE_INFORMATION& info) {
        return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
               std::to_string(info.nFileIndexLow);
    };
    HANDLE file = Open("Data\\Units\\Tank.XML", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION opened{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &opened));
    CloseHandle(file);

    for (const char* name : {"Data\\Units\\Tank.XML", "data\\units\\tank.xml", "DATA/UNITS/TANK.XML"}) {
        BY_HANDLE_FILE_INFORMATION found{};
        ASSERT_TRUE(GetFileInformationByName(folder.Windows(name).c_str(), &found)) << name;
        EXPECT_EQ(identity(found), identity(opened)) << name;
        EXPECT_EQ(found.nFileSizeLow, 4u) << name;
    }
    BY_HANDLE_FILE_INFORMATION other{};
    ASSERT_TRUE(GetFileInformationByName(folder.Windows("data\\other.xml").c_str(), &other));
    EXPECT_NE(identity(other), identity(opened));
    // Replaced under the same name: another file.
    folder.Write("next.xml", "new tank");
    // next.xml was created while the old file still existed, so the two cannot have the same inode
    // number. The rename then puts the new file under the old name.
    fs::rename(folder.Path() / "next.xml", folder.Path() / "Data/Units/Tank.XML");
    BY_HANDLE_FILE_INFORMATION replaced{};
    ASSERT_TRUE(GetFileInformationByName(folder.Windows("data\\units\\tank.xml").c_str(), &replaced));
    EXPECT_NE(identity(replaced), identity(opened));
    // One name lacks the file and the other lacks the folder as well; both are plain failures.
    for (const char* missing : {"data\\units\\truck.xml", "nowhere\\tank.xml"})
        EXPECT_FALSE(GetFileInformationByName(folder.Windows(missing).c_str(), &other)) << missing;
    EXPECT_FALSE(GetFileInformationByName(nullptr, &other));
    EXPECT_FALSE(GetFileInformationByName("", &other));
}

TEST_F(FilesTest, InvalidHandlesFail) {
    char c;
    DWORD n = 0;
    // Both values can reach these calls: INVALID_HANDLE_VALUE is what a failed open returns, and
    // null is what an unset handle holds.
    for (HANDLE bad : {INVALID_HANDLE_VALUE, HANDLE(nullptr)}) {
        EXPECT_FALSE(ReadFile(bad, &c, 1, &n));
        EXPECT_FALSE(WriteFile(bad, &c, 1, &n));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_FALSE(SetEndOfFile(bad));
        EXPECT_FALSE(GetFileTime(bad, nullptr, nullptr, nullptr));
        EXPECT_FALSE(CloseHandle(bad));
    }
}

TEST_F(FilesTest, FileTimesRoundTripAndInformation) {
    folder.Write("f.dat", "12345");
    // Write access is enough both to set the times and to read them back below.
    HANDLE file = Open("F.DAT", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The times are two different values, so a swap of access and write time would be noticed.
    const FILETIME access{0x12345600, 0x01D00000};
    const FILETIME write{0x65432100, 0x01D10000};
    // The creation time is null here and in the next call, so it takes no part in the test.
    EXPECT_TRUE(SetFileTime(file, nullptr, &access, &write));
    FILETIME gotAccess{};
    FILETIME gotWrite{};
    EXPECT_TRUE(GetFileTime(file, nullptr, &gotAccess, &gotWrite));
    EXPECT_EQ(gotAccess.dwLowDateTime, access.dwLowDateTime);
    EXPECT_EQ(gotAccess.dwHighDateTime, access.dwHighDateTime);
    EXPECT_EQ(gotWrite.dwLowDateTime, write.dwLowDateTime);
    EXPECT_EQ(gotWrite.dwHighDateTime, write.dwHighDateTime);

    // A null time is left alone.
    const FILETIME later{0x00000100, 0x01D20000};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &later));
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_TRUE(GetFileInformationByHandle(file, &info));
    EXPECT_EQ(info.ftLastAccessTime.dwHighDateTime, access.dwHighDateTime);
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, later.dwHighDateTime);
    EXPECT_EQ(info.nFileSizeLow, 5u);
    EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    CloseHandle(file);
}

TEST_F(FilesTest, FoldersOpenWithBackupSemanticsToBeExamined) {
    folder.Write("Maps/Desert/m.xml", "m");
    // A relative link target is resolved from the link's own folder, so this leads to Maps/Desert.
    fs::create_directory_symlink("Desert", folder.Path() / "Maps" / "Dunes");
    EXPECT_EQ(Open("maps\\desert", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // Opens a name with FILE_FLAG_BACKUP_SEMANTICS, which lets folders open, and returns its
    // information by value after closing the handle. The read must fail in all four uses: three
    // names are folders, and the file is opened with access 0.
    const auto identify = [&](const std::string& name, DWORD access) {
        HANDLE handle = CreateFileA(folder.Windows(name).c_str(), access, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << name;
        EXPECT_TRUE(GetFileInformationByHandle(handle, &info)) << name;
        char c;
        DWORD read = 0;
        EXPECT_FALSE(ReadFile(handle, &c, 1, &read)) << name;
        CloseHandle(handle);
        return info;
    };
    const BY_HANDLE_FILE_INFORMATION desert = identify("MAPS\\Desert", 0);
    EXPECT_EQ(desert.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    // The serial number and the file index are the device and the inode whole.
    struct stat st;
    ASSERT_EQ(::stat((folder.Path() / "Maps" / "Desert").c_str(), &st), 0);
    // The serial number has 32 bits, so the comparison below is meaningful only if the device
    // number fits into them.
    ASSERT_LE(st.st_dev, 0xFFFFFFFFu);
    EXPECT_EQ(desert.dwVolumeSerialNumber, st.st_dev);
    // The 64-bit inode is put together again from its two halves.
    EXPECT_EQ((static_cast<uint64_t>(desert.nFileIndexHigh) << 32) | desert.nFileIndexLow, st.st_ino);

    // The link is followed: Dunes has the identity of Desert, not one of its own.
    const BY_HANDLE_FILE_INFORMATION dunes = identify("maps\\dunes", GENERIC_READ);
    EXPECT_EQ(dunes.dwVolumeSerialNumber, desert.dwVolumeSerialNumber);
    EXPECT_EQ(dunes.nFileIndexLow, desert.nFileIndexLow);
    EXPECT_EQ(dunes.nFileIndexHigh, desert.nFileIndexHigh);
    const BY_HANDLE_FILE_INFORMATION maps = identify("Maps", 0);
    EXPECT_NE(maps.nFileIndexLow, desert.nFileIndexLow);
    // A file opened with no access is examined, not read.
    const BY_HANDLE_FILE_INFORMATION file = identify("Maps\\Desert\\M.XML", 0);
    EXPECT_EQ(file.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(file.nFileSizeLow, 1u);
}

TEST_F(FilesTest, FullPathNames) {
    // Relative names are completed from the working directory, so it has to be the temporary
    // folder before the expected paths hold.
    const CWorkingFolder working(folder.Path());
    const std::string here = folder.Windows();
    // "." and ".." are resolved in the text, forward slashes become backslashes and a trailing
    // backslash is kept. In the last row the name is already rooted: the doubled separator
    // collapses, and the third ".." has nothing left to remove and stops at the root, leaving
    // "\z".
    const struct {
        const char* name;
        std::string full;
    } cases[] = {
        {"a.txt", here + "\\a.txt"},
        {".\\saves\\", here + "\\saves\\"},
        {"data\\..\\maps\\.\\m.xml", here + "\\maps\\m.xml"},
        {"data/sub", here + "\\data\\sub"},
        {".", here},
        {"\\x\\\\y\\..\\..\\..\\z", "\\z"},
    };
    for (const auto& c : cases) {
        char buffer[1024];
        LPSTR filePart = nullptr;
        const DWORD length = GetFullPathNameA(c.name, sizeof(buffer), buffer, &filePart);
        EXPECT_EQ(std::string(buffer), c.full) << c.name;
        EXPECT_EQ(length, c.full.size()) << c.name;
        // The file part points to what follows the last backslash, and is null when nothing does.
        if (c.full.back() == '\\') {
            EXPECT_EQ(filePart, nullptr) << c.name;
        } else {
            EXPECT_STREQ(filePart, c.full.substr(c.full.rfind('\\') + 1).c_str()) << c.name;
        }
    }
    char small[4];
    // A buffer that is too small yields the size needed, including the zero: 6 characters for
    // "\a.txt" and 1 more, hence 7. On success, as above, the zero is not counted.
    EXPECT_EQ(GetFullPathNameA("a.txt", sizeof(small), small, nullptr), here.size() + 7);
    EXPECT_EQ(GetFullPathNameA("", sizeof(small), small, nullptr), 0u);

    char current[1024];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof(current), current), here.size());
    EXPECT_EQ(std::string(current), here);
    folder.Write("Sub/x", "");
    // The folder is found under its real spelling, and that spelling becomes the working
    // directory.
    EXPECT_TRUE(SetCurrentDirectoryA("SUB"));
    EXPECT_EQ(fs::current_path(), folder.Path() / "Sub");
}

// The steps build on each other: the folder is made once, cannot be made again, cannot be removed
// while it holds a file, and goes once the file is deleted. The names change case between steps to
// show that each call resolves them.
TEST_F(FilesTest, FoldersAttributesAndDeletion) {
    EXPECT_EQ(GetFileAttributesA(folder.Windows("Saves").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(CreateDirectoryA(folder.Windows("Saves").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(folder.Windows("saves").c_str(), nullptr));  // exists in another case
    EXPECT_EQ(GetFileAttributesA(folder.Windows("SAVES").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    folder.Write("Saves/a.sav", "a");
    EXPECT_EQ(GetFileAttributesA(folder.Windows("saves\\A.SAV").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(RemoveDirectoryA(folder.Windows("saves").c_str()));  // not empty
    EXPECT_FALSE(DeleteFileA(folder.Windows("saves").c_str()));       // a folder is no file
    EXPECT_TRUE(DeleteFileA(folder.Windows("saves\\a.sav").c_str()));
    EXPECT_FALSE(DeleteFileA(folder.Windows("saves\\a.sav").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(folder.Windows("saves").c_str()));
    EXPECT_FALSE(fs::exists(folder.Path() / "Saves"));
}

TEST_F(FilesTest, MoveNeverReplaces) {
    folder.Write("a.txt", "a");
    folder.Write("B.txt", "b");
    // The destination is looked up without regard to case too; otherwise the move would succeed
    // and leave "b.txt" next to "B.txt".
    EXPECT_FALSE(
        MoveFileA(folder.Windows("a.txt").c_str(), folder.Windows("b.txt").c_str()));  // B.txt is in the way
    EXPECT_FALSE(MoveFileA(folder.Windows("missing").c_str(), folder.Windows("c.txt").c_str()));
    EXPECT_TRUE(MoveFileA(folder.Windows("A.TXT").c_str(), folder.Windows("c.txt").c_str()));
    EXPECT_EQ(folder.Read("c.txt"), "a");
    EXPECT_EQ(folder.Read("B.txt"), "b");
    EXPECT_FALSE(fs::exists(folder.Path() / "a.txt"));
}

TEST_F(FilesTest, MoveCanChangeOnlyTheCase) {
    folder.Write("Dir/map.xml", "m");
    // The destination name finds the source itself, which must not count as a file in the way.
    // "DIR" resolves to the existing folder, whose spelling stays, and just the last part takes
    // the new case.
    EXPECT_TRUE(MoveFileA(folder.Windows("dir\\map.xml").c_str(), folder.Windows("DIR\\Map.XML").c_str()));
    EXPECT_EQ(folder.Read("Dir/Map.XML"), "m");
    EXPECT_FALSE(fs::exists(folder.Path() / "Dir" / "map.xml"));
}

}  // namespace
