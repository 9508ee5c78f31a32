/*
 * Checks how a sound record reads its list, scales the probabilities in PostLoad and picks a sound
 * by a random draw. LoadSound reads and then scales; ReadRPG alone leaves the numbers as written.
 * The picking tests seed the generator first, so that each draw is a known number. The remaining
 * tests pin the constant check value and the written text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/database/terrain/SoundRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

// The path is made from the probability, so "2" gives the path "s2" and an entry can be recognised
// after a round trip.
std::string Sounds(const std::vector<std::string>& probabilities) {
    std::string text = "<Sounds>";
    for (const std::string& probability : probabilities)
        text +=
            "<item Probability=\"" + probability + "\"><SoundPath>s" + probability + "</SoundPath></item>";
    return text + "</Sounds>";
}

SSoundRPGStats LoadSound(const std::vector<std::string>& probabilities) {
    SSoundRPGStats record = ReadRPG<SSoundRPGStats>("", Sounds(probabilities));
    record.PostLoad();
    return record;
}

TEST(SoundRPGStatsTest, ReadsItsOwnKeysOnly) {
    const SSoundRPGStats record =
        ReadRPG<SSoundRPGStats>("Looped=\"1\"",
                                "<KeyName>k</KeyName><StatsType>Other</StatsType><Sounds>"
                                "<item MinDist=\"5\" MaxDist=\"50\" Probability=\"3\" "
                                "Peacefull=\"2\"><SoundPath>a\\b.wav</SoundPath></item>"
                                "<item/></Sounds>");
    EXPECT_STREQ(record.GetTypeName(), "Sound");
    // The text gives a KeyName, but the record does not take it.
    EXPECT_EQ(record.KeyName, "");
    EXPECT_TRUE(record.Looped);
    ASSERT_EQ(record.Sounds.size(), 2u);
    EXPECT_EQ(record.Sounds[0].SoundPath, "a\\b.wav");
    EXPECT_EQ(record.Sounds[0].MinDist, 5.0f);
    EXPECT_EQ(record.Sounds[0].MaxDist, 50.0f);
    EXPECT_EQ(record.Sounds[0].Probability, 3.0f);
    EXPECT_TRUE(record.Sounds[0].Peacefull);
    const SSoundRPGStats::SSound& defaults = record.Sounds[1];
    EXPECT_EQ(defaults.SoundPath, "");
    EXPECT_EQ(defaults.MinDist, 1.0f);
    EXPECT_EQ(defaults.MaxDist, 100.0f);
    EXPECT_EQ(defaults.Probability, 1.0f);
    EXPECT_FALSE(defaults.Peacefull);
    EXPECT_FALSE(ReadRPG<SSoundRPGStats>("").Looped);
}

// Each probability is divided by the sum: 1, 1, 2 add up to 4 and become 0.25, 0.25, 0.5. A sum of
// 0 leaves the values alone, even when they are not zero themselves, as with 1 and -1.
TEST(SoundRPGStatsTest, ProbabilitiesAreScaledToAddUpToOne) {
    const struct {
        std::vector<std::string> read;
        std::vector<float> loaded;
    } cases[] = {
        {{"1", "1", "2"}, {0.25f, 0.25f, 0.5f}},
        {{"4"}, {1.0f}},
        {{"0", "0"}, {0.0f, 0.0f}},  // nothing to scale by
        {{"1", "-1"}, {1.0f, -1.0f}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const SSoundRPGStats record = LoadSound(c.read);
        std::vector<float> loaded;
        for (const SSoundRPGStats::SSound& sound : record.Sounds)
            loaded.push_back(sound.Probability);
        EXPECT_EQ(loaded, c.loaded) << testing::PrintToString(c.read);
    }
}

// The draw is r / 32767, and the first sound whose running sum exceeds it is picked. The sums here
// are 0.25, 0.5 and 1: 8191 gives just under 0.25 and picks sound 0, while 8192 gives just over it
// and picks sound 1.
TEST(SoundRPGStatsTest, PicksTheSoundWhoseShareTheDrawFallsInto) {
    const SSoundRPGStats record = LoadSound({"1", "1", "2"});
    const struct {
        int r, picked;
    } cases[] = {
        {0, 0},     {8191, 0},  {8192, 1},  {9830, 1},   // 0.3
        {16383, 1}, {16384, 2}, {32766, 2}, {32767, 0},  // the draw comes to 1, which no running sum exceeds
    };
    for (const auto& c : cases) {
        SeedNextRand(c.r);
        EXPECT_EQ(record.PickSound(), c.picked) << c.r;
    }
}

// Sums of 0 do not exceed even a draw of 0, so the search ends without a hit and the answer is 0.
// An empty list gives 0 as well, where it is no valid position, so a caller has to check the size.
TEST(SoundRPGStatsTest, DrawsThatNoShareHoldsPickTheFirst) {
    const struct {
        std::vector<std::string> probabilities;
        int r;
    } cases[] = {{{}, 0}, {{}, 32767}, {{"0", "0"}, 5}, {{"0", "0"}, 0}};
    for (const auto& c : cases) {
        SeedNextRand(c.r);
        EXPECT_EQ(LoadSound(c.probabilities).PickSound(), 0) << c.r;
    }
}

TEST(SoundRPGStatsTest, CheckValueIsZeroWhateverTheContent) {
    // The loop copies each record because UpdateCheckSum needs one it can change.
    for (SSoundRPGStats record :
         {LoadSound({}), LoadSound({"1", "2"}), ReadRPG<SSoundRPGStats>("Looped=\"1\"")}) {
        EXPECT_EQ(record.CalcCheckSum(), 0);
        EXPECT_EQ(record.UpdateCheckSum(), 0);
        EXPECT_EQ(record.GetCheckSum(), 0);
    }
}

TEST(SoundRPGStatsTest, WrittenRecordsReadBackAlike) {
    SSoundRPGStats written = ReadRPG<SSoundRPGStats>("Looped=\"1\"", Sounds({"0.5", "2"}));
    const std::string text = WriteRecordText(written, "RPG");
    SSoundRPGStats read;
    ReadRecordText(read, text, "RPG");
    ASSERT_EQ(read.Sounds.size(), 2u) << text;
    EXPECT_EQ(read.Sounds[1].SoundPath, "s2");
    // PostLoad was not called, so the text holds 0.5 as read and not its share, 0.5 / 2.5 = 0.2.
    EXPECT_EQ(read.Sounds[0].Probability, 0.5f);
    EXPECT_TRUE(read.Looped);
    EXPECT_EQ(text.find("KeyName"), std::string::npos) << text;
}

}  // namespace
