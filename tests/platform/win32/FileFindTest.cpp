/*
 * Checks file searches by mask: which names match, what is reported about each entry, in what
 * order, and which entries are left out. The tests fill a temporary folder, search it through its
 * Windows-style path and walk the results from FindFirstFileA or FindFirstFileExA through
 * FindNextFileA to FindClose. ListFolder wraps that walk for the tests that compare names alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/FileFind.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(FileFindTest, MaskMatching) {
    // The match covers the whole name and ignores case. "*.*" does not demand a dot, "?" takes
    // exactly one character and "*" may take none. "*a" against "banana" needs the star to try
    // again: the first "a" is not the end of the name, so stopping there would wrongly fail.
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "anything", true},
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.dll", "Kavio.DLL", true},
        {"*.dll", "kavio.dll.bak", false},
        {"*.dll", "dll", false},
        {"?.xml", "a.xml", true},
        {"?.xml", "ab.xml", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*a", "banana", true},
        {"", "", true},
        {"", "x", false},
        {"**", "", true},
        {"MAP?", "map1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFileMask(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(FileFindTest, ReportsAttributesSizesAndNameOrder) {
    CTempFolder folder;
    folder.Write("b.xml", "12345");
    folder.Write("A.xml", "");
    folder.Write("maps/x.xml", "");
    // A real file handle is needed here to give b.xml a known write time, which the search must
    // then report unchanged. It is closed before the search starts.
    HANDLE file = CreateFileA((folder.Windows() + "\\b.xml").c_str(), GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const FILETIME written{0x11112222, 0x01D70000};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);

    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder.Windows() + "\\*.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    // FindFirstFileA has already filled in the first entry, so the body runs before the first
    // FindNextFileA; a plain while loop would lose "A.xml".
    do {
        names.push_back(data.cFileName);
        if (names.back() == "b.xml") {
            EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(data.nFileSizeLow, 5u);
            EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
            EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
        }
        if (names.back() == "maps") {
            EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
        }
    } while (FindNextFileA(search, &data));
    // An exhausted search stays exhausted, and its handle still has to be closed.
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    // The exact list also shows that "." and ".." are not reported, and that "A.xml" comes before
    // "b.xml" whatever order the files were created in.
    EXPECT_EQ(names, (std::vector<std::string>{"A.xml", "b.xml", "maps"}));

    // Case is ignored in the folder part as well as in the mask.
    search = FindFirstFileA((folder.Windows() + "\\MAPS\\*.XML").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "x.xml");
    EXPECT_TRUE(FindClose(search));
    // A path ending in a backslash has no mask, so nothing can be found.
    EXPECT_EQ(FindFirstFileA((folder.Windows() + "\\maps\\").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FileFindTest, ASearchLimitedToFoldersReportsFoldersAndLinksToThem) {
    CTempFolder folder;
    folder.Write("file.txt", "");
    folder.Write("Maps/x.xml", "");
    folder.Write("units/y.xml", "");
    // Of the three links just the one leading to a folder may appear; a link to a file and a link
    // to nothing are both dropped by the folder limit.
    std::filesystem::create_directory_symlink(folder.Path() / "Maps", folder.Path() / "linked");
    std::filesystem::create_symlink(folder.Path() / "file.txt", folder.Path() / "file link");
    std::filesystem::create_symlink(folder.Path() / "missing", folder.Path() / "dangling");
    const std::string all = folder.Windows() + "\\*.*";
    WIN32_FIND_DATAA data;
    HANDLE search =
        FindFirstFileExA(all.c_str(), FindExInfoBasic, &data, FindExSearchLimitToDirectories, nullptr, 0);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do {
        names.push_back(data.cFileName);
        EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY) << data.cFileName;
    } while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    EXPECT_EQ(names, (std::vector<std::string>{"linked", "Maps", "units"}));

    // Each call below has one argument out of line and the others acceptable, so a refusal can be
    // traced to that argument: the level, the operation, the filter, then the flags.
    const auto refused = [&](FINDEX_INFO_LEVELS level, FINDEX_SEARCH_OPS op, LPVOID filter, DWORD flags) {
        return FindFirstFileExA(all.c_str(), level, &data, op, filter, flags) == INVALID_HANDLE_VALUE;
    };
    EXPECT_TRUE(refused(static_cast<FINDEX_INFO_LEVELS>(2), FindExSearchNameMatch, nullptr, 0));
    EXPECT_TRUE(refused(FindExInfoStandard, static_cast<FINDEX_SEARCH_OPS>(2), nullptr, 0));
    EXPECT_TRUE(refused(FindExInfoStandard, FindExSearchNameMatch, &data, 0));
    EXPECT_TRUE(refused(FindExInfoStandard, FindExSearchNameMatch, nullptr, 1));
    search = FindFirstFileExA(all.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch, nullptr, 0);
    EXPECT_TRUE(FindClose(search));
}

// Every name a search of the whole folder reports, in its order.
std::vector<std::string> ListFolder(const CTempFolder& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    // A failed search gives an empty list and has no handle to close.
    const HANDLE search = FindFirstFileA((folder.Windows() + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST(FileFindTest, NamesWindowsCannotHoldAreNotReported) {
    CTempFolder folder;
    for (const char* name : {"good.pak", "..\\..\\elsewhere\\victim.pak", "..\\up.pak", "back\\"})
        folder.Write(name, "");
    // In a POSIX file name the backslash is an ordinary character, so this makes a single entry
    // named ".\.." inside the folder. Reported as it stands, a Windows-style path built from it
    // would lead somewhere else.
    std::filesystem::create_directory(folder.Path() / ".\\..");
    std::filesystem::create_directory(folder.Path() / "sub\\dir");
    EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"good.pak"});
}

// Names that differ only in case are equal in upper case, and "A.pak" then goes before "a.pak".
// Comparing in lower case instead would put "[", "]", "^" and "_" ahead of the letters.
TEST(FileFindTest, NamesComeInTheirUpperCaseOrder) {
    CTempFolder folder;
    for (const char* name : {"b.pak", "_mod.pak", "[x].pak", "]y.pak", "^z.pak", "a.pak", "A.pak", "Zed.pak"})
        folder.Write(name, "");
    // "_", "[", "]" and "^" lie between the upper- and the lower-case letters.
    EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"A.pak", "a.pak", "b.pak", "Zed.pak", "[x].pak",
                                                            "]y.pak", "^z.pak", "_mod.pak"}));
}

}  // namespace
