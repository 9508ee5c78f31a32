/*
 * Exercises the NFile helpers on a temporary folder: opening with mode words, writing, setting
 * file times, and testing and completing paths. Names are passed in Windows form, often in another
 * letter case than on disk, and results are then read back by other means such as std::filesystem
 * and stat.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "base/File.h"
#include "platform/win32/Files.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    CTempFolder folder;
};

// Each mode word is tried with the file present or absent. Writing three bytes over "contents"
// without truncation leaves "newtents"; with truncation only "new" remains.
TEST_F(FileTest, ModeWords) {
    const struct {
        DWORD mode;
        bool exists;
        bool opens;
        const char* contentsAfter;  // after writing "new", or null when no file is left
    } cases[] = {
        {0x0001, true, true, "newtents"},  // write, existing file, no sharing
        {0x0001, false, false, nullptr},   // without 0x1000 the file must exist
        {0x1001, true, true, "new"},       // create: truncates
        {0x1001, false, true, "new"},
        {0x3001, true, true, "newtents"},  // create or open: keeps the contents
        {0x3001, false, true, "new"},
        {0x10A2, true, true, "new"},        // read and write, share reading, not inherited
        {0x0000, true, true, "contents"},   // read only: the write is refused
        {0x0003, true, false, "contents"},  // access 3 is refused
        {0x1050, true, false, "contents"},  // sharing above 0x40 is refused
        {0x1070, false, false, nullptr},
    };
    for (const auto& c : cases) {
        // Both spellings are removed, since on a case-sensitive disk the previous case may have
        // left either one.
        fs::remove(folder.Path() / "F.txt");
        fs::remove(folder.Path() / "f.txt");
        if (c.exists)
            folder.Write("F.txt", "contents");
        NFile::CFile file;
        EXPECT_EQ(file.Open(folder.Windows("f.txt").c_str(), c.mode), c.opens) << std::hex << c.mode;
        // Written even when Open failed or gave read access only: the write must then leave the
        // disk as it was.
        file.Write("new", 3);
        file.Close();
        const bool left = fs::exists(folder.Path() / "F.txt") || fs::exists(folder.Path() / "f.txt");
        EXPECT_EQ(left, c.contentsAfter != nullptr) << std::hex << c.mode;
        if (left && c.contentsAfter != nullptr) {
            // An existing file is opened under its own spelling, F.txt, while a newly created one
            // takes the spelling asked for, f.txt.
            EXPECT_EQ(folder.Read(c.exists ? "F.txt" : "f.txt"), c.contentsAfter) << std::hex << c.mode;
        }
    }
}

TEST_F(FileTest, WriteCountsAndClosedFiles) {
    NFile::CFile file;
    EXPECT_EQ(file.Write("abc", 3), 0);  // not open
    ASSERT_TRUE(file.Open(folder.Windows("out.txt").c_str(), 0x1001));
    // Zero and negative counts write nothing and return 0, even on an open file.
    EXPECT_EQ(file.Write("abc", 0), 0);
    EXPECT_EQ(file.Write("abc", -1), 0);
    EXPECT_EQ(file.Write("abc", 3), 3);
    file.Close();
    // A second Close does no harm, and later writes return 0 as they do before Open.
    file.Close();
    EXPECT_EQ(file.Write("abc", 3), 0);
    EXPECT_EQ(folder.Read("out.txt"), "abc");
}

TEST_F(FileTest, SetFileTimeByName) {
    folder.Write("Maps/Final.seed", "seed");
    const FILETIME time{0x89ABCD00, 0x01D6F000};
    EXPECT_TRUE(NFile::SetFileTimeByName(folder.Windows("maps\\final.SEED").c_str(), &time, &time, &time));
    struct stat st;
    ASSERT_EQ(::stat((folder.Path() / "Maps" / "Final.seed").c_str(), &st), 0);
    // A FILETIME counts ticks of 100 ns from 1601, split into two 32-bit halves. Taking off the
    // 116444736000000000 ticks up to 1970 and dividing by 10,000,000 gives Unix seconds, here
    // 1611238815.
    const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    EXPECT_EQ(st.st_mtim.tv_sec, (ticks - 116444736000000000LL) / 10000000);
    EXPECT_EQ(st.st_atim.tv_sec, st.st_mtim.tv_sec);
    EXPECT_FALSE(NFile::SetFileTimeByName(folder.Windows("missing.seed").c_str(), &time, &time, &time));
    // Setting the time of a missing file fails without creating it.
    EXPECT_FALSE(fs::exists(folder.Path() / "missing.seed"));
}

TEST_F(FileTest, ExistenceAndFullPaths) {
    folder.Write("Data/consts.xml", "");
    EXPECT_TRUE(NFile::IsFileExist(folder.Windows("DATA\\Consts.XML").c_str()));
    EXPECT_TRUE(NFile::IsFileExist(folder.Windows("data").c_str()));  // folders count
    EXPECT_FALSE(NFile::IsFileExist(folder.Windows("data\\none.xml").c_str()));

    // The dots are resolved in the text alone: neither a nor b exists in the folder.
    EXPECT_EQ(NFile::GetFullPath((folder.Windows() + "\\a\\..\\b\\.\\c.txt").c_str()),
              folder.Windows() + "\\b\\c.txt");
    const std::string deep = folder.Windows() + '\\' + std::string(1500, 'd');
    EXPECT_EQ(NFile::GetFullPath(deep.c_str()), deep);  // longer than 1024: whole
    EXPECT_EQ(NFile::GetFullPath(""), "");
}

}  // namespace
