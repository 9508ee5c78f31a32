/*
 * Checks how a field set repairs tile indices that its tileset does not have, and how it is read
 * and written. The validation cases call the record directly, with tiles and running sums side by
 * side. The others go through the tree form, the binary form or the record loader, and compare the
 * result with a record built in code or with the defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RecordLoader.h"
#include "tests/game/mapgen/records/RecordSamples.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Tile indices 0 to 4 are valid; 5 is the first that is not.
constexpr int TERRAIN_TYPES = 5;

STilesetDesc Tileset() {
    STilesetDesc tileset;
    tileset.terrtypes.resize(TERRAIN_TYPES);
    return tileset;
}

// An invalid tile is replaced by the default if that is valid, and the sums stay. Otherwise the
// tile stays and loses its weight: its own share is taken from its sum and each later one. In {1,
// 3, 6} the middle tile weighs 2, which leaves {1, 1, 4}, so no draw can land on it.
TEST(FieldSetTest, InvalidTilesAreRepairedOrDisabled) {
    const struct {
        const char* what;
        std::vector<int32_t> tiles;
        std::vector<int32_t> sums;
        int32_t defaultTile;
        std::vector<int32_t> expectedTiles;
        std::vector<int32_t> expectedSums;
    } cases[] = {
        {"a valid default replaces", {1, 7, 2}, {1, 3, 6}, 3, {1, 3, 2}, {1, 3, 6}},
        {"an invalid default disables", {1, 7, 2}, {1, 3, 6}, 9, {1, 7, 2}, {1, 1, 4}},
        {"-1 is invalid as a tile", {1, -1, 2}, {1, 3, 6}, 3, {1, 3, 2}, {1, 3, 6}},
        {"-1 is invalid as a default", {1, 7, 2}, {1, 3, 6}, -1, {1, 7, 2}, {1, 1, 4}},
        {"the number of types is no type", {5, 4}, {2, 5}, 5, {5, 4}, {0, 3}},
        {"two invalid tiles", {8, 1, 9}, {2, 3, 7}, 6, {8, 1, 9}, {0, 1, 1}},
        {"fewer sums than tiles", {1, 7}, {4}, 9, {1, 7}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SRMFieldSet fields;
        // The case under test sits between a shell without tiles and one whose only tile is
        // invalid, to show that an empty shell does not end the pass.
        fields.TilesShells = {TileShell({}, {}), TileShell(c.tiles, c.sums), TileShell({7}, {2})};
        fields.ValidateTileIndices(Tileset(), c.defaultTile);
        EXPECT_TRUE(fields.TilesShells[0].Tiles.Elements.empty());
        EXPECT_EQ(fields.TilesShells[1].Tiles.Elements, c.expectedTiles);
        EXPECT_EQ(fields.TilesShells[1].Tiles.Weights, c.expectedSums);
        // Every shell is checked, not only the first with tiles.
        const bool repaired = c.defaultTile >= 0 && c.defaultTile < TERRAIN_TYPES;
        EXPECT_EQ(fields.TilesShells[2].Tiles.Elements, std::vector<int32_t>{repaired ? c.defaultTile : 7});
        EXPECT_EQ(fields.TilesShells[2].Tiles.Weights, std::vector<int32_t>{repaired ? 2 : 0});
    }
}

TEST(FieldSetTest, TwoTilesShellsItemsReadTwoShells) {
    SRMFieldSet fields;
    ReadTree(
        "<base><FieldSet><TilesShells>"
        "<item Width=\"2\"><Tiles><Elements><item data=\"1\"/><item data=\"4\"/></Elements>"
        "<Weights><item data=\"3\"/><item data=\"2\"/></Weights></Tiles></item>"
        "<item Width=\"5.5\"><Tiles><Elements><item data=\"0\"/></Elements>"
        "<Weights><item data=\"6\"/></Weights></Tiles></item>"
        "</TilesShells></FieldSet></base>",
        [&](IDataTree* tree) { SerializeTreeRecord(tree, FIELD_SET_ELEMENT, fields); });
    ASSERT_EQ(fields.TilesShells.size(), 2u);
    // The file gives each tile its own weight, while the record holds running sums: 3 and 2 are
    // read as 3 and 5.
    EXPECT_TRUE(SameTileShell(fields.TilesShells[0], TileShell({1, 4}, {3, 5}, 2)));
    EXPECT_TRUE(SameTileShell(fields.TilesShells[1], TileShell({0}, {6}, 5.5f)));
    EXPECT_TRUE(fields.ObjectsShells.empty());
}

// The file is found, so the load succeeds, but the height on the unrelated element must not reach
// the record.
TEST(FieldSetTest, AFileWithoutTheElementKeepsTheHeightDefaults) {
    CMainStorageFolder folder;
    folder.Write("data/fields/meadow.xml", "<base><Other Height=\"9\"/></base>");
    SRMFieldSet fields;
    EXPECT_TRUE(LoadRMRecord("fields\\meadow", "", false, 1, FIELD_SET_ELEMENT, fields));
    EXPECT_EQ(fields.Height, 4.0f);
    EXPECT_EQ(fields.PatternSize, (SIntPoint{2, 5}));
    EXPECT_EQ(fields.PositiveRatio, 0.5f);
}

TEST(FieldSetTest, AFieldSetRoundTripsInBothForms) {
    SRMFieldSet stored = Forest();
    SRMFieldSet fromXML;
    ReadTree(WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, FIELD_SET_ELEMENT, stored); }),
             [&](IDataTree* tree) { SerializeTreeRecord(tree, FIELD_SET_ELEMENT, fromXML); });
    EXPECT_TRUE(SameFieldSet(fromXML, stored));

    // A second fresh record, so that nothing read from the tree form can hide a field missing from
    // the binary form.
    SRMFieldSet fromBinary;
    SerializeRecord(Open(Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, stored); })).Get(), 1,
                    fromBinary);
    EXPECT_TRUE(SameFieldSet(fromBinary, stored));
}

}  // namespace
