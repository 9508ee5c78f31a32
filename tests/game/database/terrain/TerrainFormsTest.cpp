#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "game/database/terrain/SoundRPGStats.h"
#include "game/database/terrain/TerrainForms.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

TEST(TerrainFormsTest, PicksWithAnIndexReduceItByTheListSize) {
    const struct {
        std::vector<int32_t> numbers;
        unsigned index, indexAfter;
        int32_t picked;
    } cases[] = {
        {{4, 5, 6}, 7, 1, 5},
        {{4, 5, 6}, 2, 2, 6},
        {{4, 5, 6}, UINT_MAX, 0, 4},  // 4294967295 = 3 * 1431655765
        {{9}, 12, 0, 9},
        {{}, 12, 12, NO_PART},
        {{}, 0, 0, NO_PART},
    };
    for (const auto& c : cases) {
        unsigned index = c.index;
        EXPECT_EQ(PickNumber(c.numbers, &index), c.picked) << c.index;
        EXPECT_EQ(index, c.indexAfter) << c.index;
    }
}

TEST(TerrainFormsTest, PicksWithoutAnIndexTakeTheCRuntimesNextNumber) {
    const std::vector<int32_t> numbers = {4, 5, 6, 7, 8};
    for (int r : {0, 3, 7, 32767}) {
        SeedNextRand(r);
        EXPECT_EQ(PickNumber(numbers, nullptr), numbers[static_cast<size_t>(r) % 5]) << r;
    }
    NCrt::srand(1);
    const int next = NCrt::rand();
    NCrt::srand(1);
    EXPECT_EQ(PickNumber({}, nullptr), NO_PART);
    EXPECT_EQ(NCrt::rand(), next);  // an empty list draws nothing
}

TEST(TerrainFormsTest, RawNumbersReadAtMostTheirFourBytes) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"05010000", 0x105},  {"ffffffff", -1}, {"0102030405060708", 0x04030201},  // the rest is not read
        {"0102", 0x7F7F0201},  // the rest keeps what it held
        {"010", 0x7F7F7F01},   // a lone digit is no byte
        {"", 0x7F7F7F7F},
    };
    for (const auto& c : cases) {
        int32_t value = 0x7F7F7F7F;
        ReadTree(std::string("<?xml version=\"1.0\"?><base><Direction>") + c.text + "</Direction></base>",
                 [&](IDataTree* tree) { SerializeRawNumber(tree, "Direction", value); });
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t absent = 3;
    ReadTree("<?xml version=\"1.0\"?><base/>",
             [&](IDataTree* tree) { SerializeRawNumber(tree, "Direction", absent); });
    EXPECT_EQ(absent, 3);
}

// Values a description file may hold that are no proper values: each loads
// to a defined record without reading outside what it holds.
TEST(TerrainFormsTest, MalformedValuesLoadToDefinedRecords) {
    {
        // Numbers that are no numbers read as 0; items without a value as 0.
        SEntrenchmentRPGStats record = ReadRPG<SEntrenchmentRPGStats>(
            "",
            "<Segments><item/><item/></Segments><Lines><item data=\"abc\"/><item/></Lines>"
            "<Arcs><item data=\"-\"/></Arcs>");
        EXPECT_EQ(record.Lines, (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(record.Arcs, (std::vector<int32_t>{0}));
        EXPECT_EQ(record.Segments[0].SegmentType, 3);
        EXPECT_EQ(record.GetSegmentKind(0), ENTRENCHMENT_LINE);
    }
    {
        // A piece whose grid states more rows than it holds keeps an empty grid;
        // directions whose lists name pieces that do not exist find nothing to mask.
        SFenceRPGStats record = ReadRPG<SFenceRPGStats>(
            "",
            "<Stats><item><Passability><item size_x=\"2\" size_y=\"3\"/><item>0102</item></Passability>"
            "<Origin x=\"nan\"/></item></Stats><Dirs><item><Centers><item "
            "data=\"5\"/></Centers></item></Dirs>");
        EXPECT_EQ(record.Stats[0].Passability.GetSizeY(), 0);
        EXPECT_EQ(record.FindStat(5), 0x10001);
        EXPECT_EQ(record.GetOrigin(record.PickStat(0x10001, nullptr)), nullptr);
        record.PostLoad();
        record.UpdateCheckSum();
    }
    {
        // Probabilities that are no numbers add up to 0: nothing is divided.
        SSoundRPGStats record = ReadRPG<SSoundRPGStats>(
            "", "<Sounds><item Probability=\"abc\"/><item Probability=\"\"/></Sounds>");
        record.PostLoad();
        EXPECT_EQ(record.Sounds[0].Probability, 0.0f);
        EXPECT_EQ(record.Sounds[1].Probability, 0.0f);
        EXPECT_EQ(record.PickSound(), 0);
    }
}

TEST(TerrainFormsTest, VectorsConvertInTheirPlaneAndScaleInHeight) {
    const struct {
        CVec3 read, converted;
    } cases[] = {
        {{12, -12, 10}, {17, -16, 14.142136f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 2, -1}, {1, 3, -1.4142135f}},
    };
    for (const auto& c : cases) {
        CVec3 vector = c.read;
        ToMapVector(vector);
        EXPECT_EQ(vector.x, c.converted.x) << c.read.x;
        EXPECT_EQ(vector.y, c.converted.y) << c.read.y;
        EXPECT_EQ(vector.z, c.converted.z) << c.read.z;
    }
}

}  // namespace
