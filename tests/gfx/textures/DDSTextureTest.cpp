// Textures read from DDS files of the main data storage: what the header
// gives, how the levels land in the device's memory, what a damaged file
// or a refusing device leaves behind, and the picture that stands in for a
// missing file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/textures/DDSReader.h"
#include "gfx/textures/TextureFormats.h"
#include "tests/gfx/textures/TextureTestSupport.h"
#include "tests/support/DDSFiles.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class DDSTextureTest : public CTextureFixture {
protected:
    // Writes the sample file under its name and loads a new texture from it.
    CRefPtr<CTexture> LoadSample(const SSampleDDSFile& sample, int flag, bool* loaded) {
        WriteFile(sample.name, sample.bytes);
        // Each call makes a new texture, so a header load and a whole load of one sample share no
        // state.
        CRefPtr<CTexture> texture = NamedTexture(sample.name);
        *loaded = texture->Load(flag);
        return texture;
    }

    // The pattern bytes of every stored level, read back through the
    // texture's locks.
    void ExpectLevels(IGFXTexture* texture, const std::vector<SStoredLevel>& levels) {
        for (size_t level = 0; level < levels.size(); ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            // The expected bytes depend on both the level and the offset, so a row or level that
            // lands in the wrong place shows up as a difference. LockedLevel is given the stored
            // row size and gives back the rows to compare with this.
            Bytes expected(levels[level].Bytes());
            for (size_t offset = 0; offset < expected.size(); ++offset)
                expected[offset] = LevelByte(static_cast<int>(level), offset);
            EXPECT_EQ(
                LockedLevel(texture, static_cast<int>(level), levels[level].rowBytes, levels[level].rows),
                expected);
        }
    }
};

