/*
 * Checks the parameters for creating a minimap and for saving its image. Helpers build the same
 * season twice, as XML text and as binary chunks, and the tests expect both to read into equal
 * records. To hold that, a value changed in a layer helper or in the season constants has to be
 * changed in its counterpart too. Further tests cover round trips, defaults, missing names, flags
 * above 1 and a chunk that the reader passes over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "tests/game/mapgen/records/RecordRoundTrips.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Must stay at 10 or below, because LayerItem puts the layer number into the colour as a single
// digit.
constexpr int LAYERS = 7;

Bytes StringChunk(uint8_t id, const std::string& text) {
    return CountedForm(id, static_cast<int32_t>(text.size()), Bytes(text.begin(), text.end()));
}

// Layer i of the season file: colour 0xFF00000i, shadow (i, -1), emboss
// filter i, noise picture "noise_i".
std::string LayerItem(int i) {
    // The eight digits of a colour are its four bytes in memory order, lowest first. For layer 3
    // the text 030000ff is read as 0xFF000003, and in the same way the border 00000080 becomes
    // 0x80000000.
    const std::string n = std::to_string(i);
    return "<item EmbossFilterSize=\"" + n + "\" ScaleNoise=\"1\"><Color>0" + n +
           "0000ff</Color><BorderColor>00000080</BorderColor><ShadowPoint x=\"" + n +
           "\" y=\"-1\"/><EmbossPoint x=\"0\" y=\"2\"/><EmbossType>01000000</EmbossType><NoiseImage>noise_" +
           n + "</NoiseImage><ScaleMethod>02000000</ScaleMethod></item>";
}

// The binary twin of LayerItem, value for value. INT32_MIN has the bits 0x80000000 of the border
// colour, and each point is a single chunk of two integers.
Bytes LayerChunk(int i) {
    return Chunk(1,
                 Concat({Chunk(1, Int32(static_cast<int32_t>(0xFF000000u + i))), Chunk(2, Int32(INT32_MIN)),
                         Chunk(3, Concat({Int32(i), Int32(-1)})), Chunk(4, Concat({Int32(0), Int32(2)})),
                         Chunk(5, Int32(i)), Chunk(6, Int32(1)), StringChunk(7, "noise_" + std::to_string(i)),
                         Chunk(8, {1}), Chunk(9, Int32(2))}));
}

// The layers are always the same; a caller chooses only the attributes, and may leave some out to
// get their defaults.
std::string SeasonFile(const std::string& attributes) {
    std::string layers;
    for (int i = 0; i < LAYERS; ++i)
        layers += LayerItem(i);
    return "<?xml version=\"1.0\"?>\n<base><MiniMapCreationParameters " + attributes + "><Layers>" + layers +
           "</Layers></MiniMapCreationParameters></base>\n";
}

// Layers are nested three deep: the record's chunk 1 holds a list in chunk 1, and in that each
// layer is again a chunk 1. The other fields follow the list, as bytes from the caller.
Bytes SeasonRecord(const Bytes& fieldsAfterLayers) {
    Bytes layers;
    for (int i = 0; i < LAYERS; ++i)
        layers = Concat({layers, LayerChunk(i)});
    return SavedStream(Chunk(1, Concat({Chunk(1, layers), fieldsAfterLayers})));
}

// Holds the same values as SEASON_FIELDS below, where they are chunks 3 to 8; the two must change
// together.
const std::string SEASON_ATTRIBUTES =
    "WoodRadius=\"3\" TerrainShadeRatio=\"0.25\" ShowAllBuildingsPassability=\"1\" "
    "ShowTerrainShades=\"0\" MinAlpha=\"16\" BridgeWidth=\"5\"";
const Bytes SEASON_FIELDS = Concat({Chunk(3, Int32(3)), Chunk(4, FloatBytes({0.25f})), Chunk(5, {1}),
                                    Chunk(6, {0}), Chunk(7, Int32(16)), Chunk(8, Int32(5))});

// Reads into a new record, so anything the text lacks keeps its default.
SRMMiniMapCreateParameter ReadSeasonFile(const std::string& xml) {
    SRMMiniMapCreateParameter parameters;
    ReadTree(xml,
             [&](IDataTree* tree) { SerializeTreeRecord(tree, MINIMAP_PARAMETERS_ELEMENT, parameters); });
    return parameters;
}

TEST(MiniMapParametersTest, ASeasonFileAndItsBinaryFormReadAlike) {
    EXPECT_EQ(MiniMapParametersFileName("terrain\\summer\\"), "terrain\\summer\\minimap.xml");
    const SRMMiniMapCreateParameter fromXML = ReadSeasonFile(SeasonFile(SEASON_ATTRIBUTES));
    const Bytes bytes = SeasonRecord(SEASON_FIELDS);
    SRMMiniMapCreateParameter fromBinary = ReadBinary<SRMMiniMapCreateParameter>(bytes);
    EXPECT_EQ(fromXML, fromBinary);
    // Saving what was read must give back the same bytes, which also fixes the order of the chunks
    // and the width of each field.
    EXPECT_EQ(SaveBinary(fromBinary), bytes);

    ASSERT_EQ(fromXML.Layers.size(), 7u);
    // Checks the values that vary with the layer number, which shows that the layers keep their
    // order.
    for (int i = 0; i < LAYERS; ++i) {
        const SMiniMapLayer& layer = fromXML.Layers[i];
        EXPECT_EQ(layer.Color, 0xFF000000u + i) << i;
        EXPECT_EQ(layer.NoiseImage, "noise_" + std::to_string(i));
        EXPECT_EQ(layer.ShadowPoint, (SIntPoint{i, -1}));
    }
    // The remaining fields are the same in every layer, so the first one stands for all.
    const SMiniMapLayer& layer = fromXML.Layers[0];
    EXPECT_EQ(layer.BorderColor, 0x80000000u);
    EXPECT_EQ(layer.EmbossPoint, (SIntPoint{0, 2}));
    EXPECT_EQ(layer.EmbossType, 1u);
    EXPECT_TRUE(layer.ScaleNoise);
    EXPECT_EQ(layer.ScaleMethod, 2);
    EXPECT_EQ(fromXML.WoodRadius, 3);
    EXPECT_EQ(fromXML.TerrainShadeRatio, 0.25f);
    EXPECT_TRUE(fromXML.ShowAllBuildingsPassability);
    EXPECT_FALSE(fromXML.ShowTerrainShades);
    EXPECT_EQ(fromXML.MinAlpha, 16);
    EXPECT_EQ(fromXML.BridgeWidth, 5);
}

TEST(MiniMapParametersTest, ParametersRoundTripInBothForms) {
    SRMMiniMapCreateParameter parameters = ReadSeasonFile(SeasonFile(SEASON_ATTRIBUTES));
    // An empty name in the last layer has to survive both forms as well.
    parameters.Layers[6].NoiseImage.clear();
    const std::string xml = WriteTree(
        [&](IDataTree* tree) { SerializeTreeRecord(tree, MINIMAP_PARAMETERS_ELEMENT, parameters); });
    EXPECT_EQ(ReadSeasonFile(xml), parameters);
    EXPECT_EQ(ReadBinary<SRMMiniMapCreateParameter>(SaveBinary(parameters)), parameters);

    SRMImageCreateParameter image;
    image.FileName = "maps\\minimap.dds";
    image.Size = {512, 256};
    image.DDSFormat = true;
    image.Brightness = 0.5f;
    image.Contrast = -1;
    image.Gamma = 2.2f;
    // The image parameters write straight into the base element, without an element of their own
    // around them.
    const std::string imageXML = WriteTree([&](IDataTree* tree) { image.SerializeTree(tree); });
    // ColorCorrection was never set, yet it is written as 0: fields at their default are not left
    // out of the file.
    EXPECT_EQ(imageXML,
              "<?xml version=\"1.0\"?>\n<base DDSFormat=\"1\" ColorCorrection=\"0\" Brightness=\"0.5\" "
              "Contrast=\"-1\" Gamma=\"2.2\"><FileName>maps\\minimap.dds</FileName>"
              "<Size x=\"512\" y=\"256\"/></base>\n");
    SRMImageCreateParameter fromXML;
    ReadTree(imageXML, [&](IDataTree* tree) { fromXML.SerializeTree(tree); });
    EXPECT_EQ(fromXML, image);
    const Bytes bytes = SaveBinary(image);
    // Each flag takes one byte and the size is one chunk of two integers. The contrast, set from a
    // whole number, is still stored as a float.
    EXPECT_EQ(bytes,
              SavedStream(Chunk(
                  1, Concat({StringChunk(1, "maps\\minimap.dds"), Chunk(2, Concat({Int32(512), Int32(256)})),
                             Chunk(3, {1}), Chunk(4, {0}), Chunk(5, FloatBytes({0.5f})),
                             Chunk(6, FloatBytes({-1})), Chunk(7, FloatBytes({2.2f}))}))));
    EXPECT_EQ(ReadBinary<SRMImageCreateParameter>(bytes), image);
}

TEST(MiniMapParametersTest, NewRecordsStartEmpty) {
    const SRMMiniMapCreateParameter parameters;
    // A file without the parameters element leaves the record as constructed.
    EXPECT_EQ(ReadSeasonFile("<base/>"), parameters);
    EXPECT_TRUE(parameters.Layers.empty());
    EXPECT_EQ(parameters.WoodRadius, 0);
    EXPECT_FALSE(parameters.ShowTerrainShades);
    const SMiniMapLayer layer;
    EXPECT_TRUE(layer.NoiseImage.empty());
    EXPECT_EQ(layer.Color, 0u);
    EXPECT_EQ(layer.ShadowPoint, (SIntPoint{0, 0}));
}

TEST(MiniMapParametersTest, ALayerWithoutANoiseImageKeepsTheEmptyName) {
    const SRMMiniMapCreateParameter fromXML = ReadSeasonFile(
        "<base><MiniMapCreationParameters><Layers><item><Color>01020304</Color></item>"
        "</Layers></MiniMapCreationParameters></base>");
    ASSERT_EQ(fromXML.Layers.size(), 1u);
    // The four bytes 01 02 03 04 are read lowest first, which gives 0x04030201.
    EXPECT_EQ(fromXML.Layers[0].Color, 0x04030201u);
    EXPECT_TRUE(fromXML.Layers[0].NoiseImage.empty());

    // From the outside in, the four chunks numbered 1 are the record, its layer list, one layer
    // and that layer's colour.
    const auto fromBinary = ReadBinary<SRMMiniMapCreateParameter>(
        SavedStream(Chunk(1, Chunk(1, Chunk(1, Chunk(1, Int32(0x04030201)))))));
    ASSERT_EQ(fromBinary.Layers.size(), 1u);
    EXPECT_EQ(fromBinary, fromXML);
}

// A flag is true for any value but 0, in both forms. The binary cases hold a single chunk each, so
// they also show that a record may lack all its other fields.
TEST(MiniMapParametersTest, ABoolWrittenAsTwoReadsTrue) {
    EXPECT_TRUE(ReadSeasonFile(SeasonFile("ShowTerrainShades=\"2\"")).ShowTerrainShades);
    EXPECT_TRUE(
        ReadBinary<SRMMiniMapCreateParameter>(SavedStream(Chunk(1, Chunk(6, {2})))).ShowTerrainShades);
    EXPECT_TRUE(ReadBinary<SRMImageCreateParameter>(SavedStream(Chunk(1, Chunk(3, {2})))).DDSFormat);
    SRMImageCreateParameter image;
    ReadTree("<base ColorCorrection=\"2\"/>", [&](IDataTree* tree) { image.SerializeTree(tree); });
    EXPECT_TRUE(image.ColorCorrection);
}

TEST(MiniMapParametersTest, AStrayChunkTwoIsIgnored) {
    // Chunk 2 sits between the layers and the known fields. The record must equal one saved
    // without it, so the reader neither takes a value from it nor loses the chunks that follow.
    const auto stray = ReadBinary<SRMMiniMapCreateParameter>(
        SeasonRecord(Concat({Chunk(2, Concat({Chunk(1, Int32(9)), Int32(77)})), SEASON_FIELDS})));
    EXPECT_EQ(stray, ReadBinary<SRMMiniMapCreateParameter>(SeasonRecord(SEASON_FIELDS)));
}

}  // namespace
