// The whole minimap run over a temporary main storage: the season's
// parameters, the tileset texture and the noise pictures are files made
// here, and the pictures written are read back. The tileset description is
// left out, so the terrain is black and a wood's plus stands out on it.
#include "game/mapgen/minimap/MiniMap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/KavioBinding.h"
#include "game/database/ObjectKinds.h"
#include "game/mapgen/images/ImageWriters.h"
#include "kavio/IDataStorage.h"
#include "tests/game/mapgen/minimap/MiniMapTestSupport.h"
#include "tests/support/CountingProgressHook.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/RecordTrees.h"
#include "tests/support/TGAClaims.h"

namespace {

constexpr const char* SEASON_FOLDER = "terrain\\sets\\1\\";
constexpr const char* TILESET = "tiles\\summer";
constexpr const char* OUTPUT = "maps\\mini";

class CreateMiniMapTest : public CMiniMapLayerTest {
protected:
    void SetUp() override {
        oParameters.Layers[MINIMAP_LAYER_WOODS].NoiseImage = "grain";
        oParameters.Layers[MINIMAP_LAYER_WOODS].ScaleNoise = true;
        oParameters.WoodRadius = 1;
        WriteParameters();
        ASSERT_TRUE(SaveImageDDS(Filled(4, 4, Opaque(1, 2, 3)), TILESET, TEXTURE_FORMAT_DXT1,
                                 TEXTURE_FORMAT_R5G6B5, TEXTURE_FORMAT_A8R8G8B8));
        pDatabase->Add("Pine", GAME_TYPE_OBJECT, nullptr, "objects\\flora\\pine");
        oMap.Terrain.tileset = TILESET;
        oMap.Terrain.tiles.SetSizes(MAP_TILES, MAP_TILES);
        oMap.SeasonFolder = SEASON_FOLDER;
        SMapObjectInfo pine;
        pine.Name = "Pine";
        pine.Position = {101.0f, 133.0f, 0.0f};  // cell (3, 4), image row 3
        oMap.Objects.push_back(pine);
    }

    void WriteParameters() {
        oStorage.Write(std::string("data/terrain/sets/1/minimap.xml"),
                       WriteRecordText(oParameters, MINIMAP_PARAMETERS_ELEMENT));
    }

    static SRMImageCreateParameter Output(int side, bool dds) {
        SRMImageCreateParameter output;
        output.FileName = OUTPUT;
        output.Size = {side, side};
        output.DDSFormat = dds;
        return output;
    }

    static bool Exists(const std::string& name) {
        auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
        return CRefPtr<IDataStream>(storage->OpenStream(name.c_str(), STREAM_ACCESS_READ)).Get() != nullptr;
    }

    CRefPtr<IImage> ReadPicture() {
        auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
        CRefPtr<IDataStream> stream = storage->OpenStream("maps\\mini.tga", STREAM_ACCESS_READ);
        return stream ? pImages->LoadTGA(stream) : nullptr;
    }

    // Black terrain with the wood's plus in the wood colour.
    std::vector<uint32_t> Expected() const {
        std::vector<std::string> rows(LAYER_SIDE, std::string(LAYER_SIDE, 'k'));
        rows[2][3] = rows[3][2] = rows[3][3] = rows[3][4] = rows[4][3] = 'w';
        return Golden(rows, {{'k', 0xFF000000}, {'w', oParameters.Layers[MINIMAP_LAYER_WOODS].Color}});
    }

    CMainStorageFolder oStorage;
    CMapInfo oMap;
};

TEST_F(CreateMiniMapTest, MapInfoWritesThePictureOfItsMap) {
    CRefPtr<CCountingProgressHook> progress = new CCountingProgressHook;
    ASSERT_TRUE(oMap.CreateMiniMap({Output(LAYER_SIDE, false)}, progress));
    EXPECT_EQ(progress->GetStep(), 10);
    // The layer size is written as it is: no resize blurs the plus, and the
    // missing noise picture leaves the wood's colour alone.
    EXPECT_EQ(PixelsOf(ReadPicture()), Expected());
}

TEST_F(CreateMiniMapTest, OtherSizesAreResized) {
    ASSERT_TRUE(CreateMiniMap(oMap, {Output(2 * LAYER_SIDE, false)}, nullptr));
    const CRefPtr<IImage> picture = ReadPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 2 * LAYER_SIDE);
    EXPECT_EQ(picture->GetHeight(), 2 * LAYER_SIDE);
}

