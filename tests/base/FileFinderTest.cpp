/*
 * Builds a small folder tree and lists it through CFileFinder, comparing full names and their
 * order. Walk holds the calling pattern: FindFirst opens the search, an invalid handle marks its
 * end, FindNext advances, and GetFullName is read in between. Searches use Windows-style paths
 * whose letter case differs from the names on disk.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/FileFinder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

class FileFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Game/kavio.dll", "");
        folder.Write("Game/UI.DLL", "");
        // Ends in .bak, so *.dll has to pass over it although .dll occurs in its name.
        folder.Write("Game/gfx.dll.bak", "");
        folder.Write("Game/readme", "");
        folder.Write("Game/Mods/x.dll", "");
    }

    // The full names the finder walks through for a search path.
    std::vector<std::string> Walk(const std::string& searchPath) {
        std::vector<std::string> names;
        CFileFinder finder;
        for (finder.FindFirst(searchPath.c_str()); finder.GetHandle() != INVALID_HANDLE_VALUE;
             finder.FindNext())
            names.push_back(finder.GetFullName());
        // Close succeeds even when the search found nothing or has already run to its end.
        EXPECT_TRUE(finder.Close());
        return names;
    }

    CTempFolder folder;
};

TEST_F(FileFinderTest, MasksMatchWithoutRegardToCase) {
    const std::string game = folder.Windows() + "\\Game\\";
    // Names are expected in alphabetical order without regard to case, so Mods comes between
    // kavio.dll and readme. The mask *.* also takes readme, which has no dot, and the folder Mods,
    // but no entries for the folder itself or its parent.
    const struct {
        std::string searchPath;
        std::vector<std::string> names;
    } cases[] = {
        {folder.Windows() + "\\game\\*.dll", {game + "kavio.dll", game + "UI.DLL"}},
        {folder.Windows() + "\\GAME\\?i.dll", {game + "UI.DLL"}},
        {folder.Windows() + "\\game\\*.*",
         {game + "gfx.dll.bak", game + "kavio.dll", game + "Mods", game + "readme", game + "UI.DLL"}},
        {folder.Windows() + "\\game\\readme", {game + "readme"}},
        {folder.Windows() + "\\game\\*.exe", {}},
        {folder.Windows() + "\\missing\\*.dll", {}},
    };
    for (const auto& c : cases) {
        // The full name keeps the folder as the search gave it, made absolute.
        std::vector<std::string> names = Walk(c.searchPath);
        std::vector<std::string> expected;
        const std::string given = c.searchPath.substr(0, c.searchPath.rfind('\\') + 1);
        for (const std::string& name : c.names)
            expected.push_back(given + name.substr(game.size()));
        EXPECT_EQ(names, expected) << c.searchPath;
    }
}

TEST_F(FileFinderTest, FolderIsMadeAbsoluteAndNoSearchStaysClosed) {
    {
        // Relative searches resolve against the working folder, which is changed for this block
        // alone.
        const CWorkingFolder working(folder.Path());
        EXPECT_EQ(Walk("game\\mods\\*.dll"),
                  std::vector<std::string>{folder.Windows() + "\\game\\mods\\x.dll"});
        EXPECT_EQ(Walk(".\\game\\mods\\*.dll"),
                  std::vector<std::string>{folder.Windows() + "\\game\\mods\\x.dll"});
        // A lone leading backslash is the root, not the current folder.
        const std::string top = std::string("\\").append(std::next(folder.Path().begin())->string());
        // The first part of the path after the root, searched as \name, comes back unchanged,
        // without the working folder in front.
        EXPECT_EQ(Walk(top), std::vector<std::string>{top});
    }

    CFileFinder finder;
    EXPECT_TRUE(finder.Close());
    finder.FindNext();  // nothing open: nothing happens
    EXPECT_EQ(finder.GetHandle(), INVALID_HANDLE_VALUE);
}

}  // namespace
