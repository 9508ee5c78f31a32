/*
 * Saves pictures through the TGA and DDS writers into a temporary folder and checks what lands on
 * disk. SetUp opens a storage on that folder and registers it as the main storage, the root
 * against which the writers resolve names. Results are checked from two sides: pixels are read
 * back through the storage and the image module, while folder listings come straight from the file
 * system, so a stray temporary file shows up too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/mapgen/images/ImageWriters.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "outside/image/IMultiLevelImage.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The main storage is the folder "Data" of a temporary folder: its capital
// shows whether the root kept its case.
class ImageWritersTest : public CImageModuleTest {
protected:
    void SetUp() override {
        // maps starts out empty, so tests can compare its whole listing with the files they
        // expect.
        fs::create_directories(oFolder.Path() / "Data" / "maps");
        // Tests append names straight to Root() with no separator between, so the path ends in a
        // backslash.
        pMain = GetKavioBinding().pSLS->CreateStorage((oFolder.Windows("Data") + "\\").c_str(),
                                                      STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        // A fatal failure in SetUp keeps the test body from running, so the tests use pMain
        // without checking it.
        ASSERT_TRUE(pMain);
        oMainSlot.Set(pMain);
    }

    std::string Root() const { return pMain->GetName(); }
    fs::path Maps() const { return oFolder.Path() / "Data" / "maps"; }
    // Takes a full path, as Maps() gives it, and makes it relative to the temporary folder for
    // Read.
    std::string Bytes(const fs::path& file) const { return oFolder.Read(fs::relative(file, oFolder.Path())); }

    // The names in a folder, temporary files included.
    static std::set<std::string> Listing(const fs::path& folder) {
        // A set, because directory_iterator promises no order for its entries.
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::vector<uint32_t> ReadTGA(const char* name) {
        CRefPtr<IDataStream> stream = pMain->OpenStream(name, STREAM_ACCESS_READ);
        CRefPtr<IImage> image = stream ? pImages->LoadTGA(stream) : nullptr;
        return PixelsOf(image);
    }

    // Level 0 of a DDS file; empty when it does not read.
    std::vector<uint32_t> ReadDDS(const char* name) {
        CRefPtr<IDataStream> stream = pMain->OpenStream(name, STREAM_ACCESS_READ);
        CRefPtr<IMultiLevelImage> texture = stream ? pImages->LoadTexture(stream) : nullptr;
        if (!texture)
            return {};
        const uint32_t* pixels = texture->GetLevelPixels(0);
        // Copied out because the texture's reference ends with this function.
        return std::vector<uint32_t>(pixels, pixels + texture->GetLevelWidth(0) * texture->GetLevelHeight(0));
    }

    CTempFolder oFolder;
    CTempFolder oElsewhere;
    CRefPtr<IDataStorage> pMain;
    // Declared last, so it is destroyed before the storage and the folders.
    CRegistrySlot oMainSlot{GetKavioBinding().pSingleton, SINGLETON_MAIN_STORAGE};
};

// The top bytes differ (FF, 80, 00, FF), so reading the picture back also tests alpha and the
// colour kept under a fully transparent pixel.
const std::vector<uint32_t> FOUR = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0};

TEST_F(ImageWritersTest, NamesLandBelowTheRootLowerCasedThere) {
    std::string lowerRoot = Root();
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    for (char& c : lowerRoot)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string given;
        fs::path file;  // below Data
    } cases[] = {
        {"a relative name", "maps\\Foo", "maps/foo.tga"},
        {"a new folder", "Pictures\\Mini\\A", "pictures/mini/a.tga"},
        {"a name that starts with the root", Root() + "Maps\\Bar", "maps/bar.tga"},
        {"the root in another case", lowerRoot + "maps\\Baz", "maps/baz.tga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveImageTGA(Picture(2, FOUR), c.given));
        EXPECT_TRUE(fs::is_regular_file(oFolder.Path() / "Data" / c.file));
        // Only a case-sensitive file system tells Data and data apart; there, a root lower-cased
        // along with the name would show as a second folder.
        EXPECT_FALSE(fs::exists(oFolder.Path() / "data"));
        EXPECT_EQ(ReadTGA(c.file.string().c_str()), FOUR);
    }
}

TEST_F(ImageWritersTest, NamesThatLeaveTheRootAreRefused) {
    // Three kinds of name and the empty one: those that climb out, those with a drive or a leading
    // backslash, and another folder's path in both notations. In maps\..\..\x the depth below the
    // root goes 1, 0, -1, so a harmless first part does not help.
    const std::string cases[] = {
        "..\\x",
        "maps\\..\\..\\x",
        "maps/../../x",
        Root() + "..\\x",
        "C:\\x",
        "c:x",
        "\\x",
        oElsewhere.Windows("x"),
        (oElsewhere.Path() / "x").string(),
        "",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SaveImageTGA(Picture(2, FOUR), name));
        EXPECT_FALSE(SaveImageDDS(Picture(2, FOUR), name, 1, 9, 6));
    }
    // The folder above Data is listed as well, since ..\x would land there. Comparing whole
    // listings also catches folders or temporary files made before the refusal.
    EXPECT_EQ(Listing(oFolder.Path()), std::set<std::string>{"Data"});
    EXPECT_EQ(Listing(oFolder.Path() / "Data"), std::set<std::string>{"maps"});
    EXPECT_TRUE(Listing(Maps()).empty());
    EXPECT_TRUE(Listing(oElsewhere.Path()).empty());
}

TEST_F(ImageWritersTest, ANewPictureReplacesTheEarlierFile) {
    ASSERT_TRUE(SaveImageTGA(Filled(3, 3, 0xFF000000), "maps\\foo"));
    // The sizes differ, 3 × 3 and then 2 × 2, so the pixels read back can only be the second
    // picture's.
    ASSERT_TRUE(SaveImageTGA(Picture(2, FOUR), "maps\\foo"));
    EXPECT_EQ(ReadTGA("maps\\foo.tga"), FOUR);
    EXPECT_EQ(Listing(Maps()), std::set<std::string>{"foo.tga"});
}

TEST_F(ImageWritersTest, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(SaveImageTGA(Picture(2, FOUR), "maps\\foo"));
    const std::string earlier = Bytes(Maps() / "foo.tga");
    {
        // The disk takes only part of the larger picture.
        CFileSizeLimit limit(earlier.size() + 100);
        EXPECT_FALSE(SaveImageTGA(Filled(64, 64, 0xFF336699), "maps\\foo"));
        // The first DDS file alone would take 128 + 256 × 8 = 2176 bytes as DXT1, so it already
        // fails and no foo_c.dds appears in the listing below.
        EXPECT_FALSE(SaveImageDDS(Filled(64, 64, 0xFF336699), "maps\\foo", 1, 9, 6));
    }
    // Whole bytes are compared, not pixels, so a rewritten header would count as a change too.
    EXPECT_EQ(Bytes(Maps() / "foo.tga"), earlier);
    EXPECT_EQ(Listing(Maps()), std::set<std::string>{"foo.tga"});

    // A folder in the file's place cannot be replaced by the file.
    fs::create_directory(Maps() / "held.tga");
    EXPECT_FALSE(SaveImageTGA(Picture(2, FOUR), "maps\\held"));
    EXPECT_TRUE(fs::is_directory(Maps() / "held.tga"));
    // A file in the place of the name's folder: nothing can be made.
    oFolder.Write("Data/maps/plain", "text");
    EXPECT_FALSE(SaveImageTGA(Picture(2, FOUR), "maps\\plain\\foo"));
    // The full listing shows that neither failed save left a temporary file behind.
    EXPECT_EQ(Listing(Maps()), (std::set<std::string>{"foo.tga", "held.tga", "plain"}));
    EXPECT_EQ(oFolder.Read("Data/maps/plain"), "text");
}

TEST_F(ImageWritersTest, WritesTheThreeDDSFilesWithTheirConversions) {
    // Two colours that every one of the three forms keeps exactly.
    std::vector<uint32_t> pixels;
    // Six red and ten white pixels in a single 4 × 4 block. DXT1 stores two end colours a block in
    // 5:6:5 bits, and channels of only 0 or 255 come through that unchanged.
    for (int i = 0; i < 16; ++i)
        pixels.push_back(i % 3 == 0 ? 0xFFFF0000 : 0xFFFFFFFF);
    ASSERT_TRUE(SaveImageDDS(Picture(4, pixels), "maps\\Foo", 1, 9, 6));
    EXPECT_EQ(Listing(Maps()), (std::set<std::string>{"foo_c.dds", "foo_h.dds", "foo_l.dds"}));
    // 4 × 4 pixels after the 128 header bytes: one DXT1 block, 16 bits and
    // 32 bits a pixel.
    EXPECT_EQ(fs::file_size(Maps() / "foo_c.dds"), 128u + 8u);
    // The exact size also shows that there is one level only: a 2 × 2 level at 16 bits would add 8
    // bytes.
    EXPECT_EQ(fs::file_size(Maps() / "foo_l.dds"), 128u + 32u);
    EXPECT_EQ(fs::file_size(Maps() / "foo_h.dds"), 128u + 64u);
    for (const char* name : {"maps\\foo_c.dds", "maps\\foo_l.dds", "maps\\foo_h.dds"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadDDS(name), pixels);
    }
}

TEST_F(ImageWritersTest, DDSFilesStopAtTheFirstThatCannotBeMade) {
    // A folder under the file's name blocks that one file. The files are made in the order _c, _l,
    // _h, and those finished before the failure stay: with a_l.dds blocked, a_c.dds is there and
    // a_h.dds is not.
    const struct {
        const char* blocked;
        std::set<std::string> written;
    } cases[] = {
        {"a_c.dds", {}},
        {"a_l.dds", {"a_c.dds"}},
        {"a_h.dds", {"a_c.dds", "a_l.dds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Clears the files and the blocking folder of the case before, which would otherwise show
        // in this listing.
        fs::remove_all(Maps());
        fs::create_directories(Maps() / c.blocked);
        EXPECT_FALSE(SaveImageDDS(Picture(2, FOUR), "maps\\a", 1, 9, 6));
        std::set<std::string> expected = c.written;
        // The blocking folder is still in place after the failed save, so it belongs to the
        // listing.
        expected.insert(c.blocked);
        EXPECT_EQ(Listing(Maps()), expected);
    }
}

TEST_F(ImageWritersTest, NoPictureOrConversionWritesNothing) {
    EXPECT_FALSE(SaveImageTGA(nullptr, "maps\\foo"));
    EXPECT_FALSE(SaveImageDDS(nullptr, "maps\\foo", 1, 9, 6));
    // A code the image module does not know ends the files at that one.
    EXPECT_FALSE(SaveImageDDS(Picture(2, FOUR), "maps\\foo", 1, 77, 6));
    // The unknown code 77 stands second, so foo_c.dds was already finished and stays, while the
    // third file is not made although its code 6 is a known one.
    EXPECT_EQ(Listing(Maps()), std::set<std::string>{"foo_c.dds"});
}

}  // namespace
