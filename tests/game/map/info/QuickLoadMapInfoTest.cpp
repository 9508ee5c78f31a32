/*
 * Checks the short summary of a map: how it is filled from a full map, its exact packed and XML
 * contents, and what a read does when parts are absent, empty or too many. The tests share one
 * filled summary, which serves both as the data to write and as a target whose old values show
 * what a read replaces. As with the full map, absent packed chunks zero the numbers but leave
 * strings and lists, while absent XML leaves everything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/map/creations/UnitCreationList.h"
#include "game/map/info/QuickLoadMapInfo.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr uint8_t QUICK_CHUNK = 2;

// The copy gives the serializer a summary it may change, so a temporary such as Filled() can be
// passed directly.
Bytes SaveQuick(SQuickLoadMapInfo quick) {
    return Save([&](IStructureSaver* saver) { SerializeRecord(saver, QUICK_CHUNK, quick); });
}
std::string WriteQuick(SQuickLoadMapInfo quick) {
    return WriteTree([&](IDataTree* tree) { quick.SerializeTree(tree); });
}

// Three sides on 8 by 6 patches.
SQuickLoadMapInfo Filled() {
    CMapInfo map;
    // Two sides share a name and the third has none, to show that the party list keeps duplicates
    // and empty names, one entry for each side.
    map.UnitCreations.Resize(3);
    map.UnitCreations.Units[0].PartyName = "USSR";
    map.UnitCreations.Units[1].PartyName = "USSR";
    map.UnitCreations.Units[2].PartyName = "";
    map.Diplomacies = {0, 1, 2};
    // The summary's size is the patch grid's, so 8 by 6 patches must come out as Size 8 and 6.
    map.Terrain.patches.SetSizes(8, 6);
    map.GameType = 2;
    map.AttackingSide = 1;
    map.MODName = "Winter War";
    map.MODVersion = "1.1";
    SQuickLoadMapInfo quick;
    // Filling must replace the list, not append to it: with this entry left in, the parties would
    // number four.
    quick.Parties = {"stale"};
    quick.FillFromMapInfo(map);
    return quick;
}

TEST(QuickLoadMapInfoTest, FillingTakesEverySideAndTheSize) {
    const SQuickLoadMapInfo quick = Filled();
    EXPECT_EQ(quick.Parties, (std::vector<std::string>{"USSR", "USSR", ""}));
    EXPECT_EQ(quick.Diplomacies, (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(quick.Size[0], 8);
    EXPECT_EQ(quick.Size[1], 6);
    EXPECT_EQ(quick.GameType, 2);
    EXPECT_EQ(quick.AttackingSide, 1);
    EXPECT_EQ(quick.MODName, "Winter War");
    EXPECT_EQ(quick.MODVersion, "1.1");
}

TEST(QuickLoadMapInfoTest, BothFormsHaveTheseExactContents) {
    const Bytes bytes = SaveQuick(Filled());
    // The party list stores no count. Each name is a string under the same number 1, so three
    // chunks mean three parties, even with an empty name. Diplomacies do store their count ahead
    // of the raw bytes. Number 6 is not used between 5 and 7.
    EXPECT_EQ(bytes,
              SavedStream(Chunk(
                  QUICK_CHUNK,
                  Concat({
                      Chunk(1, Concat({StringForm(1, "USSR"), StringForm(1, "USSR"), StringForm(1, "")})),
                      RawVectorForm(2, 3, {0, 1, 2}),
                      Chunk(3, Concat({Int32(8), Int32(6)})),
                      Chunk(4, Int32(2)),
                      Chunk(5, Int32(1)),
                      StringForm(7, "Winter War"),
                      StringForm(8, "1.1"),
                  }))));
    const std::string xml = WriteQuick(Filled());
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\"?>\n"
              "<base GameType=\"2\" AttackingSide=\"1\">"
              "<Parties><item>USSR</item><item>USSR</item><item></item></Parties>"
              "<Diplomacies><item data=\"0\"/><item data=\"1\"/><item data=\"2\"/></Diplomacies>"
              "<Size x=\"8\" y=\"6\"/><MODName>Winter War</MODName><MODVersion>1.1</MODVersion></base>\n");

    SQuickLoadMapInfo packed;
    SerializeRecord(Open(bytes).Get(), QUICK_CHUNK, packed);
    EXPECT_EQ(SaveQuick(packed), bytes);
    SQuickLoadMapInfo fromXML;
    ReadTree(xml, [&](IDataTree* tree) { fromXML.SerializeTree(tree); });
    // The XML is checked against the packed bytes, so both forms must carry the same values.
    EXPECT_EQ(SaveQuick(fromXML), bytes);
}

TEST(QuickLoadMapInfoTest, NoDiplomaciesStoreOnlyTheirCount) {
    SQuickLoadMapInfo quick;
    const Bytes bytes = SaveQuick(quick);
    EXPECT_EQ(bytes, SavedStream(Chunk(QUICK_CHUNK,
                                       Concat({Chunk(1, {}), RawVectorForm(2, 0, {}),
                                               Chunk(3, Concat({Int32(0), Int32(0)})), Chunk(4, Int32(0)),
                                               Chunk(5, Int32(0)), StringForm(7, ""), StringForm(8, "")}))));
    // The target starts with three parties and three diplomacies, which shows that a chunk which
    // is present but empty clears its list. A chunk that is absent leaves it, as the next test
    // shows.
    SQuickLoadMapInfo read = Filled();
    SerializeRecord(Open(bytes).Get(), QUICK_CHUNK, read);
    EXPECT_TRUE(read.Diplomacies.empty());
    EXPECT_TRUE(read.Parties.empty());
}

TEST(QuickLoadMapInfoTest, MissingChunksZeroTheNumbersAndKeepTheRest) {
    SQuickLoadMapInfo read = Filled();
    // Only the attacking side is stored, so it alone among the numbers keeps a value other than 0.
    SerializeRecord(Open(SavedStream(Chunk(QUICK_CHUNK, Chunk(5, Int32(1))))).Get(), QUICK_CHUNK, read);
    EXPECT_EQ(read.GameType, 0);
    EXPECT_EQ(read.Size[0], 0);
    EXPECT_EQ(read.Size[1], 0);
    EXPECT_EQ(read.AttackingSide, 1);
    EXPECT_EQ(read.Parties.size(), 3u);
    EXPECT_EQ(read.Diplomacies.size(), 3u);
    EXPECT_EQ(read.MODName, "Winter War");

    SQuickLoadMapInfo fromXML = Filled();
    ReadTree("<base/>", [&](IDataTree* tree) { fromXML.SerializeTree(tree); });
    // In XML the absent numbers stay too, so the whole summary must equal one that was never read
    // into.
    EXPECT_EQ(SaveQuick(fromXML), SaveQuick(Filled()));
}

TEST(QuickLoadMapInfoTest, ReadingKeepsNoMorePartiesThanAMapHasSides) {
    std::vector<std::string> stored;
    Bytes partyChunks;
    std::string partyItems;
    // Four times the limit is stored, built as chunks and as XML items in step, so both forms hold
    // the same names in the same order.
    for (size_t i = 0; i < 4 * MAX_UNIT_CREATIONS; ++i) {
        stored.push_back("Party " + std::to_string(i));
        const Bytes chunk = StringForm(1, stored.back());
        partyChunks.insert(partyChunks.end(), chunk.begin(), chunk.end());
        partyItems += "<item>" + stored.back() + "</item>";
    }
    const Bytes packed = SavedStream(Chunk(QUICK_CHUNK, Chunk(1, partyChunks)));
    const std::string xml = "<base><Parties>" + partyItems + "</Parties></base>";
    const struct {
        const char* form;
        std::function<void(SQuickLoadMapInfo&)> read;
    } CASES[] = {
        {"packed",
         [&](SQuickLoadMapInfo& quick) { SerializeRecord(Open(packed).Get(), QUICK_CHUNK, quick); }},
        {"XML",
         [&](SQuickLoadMapInfo& quick) {
             ReadTree(xml, [&](IDataTree* tree) { quick.SerializeTree(tree); });
         }},
    };
    // The limit keeps the first names in stored order and drops the later ones. Numbered names
    // make a wrong choice visible, which a check of the count alone would not.
    const std::vector<std::string> first(stored.begin(), stored.begin() + MAX_UNIT_CREATIONS);
    for (const auto& c : CASES) {
        SQuickLoadMapInfo quick;
        c.read(quick);
        EXPECT_EQ(quick.Parties, first) << c.form;
    }
}

}  // namespace
