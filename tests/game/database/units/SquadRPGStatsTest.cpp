/*
 * Checks how a squad record is read from XML, turned into game units, linked to its soldiers and
 * given its check value. The helpers below build XML text. The plain tests read a squad straight
 * from that text, and where they need game values they run PostLoad with no database behind it.
 * The SquadDatabaseTest cases write data files into a folder and mostly let the database do the
 * whole sequence: read, resolve soldiers, PostLoad, store the check value. Expected masks and
 * check values are built by hand, so a change in bit numbering, field order or folding order shows
 * up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/units/InfantryRPGStats.h"
#include "game/database/units/SquadRPGStats.h"
#include "tests/game/database/CountedRecord.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"
#include "tests/game/database/units/CommandMasks.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RunOnStack.h"

namespace {

// A kind as the file gives it: its 4 bytes, little-endian, in hexadecimal.
std::string Kind(uint32_t kind) {
    // Eight digits and the terminator. Each snprintf writes two digits and a terminator that the
    // next one overwrites, so kind 3 comes out as "03000000".
    char text[9];
    for (int byte = 0; byte < 4; ++byte)
        std::snprintf(text + 2 * byte, 3, "%02x", static_cast<unsigned>(kind >> (8 * byte) & 0xFF));
    return text;
}

// A count of 0 still gives the element, with nothing in it. The names matter only to tests that
// resolve them against a database.
std::string Members(int count) {
    std::string text = "<Members>";
    for (int i = 0; i < count; ++i)
        text += "<item>rifleman</item>";
    return text + "</Members>";
}

// Formations of the children given, and of the attributes given for the first ones.
std::string Formations(const std::vector<std::string>& formations,
                       const std::vector<std::string>& attributes = {}) {
    std::string text = "<Formations>";
    // Formations past the end of the attributes list get none and so keep the defaults of the
    // record.
    for (size_t i = 0; i < formations.size(); ++i)
        text += "<item " + (i < attributes.size() ? attributes[i] : std::string()) + ">" + formations[i] +
                "</item>";
    return text + "</Formations>";
}

// Only reads: no soldier is looked up and PostLoad is not run, so places still hold the file's
// positions and degrees.
SSquadRPGStats ReadSquad(const std::string& attributes, const std::string& children = "") {
    SSquadRPGStats squad;
    ReadRecordText(squad, RecordXML("RPG", attributes, children), "RPG");
    return squad;
}

// PostLoad turns places into map units and builds the two masks. The soldiers' records stay
// unresolved, so what these tests see cannot depend on them.
SSquadRPGStats ConvertedSquad(const std::string& children) {
    SSquadRPGStats squad = ReadSquad("", children);
    squad.PostLoad();
    return squad;
}

// The list of a new formation holds a single -1 rather than being empty, which is how a formation
// without that key is told from one with an empty list.
TEST(SquadRPGStatsTest, Defaults) {
    const SSquadRPGStats squad;
    EXPECT_STREQ(squad.GetTypeName(), "Squad");
    EXPECT_EQ(squad.MaxHP, 100.0f);
    const SSquadRPGStats::SFormation formation;
    EXPECT_EQ(formation.Type, 0);
    EXPECT_EQ(formation.SpeedBonus, 1.0f);
    EXPECT_EQ(formation.VisibleBonus, 1.0f);
    EXPECT_EQ(formation.ChangesByEvent, (std::vector<int32_t>{-1}));
    const SSquadRPGStats::SPlace place;
    EXPECT_EQ(place.Pos.x, 0.0f);
    EXPECT_EQ(place.Dir.file, 0.0f);
    EXPECT_EQ(place.soldierRecord, nullptr);
}

// The squad's own MaxHP is ignored: 250 in the file leaves the default 100. The second formation
// has no keys and shows that defaults survive reading.
TEST(SquadRPGStatsTest, ReadsItsKeysAndNoHitPoints) {
    const SSquadRPGStats squad = ReadSquad(
        "MaxHP=\"250\"",
        "<Icon>icons\\squad</Icon><Type>0a000001</Type><Members><item>a</item><item>b</item></Members>" +
            Formations({"<Type>03000000</Type><Order><item Dir=\"45.5\"><Soldier>a</Soldier>"
                        "<Pos x=\"1\" y=\"-2\"/></item><item/></Order>"
                        "<ChangesByEvent><item data=\"4\"/><item data=\"9\"/>"
                        "</ChangesByEvent>",
                        ""},
                       {"LieFlag=\"300\" SpeedBonus=\"2\" DispersionBonus=\"3\" FireRateBonus=\"4\" "
                        "RelaxTimeBonus=\"5\" CoverBonus=\"6\" VisibleBonus=\"7\""}));
    EXPECT_EQ(squad.MaxHP, 100.0f);
    EXPECT_EQ(squad.Icon, "icons\\squad");
    // The digits are bytes with the lowest first: 0a 00 00 01 is 0x0100000A.
    EXPECT_EQ(squad.Type, 0x0100000A);
    EXPECT_EQ(squad.Members, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(squad.Formations.size(), 2u);
    const SSquadRPGStats::SFormation& formation = squad.Formations[0];
    EXPECT_EQ(formation.Type, 3);
    EXPECT_EQ(formation.LieFlag, 44);  // the low 8 bits
    EXPECT_EQ(formation.SpeedBonus, 2.0f);
    EXPECT_EQ(formation.DispersionBonus, 3.0f);
    EXPECT_EQ(formation.FireRateBonus, 4.0f);
    EXPECT_EQ(formation.RelaxTimeBonus, 5.0f);
    EXPECT_EQ(formation.CoverBonus, 6.0f);
    EXPECT_EQ(formation.VisibleBonus, 7.0f);
    // The list read takes the place of the default -1 and is not appended to it.
    EXPECT_EQ(formation.ChangesByEvent, (std::vector<int32_t>{4, 9}));
    ASSERT_EQ(formation.Order.size(), 2u);
    EXPECT_EQ(formation.Order[0].Soldier, "a");
    EXPECT_EQ(formation.Order[0].Pos.y, -2.0f);
    // Still the file's degrees, since PostLoad has not run. After it the tests read Dir.game
    // instead.
    EXPECT_EQ(formation.Order[0].Dir.file, 45.5f);
    EXPECT_EQ(formation.Order[1].Soldier, "");
    EXPECT_EQ(squad.Formations[1].ChangesByEvent, (std::vector<int32_t>{-1}));
    EXPECT_TRUE(squad.Formations[1].Order.empty());
}

// A full circle is 65535 turns, the fraction is cut off and the remainder keeps its sign. 90
// degrees is 16383.75, so 16383; 720.5 degrees is about 131161, less two circles of 65535, so 91.
// Values too large for an int stop at its limits before the remainder is taken, and a NaN becomes
// 0.
TEST(SquadRPGStatsTest, PlacesBecomeMapPointsAndTurns) {
    const struct {
        const char* dir;
        int32_t turns;
    } cases[] = {
        {"0", 0},
        {"90", 16383},
        {"360", 0},
        {"-90", -16383},
        {"720.5", 91},
        {"1e12", INT_MAX % 65535},
        {"-1e12", INT_MIN % 65535},
        {"nan", 0},
    };
    for (const auto& c : cases) {
        const SSquadRPGStats squad = ConvertedSquad(Formations(
            {std::string("<Order><item Dir=\"") + c.dir + "\"><Pos x=\"12\" y=\"-12\"/></item></Order>"}));
        // at() throws when the formation or the place was not read, which fails the test instead
        // of indexing past the end.
        const SSquadRPGStats::SPlace& place = squad.Formations.at(0).Order.at(0);
        EXPECT_EQ(place.Dir.game, c.turns) << c.dir;
        // Rounding is not symmetric about zero: 12 becomes 17 but -12 becomes -16. Check values
        // fold in these rounded positions, so making it symmetric would change them.
        EXPECT_EQ(place.Pos.x, 17.0f) << c.dir;
        EXPECT_EQ(place.Pos.y, -16.0f) << c.dir;
    }
}

// A formation kind comes from the file: its bit lies in the pair of masks or
// sets nothing.
TEST(SquadRPGStatsTest, FormationKindsSetTheirCommands) {
    const struct {
        std::vector<uint32_t> kinds;
        CommandMask commands, exposures;
    } cases[] = {
        {{}, MaskOf({14, 61, 62}), MaskOf({14})},
        {{3}, MaskOf({14, 53, 61, 62}), MaskOf({14})},
        {{20}, MaskOf({14, 61, 62}), MaskOf({6, 14})},
        {{3, 20, 3}, MaskOf({14, 53, 61, 62}), MaskOf({6, 14})},
        {{static_cast<uint32_t>(-50)}, MaskOf({0, 14, 61, 62}), MaskOf({14})},
        {{13}, MaskOf({14, 61, 62, 63}), MaskOf({14})},
        {{77}, MaskOf({14, 61, 62}), MaskOf({14, 63})},
        {{static_cast<uint32_t>(-51), 78, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF},
         MaskOf({14, 49, 61, 62}),
         MaskOf({14})},
    };
    for (const auto& c : cases) {
        std::vector<std::string> formations;
        std::string kinds;
        for (uint32_t kind : c.kinds) {
            formations.push_back("<Type>" + Kind(kind) + "</Type>");
            kinds += std::to_string(static_cast<int32_t>(kind)) + " ";
        }
        // Two members, because a squad without any has no commands at all and one with a single
        // member lacks command 61.
        const SSquadRPGStats squad = ConvertedSquad(Members(2) + Formations(formations));
        EXPECT_EQ(squad.CommandsMask, c.commands) << kinds;
        EXPECT_EQ(squad.ExposuresMask, c.exposures) << kinds;
        // Compared by address: the getter must hand out the squad's own masks, commands for 1 and
        // exposures for 0.
        EXPECT_EQ(squad.GetActionMask(1), &squad.CommandsMask);
        EXPECT_EQ(squad.GetActionMask(0), &squad.ExposuresMask);
    }
}

// No members means no commands, not even the formation's 53; command 61 needs at least two.
// Exposure 14 is there in every case. The names are counted, not the records, since nothing is
// resolved here.
TEST(SquadRPGStatsTest, MembersDecideTheSquadCommands) {
    const struct {
        int members;
        CommandMask commands;
    } cases[] = {
        {0, MaskOf({})},
        {1, MaskOf({14, 53, 62})},
        {2, MaskOf({14, 53, 61, 62})},
        {5, MaskOf({14, 53, 61, 62})},
    };
    for (const auto& c : cases) {
        const SSquadRPGStats squad =
            ConvertedSquad(Members(c.members) + Formations({"<Type>" + Kind(3) + "</Type>"}));
        EXPECT_EQ(squad.CommandsMask, c.commands) << c.members;
        EXPECT_EQ(squad.ExposuresMask, MaskOf({14})) << c.members;
    }
}

using SCountedSquad = SCountedRecord<SSquadRPGStats>;

// A squad folds in the values stored for its members and place soldiers
// rather than computing them again, so every record's value is computed
// once. Squads nested by hand show it: a shared one would otherwise be
// computed once for every way down to it.
TEST(SquadRPGStatsTest, EachSquadsValueIsComputedOnceHoweverSquadsNest) {
    // Computing again at each level would cost the twelfth squad of the doubling shapes 4095
    // computations by itself, and the chain of 200 would take 20100 in all instead of 200.
    const struct {
        const char* shape;
        size_t members;
        size_t places;
        size_t squads;
    } CASES[] = {
        {"two members, each the squad before", 2, 0, 12},
        {"two places, each the squad before", 0, 2, 12},
        {"a chain of one member each", 1, 0, 200},
    };
    for (const auto& c : CASES) {
        int computed = 0;
        // Sized once and never grown, because later squads keep pointers to earlier elements.
        std::vector<SCountedSquad> squads(c.squads);
        for (size_t i = 0; i < squads.size(); ++i) {
            SCountedSquad& squad = squads[i];
            squad.computed = &computed;
            squad.Formations.resize(1);
            // The first squad has no one before it and ends the nesting.
            if (i > 0) {
                squad.memberRecords.assign(c.members, &squads[i - 1]);
                squad.Formations[0].Order.resize(c.places);
                for (SSquadRPGStats::SPlace& place : squad.Formations[0].Order)
                    place.soldierRecord = &squads[i - 1];
            }
            // As the database does once it has read the squad.
            squad.UpdateCheckSum();
        }
        EXPECT_EQ(computed, static_cast<int>(c.squads)) << c.shape;
    }
}

// A database over a folder of its own with one soldier that loads, a "Ghost" that is described but
// has no stats file, and a "Squad" whose file each test writes itself. Records are read when first
// asked for, not in Load, so a test may write that file after SetUp but must do so before its
// first GetRPGStats for the squad.
class SquadDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Write("objects.xml", ObjectsXML({{"rifleman", "units\\rifleman", "sprite", "unit"},
                                              {"Ghost", "units\\ghost", "effect", "unit"},
                                              {"Squad", "units\\squad", "sprite", "squad"}}));
        data.Write("units/rifleman/1.xml", RecordXML("RPG", "Armor=\"12\"", "<Type>soldier</Type>"));
        ASSERT_TRUE(database->Load());
    }

    // Tests compare the pointer returned here with those inside squads, so both must be the same
    // record.
    const SCommonRPGStats* Rifleman() { return database->GetRPGStats(database->GetDesc("rifleman")); }

    // Declared before the database so that the folder is made first and removed last.
    CDataFolder data;
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
};

// Members and places whose soldiers are unknown or have no record stand as
// null records, count for the squad's commands and add nothing to its check
// value.
TEST_F(SquadDatabaseTest, UnknownSoldiersStayNullAndAddNothing) {
    SSquadRPGStats squad = ReadSquad(
        "",
        "<Type>05000000</Type><Members><item>rifleman</item><item>nobody</item><item>Ghost</item></Members>" +
            Formations({"<Type>" + Kind(2) +
                        "</Type><ChangesByEvent/>"
                        "<Order><item Dir=\"90\"><Soldier>rifleman</Soldier>"
                        "<Pos x=\"1\" y=\"2\"/></item><item><Soldier>nobody</Soldier>"
                        "</item></Order>"},
                       {"LieFlag=\"1\""}));
    // Without the list being cleared first, this null would stay in front and the comparison below
    // would find four entries instead of three.
    squad.memberRecords.push_back(nullptr);  // resolution starts anew
    // The same order as for a loaded record: soldiers first, then PostLoad.
    squad.ResolveReferences(database);
    squad.PostLoad();
    const SCommonRPGStats* rifleman = Rifleman();
    ASSERT_NE(rifleman, nullptr);
    EXPECT_EQ(squad.memberRecords, (std::vector<const SCommonRPGStats*>{rifleman, nullptr, nullptr}));
    const SSquadRPGStats::SFormation& formation = squad.Formations.at(0);
    EXPECT_EQ(formation.Order[0].soldierRecord, rifleman);
    EXPECT_EQ(formation.Order[1].soldierRecord, nullptr);
    // Command 61 is set though only one of the three members has a record; 52 comes from formation
    // kind 2.
    EXPECT_EQ(squad.CommandsMask, MaskOf({14, 52, 61, 62}));

    const uint32_t soldierValue = static_cast<uint32_t>(rifleman->CalcCheckSum());
    SPackedImage known;
    // A place is packed as converted: position 1, 2 became 1, 3 and 90 degrees became 16383. The
    // soldier's name is not part of it.
    known.Add(1.0f).Add(3.0f).Add(int32_t{16383});
    SPackedImage unknown;
    unknown.Add(0.0f).Add(0.0f).Add(int32_t{0});
    SPackedImage form;
    // Kind, the one-byte LieFlag and six bonuses left at 1, with no padding: 4 + 1 + 24 = 29
    // bytes.
    form.Add(int32_t{2}).Add(uint8_t{1}).Add(1.0f).Add(1.0f).Add(1.0f).Add(1.0f).Add(1.0f).Add(1.0f);
    ASSERT_EQ(form.bytes.size(), 29u);
    // Folding goes from the inside out and its order matters: the soldier into his place, the
    // place into the formation. The second place has no soldier to fold but still counts itself.
    uint32_t formationValue = FoldedBy(form.Crc(0), FoldedBy(known.Crc(0), soldierValue));
    formationValue = FoldedBy(formationValue, unknown.Crc(0));
    SPackedImage head;
    head.Add(int32_t{5});
    for (uint32_t word : squad.CommandsMask)
        head.Add(word);
    // Exposure 14 alone, written out as the mask's two words, the low one first.
    head.Add(uint32_t{1u << 14}).Add(uint32_t{0});
    uint32_t expected = FoldedBy(head.Crc(0), formationValue);
    // Formations come before members. Just one member is folded, as the two null ones are skipped,
    // and the base record's value goes in last.
    expected = FoldedBy(expected, soldierValue);
    // The qualified name calls the base's computation itself; a virtual call would come back to
    // the squad's.
    expected = FoldedBy(expected, static_cast<uint32_t>(squad.SHPObjectRPGStats::CalcCheckSum()));
    EXPECT_EQ(static_cast<uint32_t>(squad.CalcCheckSum()), expected);
}

TEST_F(SquadDatabaseTest, TheDatabaseMakesSquadsWithTheirSoldiers) {
    data.Write("units/squad/1.xml",
               RecordXML("RPG", "MaxHP=\"7\"",
                         Members(2) + Formations({"<Type>" + Kind(20) +
                                                  "</Type><Order><item>"
                                                  "<Soldier>rifleman</Soldier></item></Order>"})));
    const auto* squad =
        dynamic_cast<const SSquadRPGStats*>(database->GetRPGStats(database->GetDesc("Squad")));
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->MaxHP, 100.0f);
    EXPECT_EQ(squad->memberRecords, (std::vector<const SCommonRPGStats*>{Rifleman(), Rifleman()}));
    EXPECT_EQ(squad->Formations.at(0).Order.at(0).soldierRecord, Rifleman());
    EXPECT_EQ(squad->ExposuresMask, MaskOf({6, 14}));
    // The stored value must match one computed from the finished record, so it has to be stored
    // after soldiers are resolved and PostLoad has run.
    EXPECT_EQ(squad->GetCheckSum(), squad->CalcCheckSum());
}

// Check values are compared between players: a squad of soldiers keeps the
// value it always had.
TEST_F(SquadDatabaseTest, ASquadOfSoldiersKeepsItsKnownValue) {
    data.Write("units/squad/1.xml",
               RecordXML("RPG", "",
                         "<Type>" + Kind(1) + "</Type>" + Members(2) +
                             Formations({"<Type>" + Kind(3) +
                                         "</Type><Order><item Dir=\"90\"><Soldier>rifleman</Soldier>"
                                         "<Pos x=\"1\" y=\"2\"/></item></Order>"})));
    const SCommonRPGStats* squad = database->GetRPGStats(database->GetDesc("Squad"));
    ASSERT_NE(squad, nullptr);
    // The rifleman that SetUp writes is folded into this number too, so changing his record there
    // can change it.
    EXPECT_EQ(static_cast<uint32_t>(squad->GetCheckSum()), 0x632D5C04u);
}

// A squad is made of soldiers. A mod's squads that name squads, as members
// or in their formations, find no record for them and say so: here every
// squad reads one file that lists all of them, which would otherwise load
// each squad a level deeper than the one before and fold in the whole tree
// below each member. They come out at once, on a stack too small for a level
// per squad.
TEST_F(SquadDatabaseTest, SquadsNamedAsSoldiersAreLeftOut) {
    constexpr int SQUADS = 300;
    // About 870 bytes for each of the 300 squads, so a load that went one level deeper per squad
    // would run out of stack.
    constexpr size_t STACK_BYTES = 256 * 1024;
    std::vector<SDescText> descs;
    std::string members = "<Members><item>rifleman</item>";
    for (int i = 0; i < SQUADS; ++i) {
        const std::string name = "S" + std::to_string(i);
        descs.push_back({name, "units\\shared", "sprite", "squad"});
        members += "<item>" + name + "</item>";
    }
    data.Write("modobjects.xml", ObjectsXML(descs));
    data.Write(
        "units/shared/1.xml",
        RecordXML("RPG", "",
                  members + "</Members>" +
                      Formations({"<Order><item><Soldier>S" + std::to_string(SQUADS - 1) +
                                  "</Soldier></item><item><Soldier>rifleman</Soldier></item></Order>"})));
    // The second Load picks up the mod's descriptions; the rifleman of objects.xml must remain
    // known beside them.
    ASSERT_TRUE(database->Load());
    // Has to exist before the squad is loaded, since the message is written during the load.
    const CDebugOutputCapture output;
    const SSquadRPGStats* first = nullptr;
    RunOnStackOf(STACK_BYTES, [&] {
        first = dynamic_cast<const SSquadRPGStats*>(database->GetRPGStats(database->GetDesc("S0")));
    });
    ASSERT_NE(first, nullptr);
    // Squads left out keep their slots as nulls, so the list stays parallel to the names: the
    // rifleman, then 300 nulls.
    std::vector<const SCommonRPGStats*> expected(SQUADS + 1, nullptr);
    expected[0] = Rifleman();
    EXPECT_EQ(first->memberRecords, expected);
    const std::vector<SSquadRPGStats::SPlace>& places = first->Formations.at(0).Order;
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].soldierRecord, nullptr);
    EXPECT_EQ(places[1].soldierRecord, Rifleman());
    EXPECT_EQ(first->GetCheckSum(), first->CalcCheckSum());
    // The 300 members and the one place that names a squad, reported in a single line. A line for
    // any other squad would mean that it had been loaded as well.
    EXPECT_EQ(output.Text(), "Squad \"S0\": 301 of its soldiers are squads and are left out\n");
}

// Descriptions are outside data: a squad naming itself among its members
// loads, with that member null, rather than recursing without end.
TEST_F(SquadDatabaseTest, ASquadNamingItselfFindsNoRecordForThatMember) {
    data.Write("units/squad/1.xml",
               RecordXML("RPG", "", "<Members><item>rifleman</item><item>Squad</item></Members>"));
    const auto* squad =
        dynamic_cast<const SSquadRPGStats*>(database->GetRPGStats(database->GetDesc("Squad")));
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->memberRecords, (std::vector<const SCommonRPGStats*>{Rifleman(), nullptr}));
    // Asking again gives the same record: naming itself neither spoils the stored squad nor causes
    // a second load.
    EXPECT_EQ(database->GetRPGStats(database->GetDesc("Squad")), squad);
}

}  // namespace
