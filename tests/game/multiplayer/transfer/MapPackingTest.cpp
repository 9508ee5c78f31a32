/*
 * Tests how map files are packed for a transfer and unpacked again. CMapFilePacker reads one file
 * slice by slice, and its result must equal what a single Deflate call makes of the same contents;
 * UnpackMapFile must turn that back and reject anything but one whole stream of the announced
 * size. CMapPackageMaker does the same for the map, script and text together, spread over steps
 * that end at a deadline. The fixture makes a folder of its own the main storage, from which the
 * packers open files by name. Unreadable files must come out empty rather than partial.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/multiplayer/transfer/MapFilePacker.h"
#include "game/multiplayer/transfer/MapPackageMaker.h"
#include "game/multiplayer/transfer/MapPacking.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"
#include "tests/support/ArchiveMainStorage.h"
#include "tools/zip/ZipWriter.h"

namespace {

using Clock = CMapPackageMaker::Clock;

// Slices small enough for small files to need many.
constexpr int TEST_SLICE = 1000;
// More slices than any test's file has: only a hang reaches it.
constexpr int MOST_SLICES = 100000;

// A data folder of its own as the main storage.
class MapPackingTest : public testing::Test {
protected:
    void SetUp() override { oMain.Use(oFolder); }

    CDataFolder oFolder;
    CMainStorageSlot oMain;
};

// A file as a packer leaves it, and the bytes each of its slices read.
struct SSlicedFile {
    std::string bytes;
    int realSize = -1;
    std::vector<int> slices;
};

// Runs the packer until it is done and notes what each slice read. The bytes are taken only then,
// since a packer may still drop everything it has packed when a later slice fails.
SSlicedFile PackToTheEnd(CMapFilePacker* packer) {
    SSlicedFile file;
    for (int i = 0; i < MOST_SLICES && !packer->IsDone(); ++i)
        file.slices.push_back(packer->PackSlice());
    const Bytes bytes = packer->TakeBytes();
    file.bytes.assign(bytes.begin(), bytes.end());
    file.realSize = packer->GetRealSize();
    return file;
}

SSlicedFile PackInSlices(const std::string& name, bool pack) {
    CMapFilePacker packer(name, pack, TEST_SLICE);
    return PackToTheEnd(&packer);
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Hard for level 9: long runs of a few byte values.
std::string FewValues(size_t size) {
    std::string text = Noise(size, 3);
    // The cast to uint8_t keeps the result to 0, 1 and 2 where char is signed: byte 255 gives 255
    // % 3 = 0, while as a signed -1 it would give -1, a further value.
    for (char& c : text)
        c = static_cast<char>(static_cast<uint8_t>(c) % 3);
    return text;
}

TEST_F(MapPackingTest, AFilePacksSliceBySliceAsInOneCall) {
    // The sizes sit around the slice's edges: nothing, one byte, exactly one slice, three slices
    // and a byte, then two files of many slices, one hard to pack and one easy.
    const std::string contents[] = {std::string(),
                                    "x",
                                    std::string(TEST_SLICE, 'b'),
                                    FewValues(3 * TEST_SLICE + 1),
                                    Noise(70000),
                                    std::string(200000, 'a') + Noise(300)};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        oFolder.Write("maps\\file.bin", content);
        const SSlicedFile packed = PackInSlices("maps\\file.bin", true);
        EXPECT_EQ(packed.realSize, static_cast<int>(content.size()));
        // Cutting the input into slices must leave no trace in the output, so the bytes are
        // compared, not just what they unpack to.
        EXPECT_EQ(packed.bytes, Text(Deflate(content)));
        EXPECT_LE(static_cast<int>(packed.bytes.size()), GetMaxPackedSize(packed.realSize));
        std::vector<uint8_t> real;
        ASSERT_TRUE(UnpackMapFile(Bytes(packed.bytes.begin(), packed.bytes.end()), packed.realSize, &real));
        EXPECT_EQ(Text(real), content);
        // Whole slices but the last; an empty file takes one, to find so.
        const size_t expected = content.empty() ? 1 : (content.size() + TEST_SLICE - 1) / TEST_SLICE;
        // The checks below index slices by this count, so a wrong count must stop the test here.
        // For 3001 bytes it is (3001 + 999) / 1000 = 4, the last slice reading 1; for 1000 it is
        // 1, with no empty slice after it.
        ASSERT_EQ(packed.slices.size(), expected);
        for (size_t i = 0; i + 1 < expected; ++i)
            EXPECT_EQ(packed.slices[i], TEST_SLICE);
        EXPECT_EQ(packed.slices.back(), static_cast<int>(content.size() - (expected - 1) * TEST_SLICE));

        const SSlicedFile kept = PackInSlices("maps\\file.bin", false);
        EXPECT_EQ(kept.bytes, content);
        // Slices count the bytes read from the file, not those written, so packing makes no
        // difference to them.
        EXPECT_EQ(kept.slices, packed.slices);
    }
}

// A data folder whose maps lie in an archive, their entries deflated or
// stored: the archive's streams read slice by slice as the folder's do.
TEST_F(MapPackingTest, AFileInAnArchivePacksAsInOneCall) {
    // 5007 bytes take six slices, the last of 7 bytes.
    const std::string content = FewValues(5 * TEST_SLICE + 7);
    for (const EZipMethod method : {EZipMethod::DEFLATED, EZipMethod::STORED}) {
        SCOPED_TRACE(static_cast<int>(method));
        CZipWriter zip;
        zip.AddFile("maps\\file.bin", content, method, MakeDosStamp(2026, 12, 18, 12, 0, 0));
        // The fixture's folder has no such file, so the contents can come only from the archive.
        const CArchiveMainStorage main(zip.Finish());
        const SSlicedFile packed = PackInSlices("maps\\file.bin", true);
        EXPECT_EQ(packed.realSize, static_cast<int>(content.size()));
        EXPECT_EQ(packed.bytes, Text(Deflate(content)));
        EXPECT_EQ(packed.slices.size(), 6u);
        EXPECT_EQ(PackInSlices("maps\\file.bin", false).bytes, content);
    }
}

TEST_F(MapPackingTest, AFileThatCannotBeReadGoesOutEmpty) {
    oFolder.Write("maps\\large.cvm", "");
    // Growing an empty file gives it a size one byte past the cap without writing that much data.
    std::filesystem::resize_file(oFolder.Root() / "maps" / "large.cvm", MAX_MAP_FILE_SIZE + 1);
    const char* names[] = {"maps\\missing.cvm", "", "maps\\large.cvm"};
    for (const char* name : names) {
        for (bool pack : {true, false}) {
            SCOPED_TRACE(std::string(name) + (pack ? " packed" : " as it is"));
            const SSlicedFile file = PackInSlices(name, pack);
            // One slice that reads nothing finishes the packer, so a caller that loops until it is
            // done needs no special case for a file that failed.
            EXPECT_EQ(file.slices, std::vector<int>{0});
            EXPECT_TRUE(file.bytes.empty());
            EXPECT_EQ(file.realSize, 0);
        }
    }
}

TEST_F(MapPackingTest, AFileCutWhileItPacksGoesOutEmpty) {
    for (bool pack : {true, false}) {
        SCOPED_TRACE(pack);
        oFolder.Write("maps\\file.bin", Noise(5 * TEST_SLICE));
        CMapFilePacker packer("maps\\file.bin", pack, TEST_SLICE);
        EXPECT_EQ(packer.PackSlice(), TEST_SLICE);
        // The file had 5000 bytes when packing began, and 1000 have been read. Cut to 1500, it can
        // give the next slice only 500, so the packer cannot reach the size it started with.
        std::filesystem::resize_file(oFolder.Root() / "maps" / "file.bin", TEST_SLICE + TEST_SLICE / 2);
        const SSlicedFile file = PackToTheEnd(&packer);
        // The slice that meets the cut is the last, and the output of the good slice before it is
        // dropped too.
        EXPECT_EQ(file.slices.size(), 1u);
        EXPECT_TRUE(file.bytes.empty());
        EXPECT_EQ(file.realSize, 0);
    }
}

TEST_F(MapPackingTest, OnlyOneWholeStreamOfTheAnnouncedSizeUnpacks) {
    // Half noise and half one repeated byte, 10000 bytes in all; the cases below announce this
    // size or one beside it.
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
    // Each failing case breaks one condition. With nothing at all, even a real size of 0 does not
    // pass: an empty file still packs into a stream of some bytes, so no bytes are not a stream.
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
        // Starts with a byte in it, so that a failure must be seen to clear the output and not
        // merely leave it alone.
        std::vector<uint8_t> out{7};
        EXPECT_EQ(UnpackMapFile(c.packed, c.realSize, &out), c.unpacks);
        EXPECT_EQ(out.size(), c.unpacks ? static_cast<size_t>(c.realSize) : 0u);
    }
}

TEST_F(MapPackingTest, ThePackedBoundCoversEveryFileSizeUpToTheCap) {
    // The bound for an empty file is above zero because its packed stream still takes bytes. Sizes
    // outside 0 to the cap give -1, which no packed size can be within.
    EXPECT_GT(GetMaxPackedSize(0), 0);
    EXPECT_GT(GetMaxPackedSize(MAX_MAP_FILE_SIZE), MAX_MAP_FILE_SIZE);
    EXPECT_EQ(GetMaxPackedSize(MAX_MAP_FILE_SIZE + 1), -1);
    EXPECT_EQ(GetMaxPackedSize(-1), -1);
}

TEST_F(MapPackingTest, ThePackageHoldsTheMapScriptAndText) {
    const std::string map = Noise(9000);
    oFolder.Write("maps\\Alpha.cvm", map);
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
        CMapPackageMaker maker;
        // With a deadline that never comes, one call makes the whole package.
        EXPECT_TRUE(maker.PrepareMapTransfer(&transfer, Clock::time_point::max()));
        EXPECT_TRUE(transfer.packed);
        EXPECT_EQ(transfer.map.realSize, 9000);
        EXPECT_EQ(transfer.map.bytes, Deflate(map));
        EXPECT_EQ(transfer.script.realSize, c.scriptSize);
        // A script that is absent or cannot be read has no packed bytes at all, not the short
        // stream that an empty file would pack into.
        EXPECT_EQ(transfer.script.bytes.empty(), c.scriptSize == 0);
        EXPECT_EQ(Text(transfer.textBytes), c.textBytes);
    }
}

// A step whose deadline has passed packs one slice: a large package is made
// over many steps, none doing more than a slice, into what one call makes.
TEST_F(MapPackingTest, APackageIsMadeOverStepsOfOneSliceEach) {
    const std::string map = FewValues(9 * TEST_SLICE + 500);
    const std::string script = Noise(2 * TEST_SLICE);
    const std::string text = Noise(TEST_SLICE + 1, 5);
    oFolder.Write("maps\\Alpha.cvm", map);
    oFolder.Write("maps\\alpha.lua", script);
    oFolder.Write("maps\\Alpha.txt", text);
    // Gives each of the two packages its own unpacked data, with names only, so the second cannot
    // pass on the first one's results.
    const auto names = [] {
        SMapTransferData transfer;
        transfer.map.fileName = "maps\\Alpha.cvm";
        transfer.script.fileName = "maps\\alpha.lua";
        transfer.textFileName = "maps\\Alpha.txt";
        return transfer;
    };

    SMapTransferData stepped = names();
    CMapPackageMaker maker(TEST_SLICE);
    EXPECT_FALSE(maker.HasBegun());
    std::vector<int> steps;
    for (int i = 0; i < MOST_SLICES && !stepped.packed; ++i) {
        // This deadline has always passed, yet each call still packs one slice; without that, a
        // caller that is always late would never finish the package.
        maker.PrepareMapTransfer(&stepped, Clock::time_point::min());
        steps.push_back(maker.GetStepBytes());
    }
    EXPECT_TRUE(maker.HasBegun());
    // 10 slices of the map, 2 of the script, 2 of the text.
    const std::vector<int> expected = {1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                       1000, 1000, 500,  1000, 1000, 1000, 1};
    // A step does not run over into the next file: the map's last 500 bytes are a step of their
    // own, and the script's 2000 bytes take exactly two.
    EXPECT_EQ(steps, expected);

    SMapTransferData whole = names();
    EXPECT_TRUE(CMapPackageMaker(TEST_SLICE).PrepareMapTransfer(&whole, Clock::time_point::max()));
    EXPECT_EQ(stepped.map.bytes, whole.map.bytes);
    EXPECT_EQ(stepped.map.bytes, Deflate(map));
    EXPECT_EQ(stepped.map.realSize, static_cast<int>(map.size()));
    EXPECT_EQ(stepped.script.bytes, Deflate(script));
    EXPECT_EQ(stepped.script.realSize, static_cast<int>(script.size()));
    EXPECT_EQ(Text(stepped.textBytes), text);

    // A made package is not made again.
    EXPECT_TRUE(maker.PrepareMapTransfer(&stepped, Clock::time_point::min()));
    // Zero bytes show that the finished package was recognised and no file was read again.
    EXPECT_EQ(maker.GetStepBytes(), 0);
}

}  // namespace
