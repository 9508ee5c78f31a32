#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/win32/Paths.h"

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("paths-test-" + std::to_string(::getpid()));
        fs::create_directories(root / "Data" / "Maps");
        std::ofstream(root / "Data" / "Maps" / "Desert.XML") << "x";
        std::ofstream(root / "Data" / "consts.xml") << "x";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Root() const { return root.string(); }
    fs::path root;
};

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

TEST_F(PathsTest, RelativePathsResolveFromTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(ToNativePath("data\\MAPS\\desert.xml"), "Data/Maps/Desert.XML");
    EXPECT_EQ(ToNativePath(".\\data\\Consts.xml"), "./Data/consts.xml");
    EXPECT_EQ(ToNativePath("missing\\x"), "missing/x");
    EXPECT_EQ(ToNativePath(""), "");
    fs::current_path(previous);
}

TEST_F(PathsTest, ExactCaseWinsOverAnotherCase) {
    std::ofstream(root / "Data" / "CONSTS.XML") << "y";
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\CONSTS.XML"), Root() + "/Data/CONSTS.XML");
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\consts.xml"), Root() + "/Data/consts.xml");
    // Two candidates and neither exact: the choice does not depend on listing order.
    EXPECT_EQ(ToNativePath(Root() + "\\Data\\Consts.xml"), Root() + "/Data/CONSTS.XML");
}

}  // namespace
