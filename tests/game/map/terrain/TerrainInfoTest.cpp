/*
 * Checks that a terrain record keeps its contents through two stored forms, chunked binary and an
 * XML tree, and that a grid whose stored sizes cannot be honoured is left alone. Round trips go
 * from Map2x3 through SaveTerrain or WriteTerrain into the ReadTerrain overload for that form, and
 * ExpectSameTerrain compares the result. Layout tests open the saved bytes and walk the chunks
 * directly. Damaged input is built by hand and read over an already filled map, so a grid that was
 * cleared, resized or half read shows up as a difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/map/terrain/TerrainInfo.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Saving and reading must use the same top-level id. The hand-built records in
// DamagedSizesLeaveTheGrid are wrapped in it too.
constexpr uint8_t TERRAIN_CHUNK = 1;

// The first point keeps its defaults while the second gets a position and KeyPoint, so swapping or
// dropping a point changes the saved bytes. The name and id tell the two roads of Map2x3 apart.
SVectorStripeObject SampleStripe(const std::string& descName, int id) {
    SVectorStripeObject stripe;
    stripe.DescName = descName;
    stripe.Passability = 0.5f;
    stripe.Layers = {SVSOLayer{}};
    stripe.Points.resize(2);
    stripe.Points[1].Pos = {45.0f, 90.0f, 1.5f};
    stripe.Points[1].KeyPoint = true;
    stripe.ControlPoints = {{1.0f, 2.0f, 0.0f}};
    stripe.ID = id;
    return stripe;
}

// A map of 2 by 3 patches with every grid filled.
STerrainInfo Map2x3(float heightStep = 0.5f) {
    STerrainInfo terrain;
    terrain.tileset = "tilesets\\summer";
    terrain.crosset = "crossets\\summer";
    terrain.noise = "noise\\grass";
    terrain.patches.SetSizes(2, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Patch starts are counted in tiles: patch (1, 2) starts at tile (16, 32).
            STerrainPatchInfo& patch = terrain.patches(x, y);
            patch.start_x = static_cast<int16_t>(PATCH_TILES * x);
            patch.start_y = static_cast<int16_t>(PATCH_TILES * y);
            // The first two bytes are the patch's own column and row, so no two patches are equal
            // and a transposed or shifted grid cannot compare equal.
            patch.BaseCrosses = {{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1, 2, 3}};
            // The empty first layer comes before a filled one, so each round trip also shows that
            // an empty layer keeps its place in the list.
            patch.LayerCrosses = {{}, {{4, 5, 6, 7, 8}, {15, 15, 255, 0, 1}}};
            patch.NoiseCrosses = {{9, 10, 11, 12, static_cast<uint8_t>(x + y)}};
        }
    }
    terrain.tiles.SetSizes(2 * PATCH_TILES, 3 * PATCH_TILES);
    // Values climb by 7 from 0x100. The last of the 1536 tiles gets 0x100 + 1535 * 7 = 11001,
    // which fits in 16 bits, so every tile is different and a misplaced row is seen.
    for (size_t i = 0; i < terrain.tiles.Count(); ++i)
        terrain.tiles.Data()[i] = static_cast<uint16_t>(0x100 + i * 7);
    terrain.Rivers = {SampleStripe("rivers\\blue", 0)};
    terrain.Roads = {SampleStripe("roads\\asphalt", 0), SampleStripe("roads\\gravel", 1)};
    // Vertices sit on tile corners, so each side has one more than the tiles: 33 by 49 for 32 by
    // 48.
    terrain.Altitudes.SetSizes(2 * PATCH_TILES + 1, 3 * PATCH_TILES + 1);
    // Shade wraps after 255, but Height keeps growing and tells all 1617 vertices apart. Multiples
    // of 0.5 this small are exact in a float, which lets the grids be compared with == after a
    // trip through text.
    for (size_t i = 0; i < terrain.Altitudes.Count(); ++i)
        terrain.Altitudes.Data()[i] = {static_cast<float>(i) * heightStep, static_cast<uint8_t>(i)};
    return terrain;
}

// SerializeRecord serves both directions and so needs a record it can modify. Taking the terrain
// by value lets callers pass const maps and temporaries.
Bytes SaveTerrain(STerrainInfo terrain) {
    return Save([&](IStructureSaver* saver) { SerializeRecord(saver, TERRAIN_CHUNK, terrain); });
}
std::string WriteTerrain(STerrainInfo terrain) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, "Terrain", terrain); });
}
// Reads over whatever the terrain already holds instead of starting from a fresh record. The tests
// depend on this to tell a field that was kept from one that was emptied.
void ReadTerrain(const Bytes& bytes, STerrainInfo& terrain) {
    SerializeRecord(Open(bytes).Get(), TERRAIN_CHUNK, terrain);
}
void ReadTerrain(const std::string& xml, STerrainInfo& terrain) {
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecord(tree, "Terrain", terrain); });
}

// Turns stripes into bytes so that ExpectSameTerrain can compare them without an equality
// operator; a difference is seen only if the saver writes it.
Bytes SaveStripes(std::vector<SVectorStripeObject> stripes) {
    return Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, 1, stripes); });
}

// Grids are compared with == inside EXPECT_TRUE, so a failure does not print thousands of
// elements.
void ExpectSameTerrain(const STerrainInfo& read, const STerrainInfo& expected) {
    EXPECT_EQ(read.tileset, expected.tileset);
    EXPECT_EQ(read.crosset, expected.crosset);
    EXPECT_EQ(read.noise, expected.noise);
    EXPECT_TRUE(read.patches == expected.patches);
    EXPECT_TRUE(read.tiles == expected.tiles);
    EXPECT_EQ(SaveStripes(read.Rivers), SaveStripes(expected.Rivers));
    EXPECT_EQ(SaveStripes(read.Roads), SaveStripes(expected.Roads));
    EXPECT_TRUE(read.Altitudes == expected.Altitudes);
}

TEST(TerrainInfoTest, BothFormsKeepATwoByThreePatchMap) {
    const STerrainInfo map = Map2x3();
    STerrainInfo binary, xml;
    ReadTerrain(SaveTerrain(map), binary);
    ReadTerrain(WriteTerrain(map), xml);
    for (const STerrainInfo* read : {&binary, &xml}) {
        EXPECT_EQ(read->patches.GetSizeX(), 2);
        EXPECT_EQ(read->patches.GetSizeY(), 3);
        EXPECT_EQ(read->tiles.GetSizeX(), 32);
        EXPECT_EQ(read->tiles.GetSizeY(), 48);
        EXPECT_EQ(read->Altitudes.GetSizeX(), 33);
        EXPECT_EQ(read->Altitudes.GetSizeY(), 49);
        ExpectSameTerrain(*read, map);
    }
}

TEST(TerrainInfoTest, ChunksAreWrittenInTheirOrder) {
    const Bytes bytes = SaveTerrain(Map2x3());
    CRefPtr<IStructureSaver> saver = Open(bytes);
    // Child chunks can be looked up only after their parent is started, and FinishChunk returns to
    // the terrain level before the next grid is opened.
    ASSERT_TRUE(saver->StartChunk(TERRAIN_CHUNK));
    for (int id : {1, 2, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(saver->CountChunks(static_cast<ChunkID>(id)), 1) << id;
    // Ids 3 and 6 are gaps in the numbering: nothing is written under them.
    EXPECT_EQ(saver->CountChunks(3) + saver->CountChunks(6), 0);
    ASSERT_TRUE(saver->StartChunk(9));
    // Inside a grid, chunks 1 and 2 are the sizes and chunk 3 the contents. Plain elements share
    // one block: 33 * 49 vertices of 8 bytes make 12936.
    EXPECT_EQ(saver->GetChunkLength(3), 33 * 49 * 8);
    saver->FinishChunk();
    ASSERT_TRUE(saver->StartChunk(5));
    EXPECT_EQ(saver->GetChunkLength(3), 32 * 48 * 2);
    saver->FinishChunk();
    ASSERT_TRUE(saver->StartChunk(4));
    // Patches are records of varying length, so instead of one block there is a chunk 3 for each
    // of the 2 * 3 patches.
    EXPECT_EQ(saver->CountChunks(3), 6);
}

// Vertices are 8 bytes in binary, their three unused bytes zero; XML keeps
// only Height and Shade.
TEST(TerrainInfoTest, AltitudesAreEightBytesEachInBinary) {
    STerrainInfo terrain;
    terrain.Altitudes.SetSizes(2, 1);
    terrain.Altitudes(0, 0) = {1.5f, 7};
    // A negative height and the largest shade check the sign and the full unsigned byte.
    terrain.Altitudes(1, 0) = {-2.0f, 255};
    const Bytes bytes = SaveTerrain(terrain);
    CRefPtr<IStructureSaver> saver = Open(bytes);
    ASSERT_TRUE(saver->StartChunk(TERRAIN_CHUNK));
    ASSERT_TRUE(saver->StartChunk(9));
    Bytes block(16);
    // The length is asserted before the copy because the buffer holds exactly two vertices.
    ASSERT_EQ(saver->GetChunkLength(3), 16);
    saver->DataChunk(3, block.data(), 16);
    EXPECT_EQ(block, Concat({Float(1.5f), {7, 0, 0, 0}, Float(-2.0f), {255, 0, 0, 0}}));

    const std::string xml = WriteTerrain(terrain);
    EXPECT_NE(xml.find("Height=\"1.5\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("Shade=\"7\""), std::string::npos) << xml;
}

// Layers are a list of raw vectors: an empty layer stores its count alone.
TEST(TerrainInfoTest, APatchStoresEachLayerAsItsOwnCrossVector) {
    STerrainPatchInfo patch;
    patch.start_x = 16;
    patch.start_y = 32;
    patch.LayerCrosses = {{}, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}};
    // A cross is five bytes, so the second layer's count of 2 goes with ten bytes. Both layers
    // carry id 1 within chunk 4, which leaves their order as the only thing that tells them apart.
    const Bytes expected = Chunk(
        3,
        Concat({
            Chunk(1, Int16(16)),
            Chunk(2, Int16(32)),
            RawVectorForm(3, 0, {}),
            Chunk(4, Concat({RawVectorForm(1, 0, {}), RawVectorForm(1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})})),
            RawVectorForm(5, 0, {}),
        }));
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 3, patch); });
    EXPECT_EQ(bytes, SavedStream(expected));

    STerrainPatchInfo read;
    // Starting with five layers shows that reading shrinks the list to the two stored ones.
    read.LayerCrosses.resize(5);
    SerializeRecord(Open(bytes).Get(), 3, read);
    EXPECT_EQ(read, patch);
}

// An empty grid is the sizes 0 and 0 and nothing else. Read from XML, where
// the container has a single item, it leaves a grid as it was; read from
// binary it empties the grid.
TEST(TerrainInfoTest, AnEmptyGridInBothForms) {
    const std::string xml = WriteTerrain(STerrainInfo{});
    ReadTree(xml, [&](IDataTree* tree) {
        ASSERT_EQ(tree->StartChunk("Terrain"), 1);
        for (const char* grid : {"patches", "tiles", "Altitudes"}) {
            ASSERT_TRUE(tree->StartContainerChunk(grid)) << grid;
            // The single item is the one that carries the sizes; no element items follow it.
            EXPECT_EQ(tree->CountContainerElements(grid), 1) << grid;
            tree->FinishContainerChunk();
        }
    });
    STerrainInfo fromXML = Map2x3();
    ReadTerrain(xml, fromXML);
    EXPECT_TRUE(fromXML.patches == Map2x3().patches);
    EXPECT_TRUE(fromXML.tiles == Map2x3().tiles);
    EXPECT_TRUE(fromXML.Altitudes == Map2x3().Altitudes);

    const Bytes bytes = SaveTerrain(STerrainInfo{});
    CRefPtr<IStructureSaver> saver = Open(bytes);
    ASSERT_TRUE(saver->StartChunk(TERRAIN_CHUNK));
    for (ChunkID grid : {4, 5, 9}) {
        ASSERT_TRUE(saver->StartChunk(grid));
        // Each size is a 4-byte integer, and no chunk 3 is written when there are no elements.
        EXPECT_EQ(saver->GetChunkLength(1), 4);
        EXPECT_EQ(saver->CountChunks(3), 0);
        saver->FinishChunk();
    }
    STerrainInfo fromBinary = Map2x3();
    ReadTerrain(bytes, fromBinary);
    EXPECT_TRUE(fromBinary.patches.IsEmpty() && fromBinary.tiles.IsEmpty() && fromBinary.Altitudes.IsEmpty());
    EXPECT_EQ(fromBinary.tiles.GetSizeX(), 0);
    EXPECT_TRUE(fromBinary.Rivers.empty() && fromBinary.Roads.empty());
}

// Equal sizes read into the grid in place.
TEST(TerrainInfoTest, ABinaryGridOfTheSameSizesIsReadInPlace) {
    STerrainInfo terrain = Map2x3();
    // The address is taken before the read; a reallocated grid would normally move it.
    const SAltitude* block = terrain.Altitudes.Data();
    ReadTerrain(SaveTerrain(Map2x3(2.0f)), terrain);
    EXPECT_EQ(terrain.Altitudes.Data(), block);
    // The height proves that the data was really read: vertex 3 is 3 * 2.0 = 6 in the saved map
    // but 1.5 in the one read over.
    EXPECT_EQ(terrain.Altitudes(3, 0).Height, 6.0f);
}

// A container must hold an item per element (for tiles, one per row with
// the row's hex text whole) after the sizes: a small file that claims a
// large grid leaves the grid as it was and allocates nothing for it.
TEST(TerrainInfoTest, AnXMLContainerThatDoesNotBackItsSizesLeavesTheGrid) {
    // In the second case 2 by 2 patches need four items after the sizes and get three, and 2 by 3
    // tiles need three rows and get two. In the third, a row of two tiles needs eight hex digits
    // and the last row has four. An empty container text has not even a sizes item.
    struct SCase {
        const char* what;
        std::string patches, tiles, altitudes;  // each container's items
    };
    const SCase cases[] = {
        {"the largest map claimed in a few bytes", "<item size_x=\"256\" size_y=\"256\"/><item/>",
         "<item size_x=\"4096\" size_y=\"4096\"/><item/>", "<item size_x=\"4097\" size_y=\"4097\"/><item/>"},
        {"one item short of the elements",
         "<item size_x=\"2\" size_y=\"2\"/><item start_x=\"5\"/><item/><item/>",
         "<item size_x=\"2\" size_y=\"3\"/><item>0201ffff</item><item>00000000</item>",
         "<item size_x=\"2\" size_y=\"2\"/><item Height=\"1.5\" Shade=\"3\"/><item/><item/>"},
        {"tile rows shorter than the rows", "",
         "<item size_x=\"2\" size_y=\"2\"/><item>0201ffff</item><item>0201</item>", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        STerrainInfo terrain = Map2x3();
        // Names, rivers and roads are absent from this XML, so the full comparison also requires
        // absent fields to keep their values.
        ReadTerrain("<base><Terrain><patches>" + c.patches + "</patches><tiles>" + c.tiles +
                        "</tiles><Altitudes>" + c.altitudes + "</Altitudes></Terrain></base>",
                    terrain);
        ExpectSameTerrain(terrain, Map2x3());
    }
    // Every element backed: the grids are read.
    STerrainInfo terrain = Map2x3();
    ReadTerrain(std::string("<base><Terrain>"
                            "<patches><item size_x=\"1\" size_y=\"1\"/><item start_x=\"5\"/></patches>"
                            "<tiles><item size_x=\"2\" size_y=\"1\"/><item>0201ffff</item></tiles>"
                            "<Altitudes><item size_x=\"1\" size_y=\"1\"/><item Height=\"1.5\" Shade=\"3\"/>"
                            "</Altitudes></Terrain></base>"),
                terrain);
    ASSERT_EQ(terrain.patches.Count(), 1u);
    EXPECT_EQ(terrain.patches(0, 0).start_x, 5);
    ASSERT_EQ(terrain.tiles.Count(), 2u);
    // Each tile is four hex digits with the low byte first: 0201 reads as 0x0102.
    EXPECT_EQ(terrain.tiles(0, 0), 0x0102);
    EXPECT_EQ(terrain.tiles(1, 0), 0xFFFF);
    ASSERT_EQ(terrain.Altitudes.Count(), 1u);
    EXPECT_EQ(terrain.Altitudes(0, 0), (SAltitude{1.5f, 3}));
}

// A null block leaves chunk 3 out, while a pointer to empty bytes writes chunk 3 with no length.
// The damaged cases use both.
Bytes GridChunk(uint8_t id, int32_t sizeX, int32_t sizeY, const Bytes* block) {
    Bytes sizes = Concat({Chunk(1, Int32(sizeX)), Chunk(2, Int32(sizeY))});
    return Chunk(id, block != nullptr ? Concat({sizes, Chunk(3, *block)}) : sizes);
}

// Sizes that no map has, or that the stored block cannot fill, leave the
// grid as it was and allocate nothing.
TEST(TerrainInfoTest, DamagedSizesLeaveTheGrid) {
    const Bytes fourWords(8, 1);
    const Bytes noBytes;
    // Exactly the bytes that 4097 tiles need, so that case can be refused only for exceeding the
    // 4096 limit and not for a short block.
    const Bytes bigBlock(4097 * 2, 1);
    // For the overflow case, 0x7FFFFFFF squared wraps to 1 in 32 bits, and one 8-byte vertex is
    // just what fourWords holds, so a check on the wrapped product would accept it. The short
    // block has 8 bytes where 2 * 3 tiles need 12.
    struct SCase {
        const char* what;
        uint8_t grid;
        int32_t sizeX, sizeY;
        const Bytes* block;
    } cases[] = {
        {"negative columns of patches", 4, -1, 2, nullptr},
        {"negative rows of tiles", 5, 2, -2, &fourWords},
        {"more patches than a map has", 4, 257, 1, nullptr},
        {"more tiles than a map has", 5, 4097, 1, &bigBlock},
        {"more vertices than a map has", 9, 1, 4098, &bigBlock},
        {"sizes whose product overflows", 9, 0x7FFFFFFF, 0x7FFFFFFF, &fourWords},
        {"a block shorter than the sizes", 5, 2, 3, &fourWords},
        {"vertices without their block", 9, 1, 1, nullptr},
        {"an empty block", 9, 1, 1, &noBytes},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        STerrainInfo terrain = Map2x3();
        ReadTerrain(SavedStream(Chunk(TERRAIN_CHUNK, GridChunk(c.grid, c.sizeX, c.sizeY, c.block))), terrain);
        ExpectSameTerrain(terrain, Map2x3());
    }
    // The same sizes go to all three grids, so 4098 is chosen to be above even the vertex limit of
    // 4097.
    for (const char* sizes : {"size_x=\"-1\" size_y=\"2\"", "size_x=\"2\" size_y=\"-5\"",
                              "size_x=\"4098\" size_y=\"1\"", "size_x=\"1\" size_y=\"2147483647\""}) {
        SCOPED_TRACE(sizes);
        STerrainInfo terrain = Map2x3();
        const std::string grid = std::string("<item ") + sizes + "/><item/>";
        ReadTerrain("<base><Terrain><patches>" + grid + "</patches><tiles>" + grid + "</tiles><Altitudes>" +
                        grid + "</Altitudes></Terrain></base>",
                    terrain);
        ExpectSameTerrain(terrain, Map2x3());
    }
}

}  // namespace