TEST_F(CreateMiniMapTest, DDSFormatWritesThreeFilesAndTGAOne) {
    const struct {
        bool dds;
        bool tga;
        bool three;
    } cases[] = {{true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dds);
        const std::string name = c.dds ? "maps\\dds" : "maps\\tga";
        SRMImageCreateParameter output = Output(LAYER_SIDE, c.dds);
        output.FileName = name;
        ASSERT_TRUE(CreateMiniMap(oMap, {output}, nullptr));
        EXPECT_EQ(Exists(name + ".tga"), c.tga);
        for (const char* suffix : {"_c.dds", "_l.dds", "_h.dds"})
            EXPECT_EQ(Exists(name + suffix), c.three) << suffix;
    }
}

TEST_F(CreateMiniMapTest, NoiseModulatesItsLayer) {
    // Blue 0x20 where the mean blue is 0x40: the wood's blue halves.
    const CRefPtr<IImage> noise = Picture(2, {Opaque(9, 9, 0x20), Opaque(9, 9, 0x60)});
    ASSERT_TRUE(SaveImageTGA(noise, std::string(SEASON_FOLDER) + "grain"));
    oParameters.Layers[MINIMAP_LAYER_WOODS].ScaleNoise = false;
    WriteParameters();
    ASSERT_TRUE(CreateMiniMap(oMap, {Output(LAYER_SIDE, false)}, nullptr));
    const std::vector<uint32_t> pixels = PixelsOf(ReadPicture());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(LAYER_SIDE * LAYER_SIDE));
    // Wood blue 0xA5: 0x20 * 0xA5 / 0x40 at even columns, 0x60 * 0xA5 / 0x40
    // at odd ones; red and green stay 0.
    EXPECT_EQ(pixels[3 * LAYER_SIDE + 2], 0xFF000052u);
    EXPECT_EQ(pixels[3 * LAYER_SIDE + 3], 0xFF0000F7u);
}

// Noise is tiled over a layer of at most 8192 pixels a side; a run-length
// picture of a few bytes claiming more is refused before it is decoded, and
// its layer gets no noise.
TEST_F(CreateMiniMapTest, NoisePastTheLargestLayerIsRefusedUndecoded) {
    for (const bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "scaled" : "tiled");
        oParameters.Layers[MINIMAP_LAYER_WOODS].ScaleNoise = scaled;
        WriteParameters();
        ExpectClaimsRefusedUndecoded(
            8192, 0x20, 0x100000,
            [&](const Bytes& file) { oStorage.Write("data/terrain/sets/1/grain.tga", file); },
            [&] {
                ASSERT_TRUE(CreateMiniMap(oMap, {Output(LAYER_SIDE, false)}, nullptr));
                EXPECT_EQ(PixelsOf(ReadPicture()), Expected());
            });
    }
}

TEST_F(CreateMiniMapTest, FailsWithoutWhatItDrawsWith) {
    SRMMiniMapCreateParameter sixLayers = oParameters;
    sixLayers.Layers.resize(MINIMAP_LAYER_COUNT - 1);
    oStorage.Write(std::string("data/terrain/sets/2/minimap.xml"),
                   WriteRecordText(sixLayers, MINIMAP_PARAMETERS_ELEMENT));
    const struct {
        const char* name;
        const char* seasonFolder;
        const char* tileset;
    } cases[] = {
        {"no parameters", "terrain\\sets\\3\\", TILESET},
        {"six layers", "terrain\\sets\\2\\", TILESET},
        {"no texture", SEASON_FOLDER, "tiles\\winter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oMap.SeasonFolder = c.seasonFolder;
        oMap.Terrain.tileset = c.tileset;
        CRefPtr<CCountingProgressHook> progress = new CCountingProgressHook;
        EXPECT_FALSE(CreateMiniMap(oMap, {Output(LAYER_SIDE, false)}, progress));
        EXPECT_LT(progress->GetStep(), 10);
        EXPECT_FALSE(Exists("maps\\mini.tga"));
    }
}

}  // namespace
