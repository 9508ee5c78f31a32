/*
 * Reads and writes unit tables and the context that holds them, in the XML and the binary form,
 * and compares the results with sample data or hand-built input. XML spells a place-holder's class
 * as a name and the binary form stores its number, so the tests follow class keys through both.
 * Small builders wrap entries in the surrounding elements or chunks, and the tests then check
 * round trips, defaults for absent members, unknown and repeated keys, and output that does not
 * depend on the order in which a table was filled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/WeightVectorForms.h"
#include "tests/game/mapgen/records/RecordRoundTrips.h"
#include "tests/game/mapgen/records/RecordSamples.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Must match the number under which the table's serializer stores its place holders, or the
// hand-built streams below would be read as having none.
constexpr ChunkID CHUNK_PLACE_HOLDERS = 2;

// One place-holder entry of the XML form.
std::string Entry(const std::string& key, const std::string& element, int weight) {
    // Both lists have one item here, so the single weight is also the running sum:
    // Entry("Artillery Gun", "zis_3", 2) reads as element zis_3 with sum 2.
    return "<item><key>" + key + "</key><data><Elements><item>" + element +
           "</item></Elements><Weights><item data=\"" + std::to_string(weight) +
           "\"/></Weights></data></item>";
}

// A unit table whose one player holds the entries.
std::string TableWithEntries(const std::string& entries) {
    return "<base><Table><PlaceHolders><item><data>" + entries +
           "</data></item></PlaceHolders></Table></base>";
}

// The keys of player 0's entries as a written unit table spells them.
std::vector<std::string> WrittenKeys(const std::string& xml) {
    std::vector<std::string> keys;
    // The ASSERT macros need a function returning void, which the lambda is. A failed one leaves
    // just the lambda, and the keys gathered so far are still returned.
    ReadTree(xml, [&](IDataTree* tree) {
        ASSERT_EQ(tree->StartChunk("Table"), 1);
        ASSERT_TRUE(tree->StartContainerChunk("PlaceHolders"));
        ASSERT_TRUE(tree->StartContainerElement(0));
        ASSERT_TRUE(tree->StartContainerChunk(""));
        // The strings must exist before the loop, since each key is read in place into keys[i].
        keys.resize(static_cast<size_t>(tree->CountContainerElements("")));
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(tree->StartContainerElement(static_cast<int>(i)));
            SerializeChunk(tree, "key", keys[i]);
        }
        // Closes in reverse order of opening: the unnamed map inside player 0, then PlaceHolders,
        // then Table.
        tree->FinishContainerChunk();
        tree->FinishContainerChunk();
        tree->FinishChunk();
    });
    return keys;
}

// The two forms are read from separate writes of the same context, so a member lost in one form
// cannot be hidden by the other.
TEST(UnitsTableTest, AContextRoundTripsInBothForms) {
    SRMContext stored = Chapter();
    const SRMContext fromXML = ReadXml<SRMContext>(WriteXml(stored, CONTEXT_ELEMENT), CONTEXT_ELEMENT);
    const SRMContext fromBinary = ReadBinary<SRMContext>(SaveBinary(stored));
    EXPECT_TRUE(SameContext(fromXML, stored));
    // Files hold the three members in this order.
    const std::string xml = WriteXml(stored.Levels[0], "Table");
    EXPECT_LT(xml.find("<UnitCreation"), xml.find("<RandomMissionBonus"));
    EXPECT_LT(xml.find("<RandomMissionBonus"), xml.find("<PlaceHolders"));
    // For a missing tag find gives npos, the largest size_t, so the comparison above would also
    // pass without PlaceHolders. The other two tags need no such check: npos on the left side of a
    // less-than fails by itself.
    EXPECT_NE(xml.find("<PlaceHolders"), std::string::npos);
    EXPECT_TRUE(SameContext(fromBinary, stored));
    EXPECT_EQ(fromXML.Levels.size(), 3u);
}

// The three items differ in their stats name, so finding "hard" at index 2 shows that levels keep
// the file's order and that none is merged or skipped.
TEST(UnitsTableTest, ThreeLevelsItemsGiveThreeTables) {
    const std::string level = "<item><RandomMissionBonus><item Weight=\"1\"><RPGStats>";
    const std::string end = "</RPGStats></item></RandomMissionBonus></item>";
    const SRMContext context =
        ReadXml<SRMContext>("<base><ChapterUnitsTable><Levels>" + level + "easy" + end + level + "normal" +
                                end + level + "hard" + end + "</Levels></ChapterUnitsTable></base>",
                            CONTEXT_ELEMENT);
    ASSERT_EQ(context.Levels.size(), 3u);
    ASSERT_EQ(context.Levels[2].RandomMissionBonus.size(), 1u);
    EXPECT_EQ(context.Levels[2].RandomMissionBonus[0], (SRMWeightedStats{"hard", 1}));
}

// The key goes from text to code and back to text: "Artillery Gun" becomes ARTILLERY_GUN, which is
// written as "artillery gun". The original spelling is not kept.
TEST(UnitsTableTest, ClassNamesAreReadInAnyCaseAndWrittenAsTheTableSpellsThem) {
    SRMTemplateUnitsTable table =
        ReadXml<SRMTemplateUnitsTable>(TableWithEntries(Entry("Artillery Gun", "zis_3", 2)), "Table");
    ASSERT_EQ(table.PlaceHolders.size(), 1u);
    ASSERT_EQ(table.PlaceHolders[0].size(), 1u);
    // Checked before the lookup below, because operator[] on a map would add an empty list for a
    // missing key.
    ASSERT_EQ(table.PlaceHolders[0].count(ARTILLERY_GUN), 1u);
    EXPECT_TRUE(SameTable(table.PlaceHolders[0][ARTILLERY_GUN], WeightTable<std::string>({"zis_3"}, {2})));
    EXPECT_EQ(WrittenKeys(WriteXml(table, "Table")), std::vector<std::string>{"artillery gun"});
}

// "cavalry" is no class and "artillery  gun" has two blanks, so both turn into UNKNOWN_CLASS. A
// map holds one list per key, so one of the two lists is lost on reading.
TEST(UnitsTableTest, UnknownClassNamesCollapseIntoOneEntry) {
    SRMTemplateUnitsTable table = ReadXml<SRMTemplateUnitsTable>(
        TableWithEntries(Entry("cavalry", "cossack", 4) + Entry("artillery  gun", "zis_3", 2)), "Table");
    ASSERT_EQ(table.PlaceHolders.size(), 1u);
    ASSERT_EQ(table.PlaceHolders[0].size(), 1u);
    ASSERT_EQ(table.PlaceHolders[0].count(UNKNOWN_CLASS), 1u);
    const CTWeightVector<std::string>& kept = table.PlaceHolders[0][UNKNOWN_CLASS];
    // Either list may be the one that stays; what matters is that it is whole and not a mixture of
    // both.
    EXPECT_TRUE(SameTable(kept, WeightTable<std::string>({"cossack"}, {4})) ||
                SameTable(kept, WeightTable<std::string>({"zis_3"}, {2})));

    const std::string written = WriteXml(table, "Table");
    // The unknown class has no name, so its key is written empty. Reading the empty key gives the
    // unknown class again, which makes the collapsed table stable from here on.
    EXPECT_EQ(WrittenKeys(written), std::vector<std::string>{""});
    EXPECT_TRUE(
        SamePlaceHolders(ReadXml<SRMTemplateUnitsTable>(written, "Table").PlaceHolders, table.PlaceHolders));
}

// Neither input mentions unit creation, so the two units must come from the defaults and not from
// the file.
TEST(UnitsTableTest, ATableWithoutUnitCreationHoldsTwoDefaultEntries) {
    const auto check = [](const SRMTemplateUnitsTable& table) {
        ASSERT_EQ(table.UnitCreation.Units.size(), 2u);
        for (const SUnitCreationInfo& unit : table.UnitCreation.Units)
            EXPECT_EQ(unit.PartyName, DEFAULT_PARTY_NAME);
        // Shows that the input was really read. Without this, a reader that found no table at all
        // would pass on the defaults alone.
        ASSERT_EQ(table.RandomMissionBonus.size(), 1u);
    };
    check(ReadXml<SRMTemplateUnitsTable>(
        "<base><Table><RandomMissionBonus><item><RPGStats>hero</RPGStats></item></RandomMissionBonus>"
        "</Table></base>",
        "Table"));
    // The binary twin of the XML above: chunk 1 is the table, chunk 3 its bonus list, and the next
    // chunk 1 the first entry, whose name is stored with its count of 4 characters.
    check(ReadBinary<SRMTemplateUnitsTable>(
        SavedStream(Chunk(1, Chunk(3, Chunk(1, CountedForm(1, 4, {'h', 'e', 'r', 'o'})))))));
}

// The weight attribute is absent, so the entry keeps the value it was created with, which has to
// be a defined 0.
TEST(UnitsTableTest, ANewBonusEntryWithoutAWeightHasWeightZero) {
    const auto table = ReadXml<SRMTemplateUnitsTable>(
        "<base><Table><RandomMissionBonus><item><RPGStats>hero</RPGStats></item></RandomMissionBonus>"
        "</Table></base>",
        "Table");
    ASSERT_EQ(table.RandomMissionBonus.size(), 1u);
    EXPECT_EQ(table.RandomMissionBonus[0], (SRMWeightedStats{"hero", 0}));
}

// Writes player 0's (code, list) pairs in the order `write` gives.
Bytes BinaryPlaceHolders(const std::function<void(IStructureSaver*)>& write) {
    // Opens the table, its place holders and the first player, lets `write` fill the innermost
    // chunk, then closes all three. Since `write` emits codes and lists freely, it can produce
    // orders that the normal writer might not.
    return Save([&](IStructureSaver* saver) {
        saver->StartChunk(1);
        saver->StartChunk(CHUNK_PLACE_HOLDERS);
        saver->StartChunk(1);
        write(saver);
        saver->FinishChunk();
        saver->FinishChunk();
        saver->FinishChunk();
    });
}

void WriteCode(IStructureSaver* saver, int32_t code) { SerializeChunk(saver, CHUNK_MAP_KEY, code); }
void WriteList(IStructureSaver* saver, const CTWeightVector<std::string>& list) {
    // The same serializer also fills lists when reading, so it needs a modifiable one; the copy
    // keeps the argument const.
    CTWeightVector<std::string> stored = list;
    SerializeWeightVector(saver, CHUNK_MAP_VALUE, stored);
}

// Codes and lists are counted separately and the nth list belongs to the nth code. In the third
// case the codes 9, 5 are followed by FLAK, GUNS, giving 9 with FLAK and 5 with GUNS. When a code
// repeats, the later pair replaces the earlier one. Codes stay plain numbers in this form: 5 has
// no class name, yet comes back as 5.
TEST(UnitsTableTest, BinaryCodesPairWithTheirListsInAnyOrder) {
    const struct {
        const char* what;
        std::function<void(IStructureSaver*)> write;
        CPlaceHolderTable expected;
    } cases[] = {
        {"pairs in turn",
         [](IStructureSaver* s) { WriteCode(s, 5), WriteList(s, GUNS), WriteCode(s, 9), WriteList(s, FLAK); },
         {{5, GUNS}, {9, FLAK}}},
        {"the higher code first",
         [](IStructureSaver* s) { WriteCode(s, 9), WriteList(s, FLAK), WriteCode(s, 5), WriteList(s, GUNS); },
         {{5, GUNS}, {9, FLAK}}},
        {"codes before lists",
         [](IStructureSaver* s) { WriteCode(s, 9), WriteCode(s, 5), WriteList(s, FLAK), WriteList(s, GUNS); },
         {{5, GUNS}, {9, FLAK}}},
        {"a code met twice keeps its last list",
         [](IStructureSaver* s) { WriteCode(s, 5), WriteList(s, GUNS), WriteCode(s, 5), WriteList(s, FLAK); },
         {{5, FLAK}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = ReadBinary<SRMTemplateUnitsTable>(BinaryPlaceHolders(c.write));
        ASSERT_EQ(table.PlaceHolders.size(), 1u);
        EXPECT_TRUE(SamePlaceHolders(table.PlaceHolders, {c.expected}));
    }
}

// Comparing the first context with itself shows that writing is repeatable; comparing it with the
// second shows that the order of filling leaves no trace in the output.
TEST(UnitsTableTest, AContextIsWrittenAsTheSameBytesEveryTime) {
    SRMContext first = Chapter();
    // The same tables filled in another order.
    SRMContext second = Chapter();
    for (SRMTemplateUnitsTable& level : second.Levels) {
        // Assigning to keys that already exist would leave the entries where they are, so the map
        // has to be emptied for the new order to count.
        level.PlaceHolders[0].clear();
        level.PlaceHolders[0][ARTILLERY_GUN] = GUNS;
        level.PlaceHolders[0][SPG_AAGUN] = FLAK;
    }
    EXPECT_EQ(SaveBinary(first), SaveBinary(first));
    EXPECT_EQ(SaveBinary(first), SaveBinary(second));
    EXPECT_EQ(WriteXml(first, CONTEXT_ELEMENT), WriteXml(first, CONTEXT_ELEMENT));
    EXPECT_EQ(WriteXml(first, CONTEXT_ELEMENT), WriteXml(second, CONTEXT_ELEMENT));
}

}  // namespace
