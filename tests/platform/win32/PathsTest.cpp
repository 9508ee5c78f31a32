/*
 * Checks how Windows paths are turned into native ones and how a path is tested for staying inside
 * a folder. ToNativePath turns backslashes into slashes and matches each component to what is on
 * disk without regard to case; StaysInsideFolder also follows symbolic links. Every test works on
 * a small tree made anew by the fixture. The tree needs a file system that tells case apart, since
 * one test puts two names there that differ in case only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace fs = std::filesystem;

namespace {

// Spells the tree in mixed case, so that a path given in another case must be corrected to match.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("Data/Maps/Desert.XML", "x");
        root.Write("Data/consts.xml", "x");
    }

    std::string Root() const { return root.Path().string(); }
    CTempFolder root;
};

// Matching goes on as far as components exist. In \data\maps\new\file.sav the first two become
// Data and Maps; "new" is not there, so it and all after it keep their spelling. Dots and a
// closing separator stay in the result.
TEST_F(PathsTest, ResolvesEachComponentWithoutRegardToCase) {
    const struct {
        std::string given;
        std::string expected;
    } cases[] = {
        {"\\Data\\Maps\\Desert.XML", "/Data/Maps/Desert.XML"},       // exact, backslashes turned
        {"\\data\\maps\\desert.xml", "/Data/Maps/Desert.XML"},       // every component folded
        {"/DATA/Consts.Xml", "/Data/consts.xml"},                    // mixed separators
        {"\\data\\maps\\new\\file.sav", "/Data/Maps/new/file.sav"},  // the rest kept as given
        {"\\data\\.\\maps\\..\\CONSTS.XML", "/Data/./Maps/../consts.xml"},
        {"\\data\\maps\\", "/Data/Maps/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToNativePath(Root() + c.given), Root() + c.expected) << c.given;
}

// The result stays relative, with a leading "./" kept if given, and an empty path stays empty.
TEST_F(PathsTest, RelativePathsResolveFromTheCurrentFolder) {
    const CWorkingFolder working(root.Path());
    EXPECT_EQ(ToNativePath("data\\MAPS\\desert.xml"), "Data/Maps/Desert.XML");
    EXPECT_EQ(ToNativePath(".\\data\\Consts.xml"), "./Data/consts.xml");
    EXPECT_EQ(ToNativePath("missing\\x"), "missing/x");
    EXPECT_EQ(ToNativePath(""), "");
}

TEST_F(PathsTest, ExactCaseWinsOverAnotherCase) {
    // Joins the consts.xml of the fixture, so the folder now holds two names that differ in case
    // only.
    root.Write("Data/CONSTS.XML", "y");
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\CONSTS.XML"), Root() + "/Data/CONSTS.XML");
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\consts.xml"), Root() + "/Data/consts.xml");
    // Two candidates and neither exact: the choice does not depend on listing order.
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\Consts.xml"), Root() + "/Data/CONSTS.XML");
}

TEST_F(PathsTest, StaysInsideFolderFollowsEveryLinkOnTheWay) {
    const fs::path outside = root.Path() / "Outside";
    root.Write("Outside/x.txt", "x");
    fs::create_directory_symlink(outside, root.Path() / "Data" / "out");
    fs::create_symlink(outside / "x.txt", root.Path() / "Data" / "file.lnk");
    // Leads to a file that does not exist, but whose place would be outside.
    fs::create_symlink(outside / "missing.txt", root.Path() / "Data" / "nowhere");
    fs::create_directory_symlink(root.Path() / "Data" / "Maps", root.Path() / "Data" / "in");
    // In lower case, while the folder is "Data": the folder argument is matched without regard to
    // case too.
    const std::string data = Root() + "\\data";
    const struct {
        std::string path;
        bool followLast;
        bool inside;
    } cases[] = {
        {data + "\\maps\\desert.xml", true, true},
        {data + "\\new\\deeper\\file.sav", true, true},  // made inside the nearest folder that exists
        {data + "\\in\\new.xml", true, true},            // a link that stays inside
        {data, true, true},
        {data + "\\out\\x.txt", true, false},
        {data + "\\out\\new\\file.sav", true, false},
        {data + "\\OUT\\x.txt", true, false},  // any case reaches the same link
        {data + "\\file.lnk", true, false},
        {data + "\\file.lnk", false, true},  // the link itself
        {data + "\\out\\x.txt", false, false},
        {data + "\\nowhere", true, false},  // a file made there would land outside
        {data + "\\nowhere", false, true},
        {Root() + "\\Outside\\x.txt", true, false},
    };
    // followLast says whether a link in the last component is followed. For file.lnk, true asks
    // about its target, which is outside, and false about the link itself, which lies in Data.
    // Links earlier in the path are followed either way, so out\x.txt is outside in both cases.
    for (const auto& c : cases)
        EXPECT_EQ(StaysInsideFolder(data, c.path, c.followLast), c.inside) << c.path << " " << c.followLast;
    // A folder that does not exist holds nothing, not even a path spelled below it.
    EXPECT_FALSE(StaysInsideFolder(Root() + "\\missing", Root() + "\\missing\\x", true));
    // The root folder holds everything, wherever a link leads.
    EXPECT_TRUE(StaysInsideFolder("\\", data + "\\out\\x.txt", true));
}

}  // namespace
