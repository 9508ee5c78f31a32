/*
 * Feeds hand-written XML to the fence record and checks reading, conversion after loading, part
 * lookup, writing and the check value. ReadFence joins three fixed pieces with direction lists
 * built by Dirs, so a test states only the lists it needs. Records come back as read; tests about
 * converted values call PostLoad themselves. Expected check values are packed by hand and folded
 * in the order the record must use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/database/terrain/FenceRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

std::string Piece(int index, const std::string& passability, const std::string& origin) {
    return "<item Index=\"" + std::to_string(index) + "\"><Passability>" + passability +
           "</Passability><Origin " + origin + "/><VisOrigin x=\"2\" y=\"-3\"/></item>";
}

// The pieces stand in the order 2, 0, 1 on purpose: position and Index differ, so a test can tell
// lookup by position from lookup by Index, and sorting becomes visible.
const std::string PIECES =
    "<Stats>" + Piece(2, "<item size_x=\"2\" size_y=\"1\"/><item>0a0b</item>", "x=\"12\" y=\"1\"") +
    Piece(0, "", "x=\"5\" y=\"6\"") + Piece(1, "", "x=\"7\" y=\"8\"") + "</Stats>";

// Direction lists as "Centers|LDamages|RDamages|CDamages", numbers by spaces.
std::string Dirs(const std::vector<std::string>& dirs) {
    const char* const keys[] = {"Centers", "LDamages", "RDamages", "CDamages"};
    std::string text = "<Dirs>";
    for (const std::string& dir : dirs) {
        text += "<item>";
        std::istringstream lists(dir);
        std::string numbers;
        for (const char* key : keys) {
            // Clearing matters for short texts. With "1" the first read reaches the end of the
            // stream, and the next one fails without touching `numbers`; the old "1" would then
            // fill all four lists.
            if (!std::getline(lists, numbers, '|'))
                numbers.clear();
            text += NumberList(key, numbers);
        }
        text += "</item>";
    }
    return text + "</Dirs>";
}

SFenceRPGStats ReadFence(const std::vector<std::string>& dirs) {
    return ReadRPG<SFenceRPGStats>("AIClasses=\"1\"", PIECES + Dirs(dirs));
}

TEST(FenceRPGStatsTest, ReadsPiecesAndDirections) {
    const SFenceRPGStats record = ReadFence({"0 1|2||1", "|0 2|1|"});
    EXPECT_STREQ(record.GetTypeName(), "Fence");
    ASSERT_EQ(record.Stats.size(), 3u);
    const SFenceRPGStats::SStat& piece = record.Stats[0];
    EXPECT_EQ(piece.Index, 2);
    ASSERT_EQ(piece.Passability.GetSizeX(), 2);
    ASSERT_EQ(piece.Passability.GetSizeY(), 1);
    EXPECT_EQ(piece.Passability.Row(0)[1], 0x0b);
    EXPECT_EQ(piece.Origin.x, 12.0f);
    EXPECT_EQ(piece.VisOrigin.y, -3.0f);
    EXPECT_EQ(record.Stats[1].Passability.GetSizeX(), 0);  // fewer than two items
    ASSERT_EQ(record.Dirs.size(), 2u);
    EXPECT_EQ(record.Dirs[0].Centers, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(record.Dirs[0].LDamages, (std::vector<int32_t>{2}));
    EXPECT_TRUE(record.Dirs[0].RDamages.empty());
    EXPECT_EQ(record.Dirs[0].CDamages, (std::vector<int32_t>{1}));
    EXPECT_EQ(record.Dirs[1].LDamages, (std::vector<int32_t>{0, 2}));
}

TEST(FenceRPGStatsTest, MasksOfAPieceByItsNumber) {
    SFenceRPGStats record = ReadFence({});
    record.PostLoad();
    // The 1 read from the attribute becomes 14, which is 15 - 1.
    EXPECT_EQ(record.AIClasses, 14);
    for (int n = 0; n < 3; ++n) {
        // The number is a position in Stats, not the Index field: number 0 gives the piece whose
        // Index is 2, since PostLoad keeps the file's order.
        EXPECT_EQ(record.GetOrigin(n), &record.Stats[n].Origin);
        EXPECT_EQ(record.GetPassability(n), &record.Stats[n].Passability);
        EXPECT_EQ(record.GetVisOrigin(n), &record.Stats[n].VisOrigin);
        EXPECT_EQ(record.GetVisibility(n), &record.Stats[n].Visibility);
    }
    EXPECT_EQ(record.Stats[0].Origin.x, 17.0f);
    EXPECT_EQ(record.Stats[0].Origin.y, 1.0f);
    EXPECT_EQ(record.Stats[2].VisOrigin.x, 3.0f);
    EXPECT_EQ(record.Stats[2].VisOrigin.y, -3.0f);  // -3.94 toward zero
    for (int n : {3, -1, 1 << 30}) {
        EXPECT_EQ(record.GetOrigin(n), nullptr) << n;
        EXPECT_EQ(record.GetPassability(n), nullptr) << n;
        EXPECT_EQ(record.GetVisOrigin(n), nullptr) << n;
        EXPECT_EQ(record.GetVisibility(n), nullptr) << n;
    }
}

// A code holds the direction as a bit in its low half (1, 2, 4) and the list as a bit above it:
// 0x10000 Centers, 0x20000 LDamages, 0x40000 RDamages, 0x80000 CDamages. So 6, in the last list of
// the third direction, gives 0x80004. The value 1 is in two directions, and the earlier one wins
// with 0x10002.
TEST(FenceRPGStatsTest, FindsTheFirstListThatHoldsAValue) {
    const SFenceRPGStats record = ReadFence({"0||5|", "1|9||", "|3 4|1|6"});
    const struct {
        int32_t value, code;
    } cases[] = {
        {0, 0x10001}, {5, 0x40001}, {1, 0x10002}, {9, 0x20002},  {4, 0x20004},
        {6, 0x80004}, {3, 0x20004}, {7, NO_PART}, {-1, NO_PART},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record.FindStat(c.value), c.code) << c.value;
}

// A code must name one list and at least one existing direction. The index is reduced by the
// list's size and written back: 3 on the two items {3, 4} becomes 1 and picks 4. When nothing can
// be picked, the index stays as it was.
TEST(FenceRPGStatsTest, PicksFromTheListACodeNames) {
    const SFenceRPGStats record = ReadFence({"0||5|", "1|9||", "|3 4|1|6"});
    const struct {
        int32_t code;
        unsigned index, indexAfter;
        int32_t picked;
    } cases[] = {
        {0x20004, 3, 1, 4},       {0x20004, 0, 0, 3},       {0x80004, 9, 0, 6},
        {0x20006, 2, 0, 3},  // the highest direction bit counts
        {0x40001, 1, 0, 5},       {0x10002, 4, 0, 1},       {0x20000, 4, 4, NO_PART},  // no direction
        {0x30004, 4, 4, NO_PART},                                                      // two lists
        {0x00004, 4, 4, NO_PART}, {0x10008, 4, 4, NO_PART},                            // no fourth direction
        {0x80001, 4, 4, NO_PART},                                                      // empty list
        {-1, 4, 4, NO_PART},
    };
    for (const auto& c : cases) {
        unsigned index = c.index;
        EXPECT_EQ(record.PickStat(c.code, &index), c.picked) << std::hex << c.code;
        EXPECT_EQ(index, c.indexAfter) << std::hex << c.code;
    }
    // Without an index the random draw takes its place: 5 % 2 is 1, so the second item is picked.
    SeedNextRand(5);
    EXPECT_EQ(record.PickStat(0x20004, nullptr), 4);
}

// Only sixteen direction bits fit below the list bits. The seventeenth would be 0x10000, the bit
// that means Centers, so its values are not found. The sixteenth still works: 0x8000 with 0x10000
// gives 0x18000.
TEST(FenceRPGStatsTest, DirectionsPastSixteenHaveNoCode) {
    std::vector<std::string> dirs(17, "1");
    dirs[16] = "2";
    const SFenceRPGStats record = ReadFence(dirs);
    EXPECT_EQ(record.FindStat(1), 0x10001);
    EXPECT_EQ(record.FindStat(2), NO_PART);
    dirs[15] = "2";
    EXPECT_EQ(ReadFence(dirs).FindStat(2), 0x18000);
}

TEST(FenceRPGStatsTest, WritingSortsThePiecesByIndex) {
    SFenceRPGStats written = ReadFence({"0 1|2||"});
    const std::string text = WriteRecordText(written, "RPG");
    SFenceRPGStats read;
    ReadRecordText(read, text, "RPG");
    ASSERT_EQ(read.Stats.size(), 3u);
    const float origins[] = {5.0f, 7.0f, 12.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.Stats[i].Index, i) << text;
        EXPECT_EQ(read.Stats[i].Origin.x, origins[i]) << text;
    }
    EXPECT_EQ(read.Stats[2].Passability.GetSizeX(), 2);
    EXPECT_EQ(read.Dirs[0].LDamages, (std::vector<int32_t>{2}));
    // The check value depends on the order of the pieces, and reading does not sort. The two
    // values agree because writing also sorts the pieces of `written` itself.
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum());
}

TEST(FenceRPGStatsTest, CheckValueFoldsPiecesDirectionsAndTheStaticObject) {
    SFenceRPGStats record = ReadFence({"0 1|2||", "|||7"});
    record.PostLoad();
    const auto piece = [](std::initializer_list<uint8_t> passability, float x, float y, int32_t index) {
        SImage image;
        for (uint8_t cell : passability)
            image.Byte(cell);
        return image.Float(x).Float(y).Float(3).Float(-3).Int(index).Crc(0);  // VisOrigin 2, -3 converted
    };
    // Pieces are folded in file order with their converted origins, so 12, 1 counts as 17, 1. Each
    // direction follows as one run of numbers without list borders: "0 1|2||" packs as 0, 1, 2.
    uint32_t value = FoldOf(0, piece({0x0a, 0x0b}, 17, 1, 2));
    value = FoldOf(value, piece({}, 7, 8, 0));
    value = FoldOf(value, piece({}, 10, 11, 1));
    value = FoldOf(value, SImage().Int(0).Int(1).Int(2).Crc(0));
    value = FoldOf(value, SImage().Int(7).Crc(0));
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), FoldOf(value, DefaultStaticObjectValue(14)));
}

}  // namespace
