/*
 * Checks how sets of acknowledgement sounds are read, put in order by kind, and searched with a
 * random number. TypesXML builds the text of a set, ReadAcks reads and converts it, and AckCounts
 * sums up the outcome for comparison. Conversion matters because a file may list kinds in any
 * order, with gaps or repeats, while GetAckSound takes the kind as a place in the list. The last
 * test goes through the database instead, which does the reading and the conversion itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/stats/AckRPGStats.h"
#include "tests/game/database/RecordText.h"

namespace {

// One entry of "Types": its kind and its sounds as (percent, sound) pairs.
struct SAckText {
    // Numbers are held as text, so that a test can write values outside the accepted range just as
    // a file would state them.
    std::string type;
    std::vector<std::pair<std::string, std::string>> acks;
};

// The strings go into the markup as they are, without escaping, so kinds, percentages and sounds
// must not contain characters that XML reserves. An entry without sounds still gets an empty Acks
// element.
std::string TypesXML(const std::vector<SAckText>& types) {
    std::string text = "<Types>";
    for (const SAckText& type : types) {
        text += "<item Type=\"" + type.type + "\"><Acks>";
        for (const auto& [probability, sound] : type.acks)
            text += "<item Probability=\"" + probability + "\"><Sound>" + sound + "</Sound></item>";
        text += "</Acks></item>";
    }
    return text + "</Types>";
}

// A set converted as the database converts it.
void ReadAcks(SAckRPGStats& acks, const std::vector<SAckText>& types) {
    // The root element is "RPG" here, not the "desc" of object records, and the name must be given
    // both to the text and to the reader.
    ReadRecordText(acks, RecordXML("RPG", "", TypesXML(types)), "RPG");
    acks.PostLoad();
}

// Besides counting, this checks that each entry's own kind equals its place in the list, including
// entries that conversion added to fill gaps. It is therefore meant for converted sets only.
std::vector<size_t> AckCounts(const SAckRPGStats& acks) {
    std::vector<size_t> counts;
    for (size_t kind = 0; kind < acks.Types.size(); ++kind) {
        EXPECT_EQ(acks.Types[kind].Type, static_cast<int32_t>(kind));
        counts.push_back(acks.Types[kind].Acks.size());
    }
    return counts;
}

// PostLoad is left out, so the list is still in the order of the text: kind 2 comes first and kind
// 0 second. The check value of a set is 0 even with sounds in it.
TEST(AckRPGStatsTest, ReadsTheSoundsOfEachKind) {
    SAckRPGStats acks;
    ReadRecordText(acks, RecordXML("RPG", "", TypesXML({{"2", {{"30", "yes"}, {"70.5", "sir"}}}, {"0", {}}})),
                   "RPG");
    EXPECT_STREQ(acks.GetTypeName(), "Ack");
    ASSERT_EQ(acks.Types.size(), 2u);
    EXPECT_EQ(acks.Types[0].Type, 2);
    ASSERT_EQ(acks.Types[0].Acks.size(), 2u);
    EXPECT_EQ(acks.Types[0].Acks[0].Sound, "yes");
    EXPECT_EQ(acks.Types[0].Acks[0].Probability, 30.0f);
    EXPECT_EQ(acks.Types[0].Acks[1].Sound, "sir");
    EXPECT_EQ(acks.Types[0].Acks[1].Probability, 70.5f);
    EXPECT_EQ(acks.CalcCheckSum(), 0);
}

// The converted list reaches up to the largest kind that was kept, with empty entries in the gaps:
// kinds 0 and 3 make four entries. An empty set still gets one entry, for kind 0. Of the large
// kinds, 1023 is kept and makes 1024 entries, while 1024 is dropped.
TEST(AckRPGStatsTest, ConversionIndexesTheListByKind) {
    const struct {
        std::vector<SAckText> types;
        std::vector<size_t> counts;
    } cases[] = {
        {{}, {0}},
        {{{"0", {{"1", "a"}}}, {"3", {{"1", "b"}, {"1", "c"}}}}, {1, 0, 0, 2}},
        {{{"3", {{"1", "b"}}}, {"1", {{"1", "a"}}}}, {0, 1, 0, 1}},
        // The last entry of a kind wins, even without sounds.
        {{{"1", {{"1", "a"}}}, {"1", {}}}, {0, 0}},
        {{{"1", {}}, {"1", {{"1", "a"}, {"1", "b"}}}}, {0, 2}},
        // Kinds outside 0 to MAX_ACK_TYPE are dropped rather than sizing the list.
        {{{"-1", {{"1", "a"}}}, {"2", {{"1", "b"}}}}, {0, 0, 1}},
        {{{"2147483647", {{"1", "a"}}}, {"1024", {{"1", "b"}}}, {"1023", {{"1", "c"}}}},
         [] {
             std::vector<size_t> counts(1024, 0);
             counts[1023] = 1;
             return counts;
         }()},
    };
    for (const auto& c : cases) {
        SAckRPGStats acks;
        ReadAcks(acks, c.types);
        EXPECT_EQ(AckCounts(acks), c.counts) << TypesXML(c.types);
    }
}

// The random number is taken as a percentage and the first sound whose running sum reaches it is
// chosen. For kind 0 the sums are 25 and 100, so 0.25 gives "first" and 0.5 gives "second"; for
// kind 3 they end at 60, so 0.9 finds nothing. Kinds 1 and 2 are empty gaps, and 6 and -1 lie
// outside the list. NaN reaches no sum.
TEST(AckRPGStatsTest, PicksBySummedPercentages) {
    SAckRPGStats acks;
    ReadAcks(acks, {{"0", {{"25", "first"}, {"75", "second"}}},
                    {"3", {{"30", "a"}, {"30", "b"}}},
                    {"4", {{"0", "none"}, {"0", "zero"}}},
                    {"5", {{"100", ""}}}});
    const struct {
        float random;
        int kind;
        bool found;
        const char* sound;  // what the out string holds afterwards
    } cases[] = {
        {0.5f, 0, true, "second"},
        {0.25f, 0, true, "first"},  // reaching the sum is enough
        {0.0f, 0, true, "first"},
        {1.0f, 0, true, "second"},
        {1.01f, 0, false, "-"},
        {0.9f, 3, false, "-"},  // the percentages add up to 60
        {0.5f, 3, true, "b"},
        {0.0f, 4, true, "none"},  // percentages adding up to 0
        {0.5f, 4, false, "-"},
        {0.5f, 5, false, ""},  // an empty sound is chosen but is no sound
        {0.5f, 1, false, "-"},
        {0.5f, 2, false, "-"},
        {0.5f, 6, false, "-"},
        {0.5f, -1, false, "-"},
        {std::numeric_limits<float>::quiet_NaN(), 0, false, "-"},
    };
    for (const auto& c : cases) {
        // The dash shows whether the call wrote to the string: it survives when nothing is chosen,
        // but an empty sound replaces it although the result is false.
        std::string sound = "-";
        EXPECT_EQ(acks.GetAckSound(c.random, c.kind, &sound), c.found) << c.random << " " << c.kind;
        EXPECT_EQ(sound, c.sound) << c.random << " " << c.kind;
        // The out string is optional, and leaving it out must not change the result.
        EXPECT_EQ(acks.GetAckSound(c.random, c.kind, nullptr), c.found) << c.random << " " << c.kind;
    }
}

// Before conversion the list has no entries at all, so the search must cope with a missing kind 0
// as well as with an empty one.
TEST(AckRPGStatsTest, AnEmptySetPicksNothing) {
    SAckRPGStats acks;
    EXPECT_FALSE(acks.GetAckSound(0.0f, 0, nullptr));
    acks.PostLoad();
    EXPECT_EQ(acks.Types.size(), 1u);
    EXPECT_FALSE(acks.GetAckSound(0.0f, 0, nullptr));
}

TEST(AckRPGStatsTest, TheDatabaseMakesSetsFromTheirOwnPath) {
    CDataFolder data;
    data.Write("units/acks/tank.xml", RecordXML("RPG", "", TypesXML({{"1", {{"100", "engine"}}}})));
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    const auto* acks =
        dynamic_cast<const SAckRPGStats*>(database->GetRPGStatsByKind("units\\acks\\tank", RPG_STATS_ACK));
    ASSERT_NE(acks, nullptr);
    std::string sound;
    EXPECT_TRUE(acks->GetAckSound(0.5f, 1, &sound));  // converted once
    EXPECT_EQ(sound, "engine");
    EXPECT_EQ(database->GetRecord("Ack", "units\\acks\\tank"), acks);
    const auto* missing =
        dynamic_cast<const SAckRPGStats*>(database->GetRPGStatsByKind("none", RPG_STATS_ACK));
    // A path without a file still gives a record, one with no sounds, so the failure shows in
    // GetAckSound and not as a null pointer.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->GetAckSound(0.0f, 0, nullptr));
}

}  // namespace
