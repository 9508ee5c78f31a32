#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/multiplayer/transfer/MapPacking.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"

namespace {

// A data folder of its own as the main storage.
class MapPackingTest : public testing::Test {
protected:
    void SetUp() override { oMain.Use(oFolder); }

    CDataFolder oFolder;
    CMainStorageSlot oMain;
};

TEST_F(MapPackingTest, AFilePacksWithinTheBoundAndUnpacksToItself) {
    const std::string contents[] = {std::string(), "x", Noise(70000), std::string(200000, 'a') + Noise(300)};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        oFolder.Write("maps\\file.bin", content);
        std::vector<uint8_t> packed{1, 2, 3};
        int realSize = -5;
        ASSERT_TRUE(PackMapFile("maps\\file.bin", &packed, &realSize));
        EXPECT_EQ(realSize, static_cast<int>(content.size()));
        EXPECT_LE(static_cast<int>(packed.size()), GetMaxPackedSize(realSize));
        std::vector<uint8_t> real;
        ASSERT_TRUE(UnpackMapFile(packed, realSize, &real));
        EXPECT_EQ(std::string(real.begin(), real.end()), content);
    }
}

TEST_F(MapPackingTest, AFileThatCannotBeReadGoesOutEmpty) {
    std::vector<uint8_t> packed{1, 2, 3};
    int realSize = 9;
    EXPECT_FALSE(PackMapFile("maps\\missing.cvm", &packed, &realSize));
    EXPECT_TRUE(packed.empty());
    EXPECT_EQ(realSize, 0);
    EXPECT_FALSE(PackMapFile("", &packed, &realSize));
}

TEST_F(MapPackingTest, OnlyOneWholeStreamOfTheAnnouncedSizeUnpacks) {
    const std::string real = Noise(5000) + std::string(5000, 'z');
    const Bytes packed = Deflate(real);
    const Bytes cut(packed.begin(), packed.end() - 3);
    Bytes trailing = packed;
    trailing.push_back(0);
    struct SCase {
        const char* name;
        Bytes packed;
        int realSize;
        bool unpacks;
    };
    const SCase cases[] = {
        {"whole", packed, 10000, true},
        {"cut short", cut, 10000, false},
        {"longer than announced", packed, 9999, false},
        {"shorter than announced", packed, 10001, false},
        {"bytes after the end", trailing, 10000, false},
        {"nothing", {}, 0, false},
        {"not deflate", Bytes(100, 0xFF), 10000, false},
        {"a size above the cap", packed, MAX_MAP_FILE_SIZE + 1, false},
        {"a negative size", packed, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out{7};
        EXPECT_EQ(UnpackMapFile(c.packed, c.realSize, &out), c.unpacks);
        EXPECT_EQ(out.size(), c.unpacks ? static_cast<size_t>(c.realSize) : 0u);
    }
}

TEST_F(MapPackingTest, ThePackedBoundCoversEveryFileSizeUpToTheCap) {
    EXPECT_GT(GetMaxPackedSize(0), 0);
    EXPECT_GT(GetMaxPackedSize(MAX_MAP_FILE_SIZE), MAX_MAP_FILE_SIZE);
    EXPECT_EQ(GetMaxPackedSize(MAX_MAP_FILE_SIZE + 1), -1);
    EXPECT_EQ(GetMaxPackedSize(-1), -1);
}

TEST_F(MapPackingTest, ThePackageHoldsTheMapScriptAndText) {
    oFolder.Write("maps\\Alpha.cvm", Noise(9000));
    oFolder.Write("maps\\alpha.lua", "print(1)");
    oFolder.Write("maps\\Alpha.txt", "Hello");
    struct SCase {
        const char* script;
        const char* text;
        int scriptSize;
        const char* textBytes;
    };
    const SCase cases[] = {
        {"maps\\alpha.lua", "maps\\Alpha.txt", 8, "Hello"},
        {"", "maps\\Alpha.txt", 0, "Hello"},
        {"maps\\missing.lua", "maps\\missing.txt", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.script);
        SMapTransferData transfer;
        transfer.map.fileName = "maps\\Alpha.cvm";
        transfer.script.fileName = c.script;
        transfer.textFileName = c.text;
        PrepareMapTransfer(&transfer);
        EXPECT_TRUE(transfer.packed);
        EXPECT_EQ(transfer.map.realSize, 9000);
        EXPECT_EQ(transfer.script.realSize, c.scriptSize);
        EXPECT_EQ(transfer.script.bytes.empty(), c.scriptSize == 0);
        EXPECT_EQ(std::string(transfer.textBytes.begin(), transfer.textBytes.end()), c.textBytes);
    }
}

}  // namespace
