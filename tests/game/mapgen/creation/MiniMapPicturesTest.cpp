// The minimap pictures of whole random maps, pinned by the checksums of
// their files: any change to how a layer is drawn, decorated, stacked,
// resized or written shows here as a changed file. The set's own parameters
// (outlines only) and parameters that switch on every decoration (shadows,
// embosses, noise, terrain shades) are each drawn on maps of two sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/Crc32.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "game/mapgen/records/RecordLoader.h"
#include "tests/game/mapgen/creation/RandomMapServices.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FolderFiles.h"
#include "tools/mapgen/Pictures.h"
#include "tools/mapgen/RecordFiles.h"

namespace {

constexpr const char* PINNED_MAP = "pinned";
constexpr const char* PINNED_PICTURE = "maps\\pinned_mission";
constexpr const char* SEASON = "terrain\\sets\\1\\";
constexpr const char* GRAIN = "grain";
constexpr const char* SPECKLE = "speckle";

struct SPinnedCase {
    const char* name;
    SRandomMapDataShape shape;
    bool decorated;
    int angle;
    // 0 writes TGA pictures, 1 DDS ones; each picture has its own names.
    std::vector<int> ddsFormats;
    // Each picture file below "maps" by its name, with its checksum.
    std::map<std::string, uint32_t> checksums;
};

void PrintTo(const SPinnedCase& pinned, std::ostream* out) { *out << pinned.name; }

// A noise picture whose pixels differ in every channel from their
// neighbours, so that both its tiling and its scaling show.
std::vector<uint8_t> MakeNoiseTGA(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000 | static_cast<uint32_t>((x * 37 + y * 11) % 256) << 16 |
                             static_cast<uint32_t>((x * 5 + y * 53) % 256) << 8 |
                             static_cast<uint32_t>(64 + (x ^ y) % 128));
    return EncodeTGA(width, height, pixels);
}

class MiniMapPicturesTest : public ::testing::TestWithParam<SPinnedCase>, protected CRandomMapServices {
protected:
    void SetUp() override {
        ASSERT_TRUE(MountRandomMapData(GetParam().shape));
        if (GetParam().decorated) {
            ASSERT_TRUE(DecorateEveryLayer());
        }
        oMission = MakeRandomMapMission(PINNED_MAP, PINNED_PICTURE);
    }

    // Every layer casts a shadow and is embossed, each by its own offsets;
    // the woods take a tiled noise picture and the terrain a scaled one,
    // and the terrain is shaded.
    bool DecorateEveryLayer() {
        const std::string data = oFolder.Windows("data");
        const std::string file = MiniMapParametersFileName(SEASON);
        SRMMiniMapCreateParameter parameters;
        if (!LoadRMRecord(file.substr(0, file.size() - 4), "", false, 0, MINIMAP_PARAMETERS_ELEMENT,
                          parameters))
            return false;
        for (int i = 0; i < MINIMAP_LAYER_COUNT; ++i) {
            SMiniMapLayer& layer = parameters.Layers[static_cast<size_t>(i)];
            layer.ShadowPoint = {1 + i % 3, i % 2 == 0 ? -2 : 1};
            layer.EmbossPoint = {i % 2 == 0 ? 2 : -3, 1 - i % 3};
            layer.EmbossFilterSize = 2 + i;
        }
        parameters.Layers[MINIMAP_LAYER_WOODS].NoiseImage = GRAIN;
        parameters.Layers[MINIMAP_LAYER_TERRAIN].NoiseImage = SPECKLE;
        parameters.Layers[MINIMAP_LAYER_TERRAIN].ScaleNoise = true;
        parameters.ShowTerrainShades = true;
        parameters.TerrainShadeRatio = 0.4f;
        return WriteRecordFile(DataPath(data, file), MINIMAP_PARAMETERS_ELEMENT, parameters) &&
               WriteBytesFile(DataPath(data, std::string(SEASON) + GRAIN + ".tga"), MakeNoiseTGA(7, 5)) &&
               WriteBytesFile(DataPath(data, std::string(SEASON) + SPECKLE + ".tga"), MakeNoiseTGA(40, 24));
    }

    // The pictures of the same map in each of the case's formats, by name,
    // with their checksums.
    std::map<std::string, uint32_t> CreatePictures() {
        for (const int ddsFormat : GetParam().ddsFormats) {
            Reseed();
            EXPECT_TRUE(CreateRandomMap(&oMission, RANDOM_MAP_CONTEXT, 0, 0, GetParam().angle, true,
                                        ddsFormat, nullptr, nullptr));
        }
        std::map<std::string, uint32_t> checksums;
        for (const auto& [name, bytes] : FolderFiles(oFolder.Path() / "data" / "maps"))
            if (name.ends_with(".tga") || name.ends_with(".dds"))
                checksums[name] = Crc32(0, bytes.data(), bytes.size());
        return checksums;
    }

    SMissionStats oMission;
    CDebugOutputCapture oQuiet{[](const char*) {}};
};

// Lines to paste into the table when the pictures are meant to change.
std::string Listed(const std::map<std::string, uint32_t>& checksums) {
    std::string text;
    char line[96];
    for (const auto& [name, checksum] : checksums) {
        std::snprintf(line, sizeof(line), "{\"%s\", 0x%08X},\n", name.c_str(), checksum);
        text += line;
    }
    return text;
}

TEST_P(MiniMapPicturesTest, EveryPictureFileKeepsItsBytes) {
    const std::map<std::string, uint32_t> checksums = CreatePictures();
    EXPECT_EQ(checksums, GetParam().checksums) << Listed(checksums);
}

// The typical map is written once: its fill takes most of the time.
const SPinnedCase PINNED_CASES[] = {
    {"MiniatureOutlined",
     MiniatureRandomMapShape(),
     false,
     0,
     {0, 1},
     {{"pinned.tga", 0x509F8E82},
      {"pinned_c.dds", 0x29BA8C7B},
      {"pinned_h.dds", 0x1C203BF9},
      {"pinned_l.dds", 0x496F797A},
      {"pinned_mission.tga", 0x9286968D},
      {"pinned_mission_c.dds", 0x4689C38F},
      {"pinned_mission_h.dds", 0xA5B5388F},
      {"pinned_mission_l.dds", 0x14D765BB}}},
    {"MiniatureDecorated",
     MiniatureRandomMapShape(),
     true,
     1,
     {0, 1},
     {{"pinned.tga", 0x076CFE80},
      {"pinned_c.dds", 0xE05826F7},
      {"pinned_h.dds", 0x747CC80A},
      {"pinned_l.dds", 0xCA434C3B},
      {"pinned_mission.tga", 0x0840E78D},
      {"pinned_mission_c.dds", 0xFE171328},
      {"pinned_mission_h.dds", 0xDD80E42C},
      {"pinned_mission_l.dds", 0x026F478A}}},
    {"TypicalDecorated",
     TypicalRandomMapShape(),
     true,
     0,
     {0},
     {{"pinned.tga", 0xAC431706}, {"pinned_mission.tga", 0x7BC47A0C}}},
};

INSTANTIATE_TEST_SUITE_P(Maps, MiniMapPicturesTest, ::testing::ValuesIn(PINNED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