TEST_F(DDSTextureTest, SampleFilesLoadAsTheirHeadersSay) {
    struct SExpected {
        const char* name;
        bool header;
        int width;
        int height;
        int code;
        // Levels read by a whole load; 0 when it fails.
        int levels;
    };
    // The rows stand in the order of SampleDDSFiles, since the loop pairs the two lists by
    // position. A sample that fails at its header keeps the undescribed sides of -1. One that
    // fails later keeps the description its header gave, as truncated_level does with 8 by 4.
    const SExpected CASES[] = {
        {"dxt1_256x64_9_levels", true, 256, 64, TEXTURE_CODE_DXT1, 9},
        {"dxt5_8x8_4_levels", true, 8, 8, TEXTURE_CODE_DXT5, 4},
        {"a1r5g5b5", true, 8, 4, TEXTURE_CODE_A1R5G5B5, 1},
        {"a4r4g4b4", true, 8, 4, TEXTURE_CODE_A4R4G4B4, 1},
        {"r5g6b5", true, 8, 4, TEXTURE_CODE_R5G6B5, 1},
        {"a8r8g8b8", true, 8, 4, TEXTURE_CODE_A8R8G8B8, 1},
        // A pixel format the engine cannot draw reads its header, but the
        // whole load stops before the device is asked, with a message. Its
        // channel masks name the format: red and blue swapped is another.
        {"x8r8g8b8", true, 8, 4, TEXTURE_CODE_UNKNOWN, 0},
        {"a8b8g8r8", true, 8, 4, TEXTURE_CODE_UNKNOWN, 0},
        {"r8g8b8", true, 8, 4, TEXTURE_CODE_UNKNOWN, 0},
        {"x1r5g5b5", true, 8, 4, TEXTURE_CODE_UNKNOWN, 0},
        {"b5g6r5", true, 8, 4, TEXTURE_CODE_UNKNOWN, 0},
        {"unknown_fourcc", true, 8, 8, TEXTURE_CODE_UNKNOWN, 0},
        {"bad_magic", false, -1, -1, 0, 0},
        {"short_header", false, -1, -1, 0, 0},
        {"truncated_level", true, 8, 4, TEXTURE_CODE_A8R8G8B8, 0},
        {"mip_count_10_for_256", false, -1, -1, 0, 0},
        {"mip_count_1000", false, -1, -1, 0, 0},
        {"width_0", false, -1, -1, 0, 0},
        {"height_65536", false, -1, -1, 0, 0},
        {"width_8192_without_levels", true, 8192, 1, TEXTURE_CODE_A8R8G8B8, 0},
    };
    const std::vector<SSampleDDSFile> samples = SampleDDSFiles();
    // The count here and the name inside the loop stop the test when a sample is added or moved
    // without its row here, before results are compared with the wrong expectations.
    ASSERT_EQ(samples.size(), std::size(CASES));
    for (size_t i = 0; i < samples.size(); ++i) {
        const SExpected& expected = CASES[i];
        ASSERT_EQ(samples[i].name, expected.name);
        SCOPED_TRACE(expected.name);
        bool loaded = false;
        // Flag 1 reads the header alone, flag 0 the whole texture.
        CRefPtr<CTexture> header = LoadSample(samples[i], 1, &loaded);
        EXPECT_EQ(loaded, expected.header);
        EXPECT_EQ(header->GetWidth(0), expected.width);
        EXPECT_EQ(header->GetHeight(0), expected.height);
        EXPECT_EQ(header->GetFormat(), expected.code);
        // This relies on the log being cleared at the end of each round, as the whole load below
        // fills it.
        EXPECT_EQ(d3d->log, Lines{}) << "a header is read without the device";

        // The capture begins after the header load, so the message searched for below can only
        // come from the whole load.
        const CDebugOutputCapture output;
        CRefPtr<CTexture> whole = LoadSample(samples[i], 0, &loaded);
        // The message belongs only to files whose header is good but whose format has no code. A
        // damaged header or a truncated level must fail without it.
        EXPECT_EQ(output.Text().find("Texture \"" + samples[i].name + "\": the file's pixel format") !=
                      std::string::npos,
                  expected.header && expected.code == TEXTURE_CODE_UNKNOWN)
            << output.Text();
        EXPECT_EQ(loaded, expected.levels > 0);
        EXPECT_EQ(whole->HeldD3DTexture() != nullptr, expected.levels > 0);
        // A failing file must be found out before the device is asked. Even truncated_level, with
        // a good header and a known format, expects no texture to be created.
        EXPECT_EQ(d3d->Count("CreateTexture"), expected.levels > 0 ? 1 : 0);
        // Each level is locked once and unlocked once, so the 9 levels of the first sample give 9
        // of each.
        EXPECT_EQ(d3d->Count("LockRect texture"), expected.levels);
        EXPECT_EQ(d3d->Count("UnlockRect texture"), expected.levels);
        if (expected.levels > 0) {
            // The logged numbers are width, height, levels, usage, Direct3D format and pool; the
            // closing 1 is the managed pool.
            EXPECT_TRUE(d3d->Logged("CreateTexture " + std::to_string(expected.width) + " " +
                                    std::to_string(expected.height) + " " + std::to_string(expected.levels) +
                                    " 0 " + std::to_string(TextureCodeFormat(expected.code)) + " 1"));
        }
        d3d->log.clear();
    }
}

TEST_F(DDSTextureTest, ADXT1LevelIsReadInRowsOfBlocksDownToOneBlock) {
    SDDSHeader header;
    header.width = 256;
    header.height = 64;
    header.formatCode = TEXTURE_CODE_DXT1;
    header.levels = 9;
    // Blocks across and down for each level, a block covering 4 by 4 texels. Level 0 is 256 / 4 =
    // 64 by 64 / 4 = 16, and level 4, at 16 by 4 texels, is 4 by 1. From there on the height is
    // less than a block but still takes a whole one, and so does the width from level 7.
    const int BLOCKS[][2] = {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}, {1, 1}, {1, 1}};
    for (int level = 0; level < header.levels; ++level) {
        const SDDSLevel layout = DDSLevelLayout(header, level);
        // A DXT1 block takes 8 bytes, so the first level has rows of 64 * 8 = 512 bytes.
        EXPECT_EQ(layout.rowBytes, static_cast<size_t>(BLOCKS[level][0]) * 8) << level;
        EXPECT_EQ(layout.rows, BLOCKS[level][1]) << level;
    }
    // DXT3 blocks take 16 bytes, which is the whole row of the last level.
    header.formatCode = TEXTURE_CODE_DXT3;
    EXPECT_EQ(DDSLevelLayout(header, 8).rowBytes, 16u);
    // Without blocks a row is counted in texels: level 2 is 64 by 16, at 2 bytes each 128 bytes in
    // 16 rows.
    header.formatCode = TEXTURE_CODE_R5G6B5;
    EXPECT_EQ(DDSLevelLayout(header, 2).rowBytes, 128u);
    EXPECT_EQ(DDSLevelLayout(header, 2).rows, 16);
}

