#include "base/VisitedFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// One walk enters names in this order; every folder counts once, whatever
// name, case or link leads to it.
TEST(VisitedFoldersTest, EachFolderIsEnteredOnceByAnyName) {
    CTempFolder folder;
    CTempFolder outside;
    folder.Write("Data/Maps/m.xml", "m");
    outside.Write("Mods/x.txt", "x");
    std::filesystem::create_directory_symlink(".", folder.Path() / "Data" / "self");
    std::filesystem::create_directory_symlink("..", folder.Path() / "Data" / "Maps" / "up");
    std::filesystem::create_directory_symlink(outside.Path() / "Mods", folder.Path() / "mods");
    const struct {
        std::string name;
        bool entered;
    } cases[] = {
        {"Data", true},
        {"data\\self", false},  // a link to itself
        {"DATA\\MAPS", true},
        {"Data\\Maps\\up", false},     // a link to its parent
        {"Data\\Maps\\m.xml", false},  // not a folder
        {"missing", false},
        {"MODS", true},  // a folder outside the walk, once
        {"mods", false},
    };
    CVisitedFolders visited;
    for (const auto& c : cases)
        EXPECT_EQ(visited.Enter(folder.Windows(c.name)), c.entered) << c.name;
    EXPECT_TRUE(visited.Enter(outside.Windows()));
    EXPECT_FALSE(visited.Enter(outside.Windows("mods")));
}

}  // namespace
