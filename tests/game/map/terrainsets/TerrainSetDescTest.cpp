/*
 * Checks how tileset and crosset descriptions are read from XML and written back. The file stores
 * a probability per tile, while the record holds ranges laid end to end from 0 to 100, so reading
 * scales the probabilities to ranges and writing turns each range back into its width. ReadDesc
 * wraps a fragment in the document a record is read from, TilesXML builds the tile lists, and
 * ExpectRanges checks the result. Other tests cover default values, lists and points missing from
 * the file, and full round trips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "tests/support/RecordTrees.h"

namespace {

// The node `element` of the root "base", holding the children given, read
// into the record.
template <class T>
void ReadDesc(T& record, const std::string& children, const char* element) {
    // The record is filled in place, so a test can give it values beforehand and see which ones
    // the fragment leaves untouched.
    ReadRecordText(record,
                   "<?xml version=\"1.0\"?><base><" + std::string(element) + ">" + children + "</" + element +
                       "></base>",
                   element);
}

// A "tiles" container with one item per probability text; an empty text
// leaves the item without a "probability" key.
std::string TilesXML(const std::vector<std::string>& probabilities) {
    std::string items;
    // Indexes count up from 10, which ExpectRanges relies on to check that tiles stay in list
    // order. Starting above 0 also keeps a real index from looking like an unset one.
    int index = 10;
    for (const std::string& probability : probabilities) {
        items += "<item index=\"" + std::to_string(index++) + "\"";
        if (!probability.empty())
            items += " probability=\"" + probability + "\"";
        items += "/>";
    }
    return "<tiles>" + items + "</tiles>";
}

// The expected bounds of one tile on the scale from 0 to 100.
struct SRange {
    float start, end;
};

void ExpectRanges(const STileTypeDesc& type, const std::vector<SRange>& ranges, const std::string& what) {
    // An ASSERT in a helper returns from the helper alone. That is enough here to keep the loop
    // from indexing past a list that is too short, and the calling test goes on to its next case.
    ASSERT_EQ(type.tiles.size(), ranges.size()) << what;
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_FLOAT_EQ(type.tiles[i].start, ranges[i].start) << what << " tile " << i;
        EXPECT_FLOAT_EQ(type.tiles[i].end, ranges[i].end) << what << " tile " << i;
        EXPECT_EQ(type.tiles[i].index, static_cast<int>(10 + i)) << what;
    }
}

TEST(TerrainSetDescTest, ProbabilitiesBecomeRangesLaidEndToEndInListOrder) {
    // Each tile gets probability * 100 / total, starting where the previous one ended. For 1, 1, 2
    // the total is 4, giving widths 25, 25 and 50. Only the proportions count, so a lone 7 and a
    // lone 0.25 both fill the whole scale. A zero probability keeps its tile in the list with an
    // empty range, such as 50 to 50, so later indexes do not shift.
    const struct {
        std::vector<std::string> probabilities;
        std::vector<SRange> ranges;
    } cases[] = {
        {{"1", "1", "2"}, {{0, 25}, {25, 50}, {50, 100}}},
        {{"7"}, {{0, 100}}},
        {{"0.25"}, {{0, 100}}},
        {{"3", "1"}, {{0, 75}, {75, 100}}},
        {{"1", "0", "1"}, {{0, 50}, {50, 50}, {50, 100}}},
        {{"1", "", "3"}, {{0, 25}, {25, 25}, {25, 100}}},  // no probability: no share
        {{}, {}},
    };
    for (const auto& c : cases) {
        STileTypeDesc type;
        ReadDesc(type, TilesXML(c.probabilities), "type");
        ExpectRanges(type, c.ranges, TilesXML(c.probabilities));
    }
}

// Dividing by such a total would make every range infinite or NaN, and no
// number from 0 to 100 would then fall in any of them; a negative share would
// make a range run backwards.
TEST(TerrainSetDescTest, ProbabilitiesWithoutAUsableTotalGiveEqualRanges) {
    // The fallback gives each of n tiles 100 / n. Checking the sum alone is not enough: -1 and 2
    // add up to a usable 1, as do 1e38, -1e38 and 1, yet each list holds a negative share. For
    // 1e-45 the sum is positive, but 100 divided by it is beyond the largest float.
    const struct {
        std::vector<std::string> probabilities;
        std::vector<SRange> ranges;
    } cases[] = {
        {{"0"}, {{0, 100}}},
        {{"0", "0"}, {{0, 50}, {50, 100}}},
        {{"0", "0", "0", "0"}, {{0, 25}, {25, 50}, {50, 75}, {75, 100}}},
        {{"", ""}, {{0, 50}, {50, 100}}},
        {{"2", "-2"}, {{0, 50}, {50, 100}}},
        {{"1e-45"}, {{0, 100}}},  // the share overflows a float
        {{"inf", "1"}, {{0, 50}, {50, 100}}},
        {{"nan", "1"}, {{0, 50}, {50, 100}}},
        {{"-1", "2"}, {{0, 50}, {50, 100}}},
        {{"1e38", "-1e38", "1"}, {{0, 100.0f / 3}, {100.0f / 3, 200.0f / 3}, {200.0f / 3, 100}}},
    };
    for (const auto& c : cases) {
        STileTypeDesc type;
        ReadDesc(type, TilesXML(c.probabilities), "type");
        ExpectRanges(type, c.ranges, TilesXML(c.probabilities));
    }
}

TEST(TerrainSetDescTest, RangesWriteBackAsProbabilitiesScaledToAHundred) {
    STileTypeDesc type;
    ReadDesc(type, TilesXML({"1", "3"}), "type");
    const std::string text = WriteRecordText(type, "type");
    // Ranges 0 to 25 and 25 to 100 are written as their widths. The original 1 and 3 are not
    // stored anywhere, so they cannot come back as such.
    EXPECT_NE(text.find("<item index=\"10\" probability=\"25\""), std::string::npos) << text;
    EXPECT_NE(text.find("<item index=\"11\" probability=\"75\""), std::string::npos) << text;

    STileTypeDesc again;
    // Cuts out the tiles element with its closing tag, whose length is the 8, because ReadDesc
    // adds its own root and type nodes. The widths 25 and 75 total 100, so a second read scales by
    // one and the ranges stay stable from then on.
    ReadDesc(again, text.substr(text.find("<tiles>"), text.find("</tiles>") + 8 - text.find("<tiles>")),
             "type");
    ExpectRanges(again, {{0, 25}, {25, 100}}, text);
}

TEST(TerrainSetDescTest, AnAbsentTilesListKeepsItsRanges) {
    STileTypeDesc type;
    // The uneven split at 30 would become 50 if the equal-range fallback ran on a list that the
    // file does not have.
    type.tiles = {{4, 0.0f, 30.0f}, {5, 30.0f, 100.0f}};
    ReadDesc(type, "", "type");
    ASSERT_EQ(type.tiles.size(), 2u);
    EXPECT_FLOAT_EQ(type.tiles[0].end, 30.0f);
    EXPECT_FLOAT_EQ(type.tiles[1].start, 30.0f);
    EXPECT_FLOAT_EQ(type.tiles[1].end, 100.0f);
}

TEST(TerrainSetDescTest, TerrainTypesTakeTheDefaultsOfKeysTheFileLeavesOut) {
    // The first item has only a name and shows the defaults. The second sets every key, and apart
    // from CanEntrench its values differ from those defaults, so a key that was not read would be
    // noticed. Numbers and flags are attributes, while the name and the sounds are child nodes.
    STilesetDesc tileset;
    ReadDesc(tileset,
             "<terrtypes><item><name>grass</name></item>"
             "<item crosset=\"2\" priority=\"7\" passability=\"0.5\" AIClasses=\"6\" MicroTexture=\"0\""
             " SoundVolume=\"0.25\" CanEntrench=\"5\" SoilParams=\"260\">"
             "<name>swamp</name>" +
                 TilesXML({"1", "1"}) +
                 "<LoopedAmbientSound>frogs</LoopedAmbientSound><AmbientSound>splash</AmbientSound>"
                 "</item></terrtypes>",
             "tileset");
    ASSERT_EQ(tileset.terrtypes.size(), 2u);
    const STerrTypeDesc& grass = tileset.terrtypes[0];
    EXPECT_EQ(grass.name, "grass");
    // Here -1 is what an omitted crosset or priority gives, which keeps it distinct from 0, a
    // value the round trip test stores as a real crosset.
    EXPECT_EQ(grass.crosset, -1);
    EXPECT_EQ(grass.priority, -1);
    EXPECT_FLOAT_EQ(grass.passability, 1.0f);
    EXPECT_EQ(grass.AIClasses, 0);
    EXPECT_TRUE(grass.MicroTexture);
    EXPECT_EQ(grass.SoilParams, 0);
    EXPECT_FLOAT_EQ(grass.SoundVolume, 1.0f);
    EXPECT_TRUE(grass.CanEntrench);
    EXPECT_EQ(grass.LoopedAmbientSound, "");
    EXPECT_EQ(grass.AmbientSound, "");
    EXPECT_TRUE(grass.tiles.empty());

    const STerrTypeDesc& swamp = tileset.terrtypes[1];
    EXPECT_EQ(swamp.name, "swamp");
    EXPECT_EQ(swamp.crosset, 2);
    EXPECT_EQ(swamp.priority, 7);
    EXPECT_FLOAT_EQ(swamp.passability, 0.5f);
    EXPECT_EQ(swamp.AIClasses, 6);
    EXPECT_FALSE(swamp.MicroTexture);
    // SoilParams keeps eight bits: 260 is 256 + 4, so 4 remains.
    EXPECT_EQ(swamp.SoilParams, 4);  // the low byte
    EXPECT_FLOAT_EQ(swamp.SoundVolume, 0.25f);
    EXPECT_TRUE(swamp.CanEntrench);  // any non-zero value
    EXPECT_EQ(swamp.LoopedAmbientSound, "frogs");
    EXPECT_EQ(swamp.AmbientSound, "splash");
    // A terrain type carries its tile list directly, so the same range check applies to it.
    ExpectRanges(swamp, {{0, 50}, {50, 100}}, "swamp");
}

// Compares each coordinate on its own, so a failure names the one that differs.
void ExpectPoint(const CVec2& point, float x, float y) {
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}

TEST(TerrainSetDescTest, ATinyTilesetRoundTrips) {
    STilesetDesc tileset;
    tileset.name = "summer";
    tileset.terrtypes.resize(2);
    tileset.terrtypes[0].name = "grass";
    // Ranges survive a round trip only if they start at 0, leave no gaps and end at 100, because
    // the file keeps just the widths, here 60 and 40, and reading lays them out again from 0.
    tileset.terrtypes[0].tiles = {{0, 0.0f, 60.0f}, {1, 60.0f, 100.0f}};
    tileset.terrtypes[1].name = "road";
    // The second type moves each setting away from its default, so a field that is never written
    // would come back as the default and fail the comparison below.
    tileset.terrtypes[1].crosset = 0;
    tileset.terrtypes[1].priority = 3;
    tileset.terrtypes[1].passability = 2.5f;
    tileset.terrtypes[1].AIClasses = 9;
    tileset.terrtypes[1].MicroTexture = false;
    tileset.terrtypes[1].SoilParams = 200;
    tileset.terrtypes[1].SoundVolume = 0.75f;
    tileset.terrtypes[1].CanEntrench = false;
    tileset.terrtypes[1].LoopedAmbientSound = "wind";
    tileset.terrtypes[1].AmbientSound = "cart";
    tileset.terrtypes[1].tiles = {{2, 0.0f, 100.0f}};
    tileset.tilemaps.resize(1);
    // The four points are listed in the order maps0 to maps3. All are different, so the checks at
    // the end catch any two that were exchanged.
    tileset.tilemaps[0] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.5f}, {0.0f, 0.5f}};

    const std::string text = WriteRecordText(tileset, "tileset");
    STilesetDesc read;
    ReadRecordText(read, text, "tileset");
    EXPECT_EQ(read.name, "summer");
    ASSERT_EQ(read.terrtypes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const STerrTypeDesc& want = tileset.terrtypes[i];
        const STerrTypeDesc& got = read.terrtypes[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.crosset, want.crosset);
        EXPECT_EQ(got.priority, want.priority);
        EXPECT_FLOAT_EQ(got.passability, want.passability);
        EXPECT_EQ(got.AIClasses, want.AIClasses);
        EXPECT_EQ(got.MicroTexture, want.MicroTexture);
        EXPECT_EQ(got.SoilParams, want.SoilParams);
        EXPECT_FLOAT_EQ(got.SoundVolume, want.SoundVolume);
        EXPECT_EQ(got.CanEntrench, want.CanEntrench);
        EXPECT_EQ(got.LoopedAmbientSound, want.LoopedAmbientSound);
        EXPECT_EQ(got.AmbientSound, want.AmbientSound);
        // The sizes must agree before the loop, which indexes both lists by the expected count.
        ASSERT_EQ(got.tiles.size(), want.tiles.size());
        for (size_t t = 0; t < want.tiles.size(); ++t) {
            EXPECT_EQ(got.tiles[t].index, want.tiles[t].index);
            EXPECT_FLOAT_EQ(got.tiles[t].start, want.tiles[t].start);
            EXPECT_FLOAT_EQ(got.tiles[t].end, want.tiles[t].end);
        }
    }
    ASSERT_EQ(read.tilemaps.size(), 1u);
    ExpectPoint(read.tilemaps[0].maps0, 0.0f, 0.0f);
    ExpectPoint(read.tilemaps[0].maps1, 0.25f, 0.0f);
    ExpectPoint(read.tilemaps[0].maps2, 0.25f, 0.5f);
    ExpectPoint(read.tilemaps[0].maps3, 0.0f, 0.5f);
}

TEST(TerrainSetDescTest, AbsentListsAndPointsKeepWhatTheRecordHeld) {
    STilesetDesc tileset;
    // Entries are put in beforehand because an empty list could not show whether a missing node
    // keeps the list or clears it.
    tileset.tilemaps.resize(3);
    tileset.terrtypes.resize(2);
    ReadDesc(tileset, "<name>autumn</name>", "tileset");
    EXPECT_EQ(tileset.name, "autumn");
    EXPECT_EQ(tileset.tilemaps.size(), 3u);
    EXPECT_EQ(tileset.terrtypes.size(), 2u);

    // Points whose node is absent keep their value; a new entry's are 0.
    STileMapsDesc kept;
    kept.maps1 = {7.0f, 8.0f};
    // maps1 has no node and must keep 7 and 8. maps3 has a node without a y, which reads as 0.
    ReadDesc(kept, "<maps0 x=\"1\" y=\"2\"/><maps3 x=\"5\"/>", "map");
    ExpectPoint(kept.maps0, 1.0f, 2.0f);
    ExpectPoint(kept.maps1, 7.0f, 8.0f);
    ExpectPoint(kept.maps3, 5.0f, 0.0f);
    SCrossetDesc crosset;
    ReadDesc(crosset, "<tilemaps><item><maps2 x=\"3\" y=\"4\"/></item></tilemaps>", "crosset");
    ASSERT_EQ(crosset.tilemaps.size(), 1u);
    ExpectPoint(crosset.tilemaps[0].maps0, 0.0f, 0.0f);
    ExpectPoint(crosset.tilemaps[0].maps2, 3.0f, 4.0f);
    EXPECT_TRUE(crosset.crosses.empty());
}

// The widths of the twelve cross kinds' ranges as the file holds them.
std::vector<double> WrittenProbabilities(const std::string& text) {
    std::vector<double> values;
    // ASSERT macros need a function returning void, which the lambda is and this helper is not. A
    // failed step leaves the lambda early, and the values gathered so far are returned and then
    // fail the caller's comparison.
    ReadTree(text, [&](IDataTree* tree) {
        ASSERT_EQ(tree->StartChunk("crosset"), 1);
        ASSERT_TRUE(tree->StartContainerChunk("crosses"));
        ASSERT_TRUE(tree->StartContainerElement(0));
        ASSERT_TRUE(tree->StartContainerChunk("crosstiles"));
        const int kinds = tree->CountContainerElements("crosstiles");
        for (int kind = 0; kind < kinds; ++kind) {
            ASSERT_TRUE(tree->StartContainerElement(kind));
            ASSERT_TRUE(tree->StartContainerChunk("tiles"));
            const int tiles = tree->CountContainerElements("tiles");
            for (int tile = 0; tile < tiles; ++tile) {
                ASSERT_TRUE(tree->StartContainerElement(tile));
                // EXPECT_TRUE does not stop the loop, so a missing key adds -1, which can never
                // match an expected width.
                double value = -1.0;
                EXPECT_TRUE(tree->DataChunkDouble("probability", &value));
                values.push_back(value);
            }
            // Closes the inner tiles list so that the next StartContainerElement selects a cross
            // kind again and not a tile.
            tree->FinishContainerChunk();
        }
    });
    return values;
}

TEST(TerrainSetDescTest, ACrossOfTwelveKindsWritesItsRangesAsWidths) {
    SCrossetDesc crosset;
    crosset.crosses.resize(1);
    SCrossDesc& cross = crosset.crosses[0];
    cross.name = "sand";
    cross.crosstiles.resize(12);
    std::vector<double> widths;
    for (int kind = 0; kind < 12; ++kind) {
        SCrossTileTypeDesc& tiles = cross.crosstiles[static_cast<size_t>(kind)];
        tiles.name = "kind" + std::to_string(kind);
        // Kind k has two variants: the first k + 1 wide, the second the rest.
        const float split = static_cast<float>(kind + 1);
        // Kind 0 splits at 1 and kind 11 at 12, so no two kinds share the same widths and a
        // mixed-up kind is seen. Indexes are unique as well: kind 2 holds 32 and 33.
        tiles.tiles = {{16 * kind, 0.0f, split}, {16 * kind + 1, split, 100.0f}};
        widths.push_back(split);
        widths.push_back(100.0 - split);
    }

    const std::string text = WriteRecordText(crosset, "crosset");
    // Exact comparison of doubles works because the widths are whole numbers, such as 12 and 88
    // for the last kind. The expected list was filled in the order the helper walks the file, kind
    // by kind with both variants together.
    EXPECT_EQ(WrittenProbabilities(text), widths);

    SCrossetDesc read;
    ReadRecordText(read, text, "crosset");
    ASSERT_EQ(read.crosses.size(), 1u);
    EXPECT_EQ(read.crosses[0].name, "sand");
    ASSERT_EQ(read.crosses[0].crosstiles.size(), 12u);
    for (size_t kind = 0; kind < 12; ++kind) {
        const SCrossTileTypeDesc& got = read.crosses[0].crosstiles[kind];
        EXPECT_EQ(got.name, cross.crosstiles[kind].name);
        ASSERT_EQ(got.tiles.size(), 2u);
        for (size_t t = 0; t < 2; ++t) {
            // Since the widths of each kind total 100, reading scales them by one and must give
            // back the original split.
            EXPECT_EQ(got.tiles[t].index, cross.crosstiles[kind].tiles[t].index);
            EXPECT_FLOAT_EQ(got.tiles[t].start, cross.crosstiles[kind].tiles[t].start);
            EXPECT_FLOAT_EQ(got.tiles[t].end, cross.crosstiles[kind].tiles[t].end);
        }
    }
}

}  // namespace