TEST_F(DDSTextureTest, RowsLandAtEachPitchStepOrAllAtOnceWhenPacked) {
    const SSampleDDSFile sample = SampleDDSFiles().front();
    ASSERT_EQ(sample.name, "dxt1_256x64_9_levels");
    const std::vector<SStoredLevel> levels = LevelsDXT1(256, 64, 9);
    // With padding the pitch is 16 bytes more than a stored row, so rows have to be placed one by
    // one. Without it the rows lie end to end and the level can be filled in one piece. Both must
    // read back the same.
    for (UINT padding : {16u, 0u}) {
        SCOPED_TRACE("padding " + std::to_string(padding));
        d3d->texturePadding = padding;
        bool loaded = false;
        CRefPtr<CTexture> texture = LoadSample(sample, 0, &loaded);
        ASSERT_TRUE(loaded);
        ExpectLevels(texture, levels);
        // The gap after each row is never written.
        D3DLOCKED_RECT locked = {};
        ASSERT_TRUE(texture->LockRect(0, &locked));
        EXPECT_EQ(static_cast<size_t>(locked.Pitch), levels[0].rowBytes + padding);
        const auto* bits = static_cast<const uint8_t*>(locked.pBits);
        // Without padding the byte after a row is the first of the next one, so the gap is looked
        // at only when there is one.
        for (int row = 0; padding != 0 && row < levels[0].rows; ++row)
            EXPECT_EQ(bits[row * locked.Pitch + static_cast<int>(levels[0].rowBytes)], 0) << row;
        texture->UnlockRect(0);
    }
}

TEST_F(DDSTextureTest, LevelsAreLockedWithoutSystemLockOrDirtyUpdate) {
    // A 2 by 2 texture has a second level of a single texel, the smallest file that shows the
    // flags on more than one level.
    SDDSFile twoLevels = RGBFile(2, 2, DDS_R5G6B5);
    twoLevels.mipCount = 2;
    WriteFile("small", DDSFileBytes(twoLevels, StoredLevels(2, 2, 2, 1, 2)));
    EXPECT_TRUE(NamedTexture("small")->Load(0));
    // The flags are logged in hexadecimal: 8800 is D3DLOCK_NO_DIRTY_UPDATE (8000) with
    // D3DLOCK_NOSYSLOCK (800). Each level is unlocked before the next is locked.
    EXPECT_EQ(TextureCalls(),
              (Lines{"CreateTexture 2 2 2 0 23 1", "LockRect texture 1 0 all 8800", "UnlockRect texture 1 0",
                     "LockRect texture 1 1 all 8800", "UnlockRect texture 1 1"}));
}

TEST_F(DDSTextureTest, ADeviceThatRefusesTheTextureFailsTheLoadWithNothingLocked) {
    WriteFile("refused", DDSFileBytes(RGBFile(8, 4, DDS_A8R8G8B8), Levels32(8, 4)));
    // The queued result answers the next creation only; later ones succeed again, which the last
    // check of this test needs.
    d3d->createTexture.next = {D3DERR_INVALIDCALL};
    CRefPtr<CTexture> texture = NamedTexture("refused");
    EXPECT_FALSE(texture->Load(0));
    // An invalid call is not a lack of memory, so the engine asks just once, and no lock follows.
    EXPECT_EQ(TextureCalls(), Lines{"CreateTexture 8 4 1 0 21 1"});
    EXPECT_EQ(texture->HeldD3DTexture(), nullptr);
    // The next draw asks again, and this time the device makes it.
    EXPECT_NE(texture->GetD3DTexture(), nullptr);
}

TEST_F(DDSTextureTest, SidesBeyondTheDevicesMaximumAreRefused) {
    d3d->adapters.at(0).caps.MaxTextureWidth = 4;
    d3d->adapters.at(0).caps.MaxTextureHeight = 8;
    // The limits were changed after the fixture had made its engine, so a new one is started on
    // the changed device and put in the singleton slot for the textures to find.
    engine = NewEngine();
    StartDevice();
    oEngineSlot.emplace(SINGLETON_GFX, engine.Get());
    WriteFile("wide", DDSFileBytes(RGBFile(8, 4, DDS_A8R8G8B8), Levels32(8, 4)));
    WriteFile("fits", DDSFileBytes(RGBFile(4, 8, DDS_A8R8G8B8), Levels32(4, 8)));
    d3d->log.clear();
    // The width of 8 is over the limit of 4, and the header load already refuses it. The other
    // file is 4 by 8, exactly at both limits, and must pass.
    EXPECT_FALSE(NamedTexture("wide")->Load(1));
    EXPECT_FALSE(NamedTexture("wide")->Load(0));
    EXPECT_TRUE(NamedTexture("fits")->Load(0));
    EXPECT_EQ(d3d->Count("CreateTexture"), 1);
}

TEST_F(DDSTextureTest, AMissingFileGivesTheImageModulesPictureAtEachPitchStep) {
    for (UINT padding : {16u, 0u}) {
        // Names that leave the storage are refused as missing files.
        for (const char* name : {"missing", "..\\outside", "\\absolute"}) {
            SCOPED_TRACE(std::string(name) + " padding " + std::to_string(padding));
            d3d->texturePadding = padding;
            CRefPtr<CTexture> header = NamedTexture(name);
            EXPECT_TRUE(header->Load(1));
            EXPECT_EQ(header->GetWidth(0), 32);
            EXPECT_EQ(header->GetHeight(0), 32);
            EXPECT_EQ(header->GetFormat(), TEXTURE_CODE_A8R8G8B8);
            EXPECT_EQ(d3d->log, Lines{});

            CRefPtr<CTexture> whole = NamedTexture(name);
            EXPECT_TRUE(whole->Load(0));
            EXPECT_EQ(d3d->Count("CreateTexture 32 32 1 0 21 1"), 1);
            Bytes expected;
            // Each pixel has a value of its own, counted up from the first, so a shifted or
            // repeated row cannot pass. A row is 32 * 4 = 128 bytes.
            for (uint32_t i = 0; i < 32 * 32; ++i)
                AppendWord(expected, CNumberingImages::STAND_IN_PIXEL + i);
            EXPECT_EQ(LockedLevel(whole, 0, 128, 32), expected);
            d3d->log.clear();
        }
    }
}

TEST_F(DDSTextureTest, WithoutTheImageModuleTheStandInKeepsItsCreatedContents) {
    // With the slot empty there is nobody to draw the picture, yet the load must still succeed and
    // create the texture. The zeros read back are the memory as the test device made it.
    oImagesSlot.reset();
    CRefPtr<CTexture> texture = NamedTexture("missing");
    EXPECT_TRUE(texture->Load(0));
    EXPECT_EQ(LockedLevel(texture, 0, 128, 32), Bytes(128 * 32, 0));
}

TEST_F(DDSTextureTest, TheFileNameTakesTheTextureExtension) {
    WriteFile("stone_h.dds", DDSFileBytes(RGBFile(16, 8, DDS_R5G6B5), Levels16(16, 8)));
    CRefPtr<CTexture> texture = NamedTexture("stone");
    EXPECT_TRUE(texture->Load(1));
    EXPECT_EQ(texture->GetWidth(0), 32) << "without the variable the name alone is the file";
    // The value is joined to the name as it stands, with no dot added: "stone" and "_h.dds" give
    // "stone_h.dds".
    SetGlobalVar("SharedResource.Texture.Ext", "_h.dds");
    texture = NamedTexture("stone");
    EXPECT_TRUE(texture->Load(1));
    EXPECT_EQ(texture->GetWidth(0), 16);
    // Sides halve at each level, so 8 becomes 8 >> 2 = 2.
    EXPECT_EQ(texture->GetHeight(2), 2);
    EXPECT_EQ(texture->GetFormat(), TEXTURE_CODE_R5G6B5);
}

TEST_F(DDSTextureTest, TheFirstDrawLoadsTheWholeTextureAndUnloadKeepsItsDescription) {
    WriteFile("grass", DDSFileBytes(RGBFile(8, 4, DDS_A1R5G5B5), Levels16(8, 4)));
    CRefPtr<CTexture> texture = NamedTexture("grass");
    ASSERT_TRUE(texture->Load(1));
    // Only the header has been read so far; asking for the Direct3D texture loads the levels, and
    // asking again gives the same object.
    IDirect3DTexture8* first = texture->GetD3DTexture();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(texture->GetD3DTexture(), first);
    EXPECT_TRUE(texture->Load(1)) << "a loaded texture stays as it is";
    EXPECT_EQ(d3d->Count("CreateTexture"), 1);
    ExpectLevels(texture, Levels16(8, 4));

    texture->Unload();
    EXPECT_EQ(texture->HeldD3DTexture(), nullptr);
    EXPECT_EQ(texture->GetEstimatedSize(), 0);
    EXPECT_EQ(texture->GetWidth(0), 8);
    EXPECT_EQ(texture->GetFormat(), TEXTURE_CODE_A1R5G5B5);
    // A lock does not load the texture by itself. It fails while none is held, whereas
    // GetD3DTexture below loads it anew, which makes the second creation.
    EXPECT_FALSE(texture->LockRect(0, nullptr));
    EXPECT_NE(texture->GetD3DTexture(), nullptr);
    EXPECT_EQ(d3d->Count("CreateTexture"), 2);
}

TEST_F(DDSTextureTest, SwapDataExchangesTheLoadedContentsOfTwoTextures) {
    WriteFile("a", DDSFileBytes(RGBFile(8, 4, DDS_A1R5G5B5), Levels16(8, 4)));
    CRefPtr<CTexture> loaded = NamedTexture("a");
    ASSERT_NE(loaded->GetD3DTexture(), nullptr);
    // The pointer and the size are taken before the swap, because afterwards this texture holds
    // neither.
    IDirect3DTexture8* d3dTexture = loaded->HeldD3DTexture();
    const int size = loaded->GetEstimatedSize();
    CRefPtr<CTexture> empty = NamedTexture("b");
    empty->SwapData(loaded);
    EXPECT_EQ(empty->HeldD3DTexture(), d3dTexture);
    EXPECT_EQ(empty->GetWidth(0), 8);
    EXPECT_EQ(empty->GetFormat(), TEXTURE_CODE_A1R5G5B5);
    EXPECT_EQ(empty->GetEstimatedSize(), size);
    // The name stays with its object; the Direct3D texture, the description and the size change
    // places. The other texture is left undescribed, with a width of -1.
    EXPECT_STREQ(empty->GetSharedResourceName(), "b");
    EXPECT_EQ(loaded->HeldD3DTexture(), nullptr);
    EXPECT_EQ(loaded->GetWidth(0), -1);
}

TEST_F(DDSTextureTest, ASavedTextureKeepsItsLastUseFrame) {
    CRefPtr<CTexture> saved = NamedTexture("a");
    saved->SetLastUseFrame(41);
    const Bytes bytes = Save([&](IStructureSaver* saver) { EXPECT_EQ(saved->Serialize(saver), 0); });
    CRefPtr<CTexture> read = NamedTexture("a");
    CRefPtr<IStructureSaver> reader = Open(bytes);
    // The frame is stored in a chunk of its own, four bytes long.
    EXPECT_EQ(reader->GetChunkLength(CHUNK_TEXTURE_LAST_USE), 4);
    read->Serialize(reader);
    EXPECT_EQ(read->GetLastUseFrame(), 41);
}

}  // namespace
