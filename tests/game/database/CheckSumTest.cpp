// Check values travel between players' machines, so they are compared with
// values computed apart from this code: the literals come from Python's
// zlib.crc32 over the same values packed with struct.pack('<...'), and the
// image tests pack the bytes by hand and run zlib's crc32 over them.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "game/database/stats/ByteBuffer.h"
#include "tests/game/database/RecordText.h"

namespace {

// Bytes packed by hand, little-endian, floats by their bit patterns.
struct SPacked {
    std::vector<uint8_t> bytes;

    // Pushes the low byte first, so 0x42C80000 goes in as 00 00 C8 42 whatever the machine's own
    // byte order. Returning the object lets words chain in image order.
    SPacked& Word(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    // zlib takes an earlier CRC as the start of the next, which carries a value on over a second
    // image. Keep at least one byte packed: crc32 answers 0 for a null buffer, and an empty vector
    // may give one.
    uint32_t Crc(uint32_t start) const {
        return static_cast<uint32_t>(crc32(start, bytes.data(), static_cast<uInt>(bytes.size())));
    }
};

constexpr uint32_t F_100 = 0x42C80000, F_1 = 0x3F800000, F_250 = 0x437A0000, F_50 = 0x42480000,
                   F_20_5 = 0x41A40000, F_2_5 = 0x40200000;

// PostLoad has to run before a check value is taken, as the expected images hold converted
// figures: an AIClasses of 1 is packed as 14 below.
SObjectRPGStats ConvertedObject(const std::string& attributes, const std::string& children = "") {
    SObjectRPGStats record = ReadObject(attributes, children);
    record.PostLoad();
    return record;
}

TEST(CheckSumTest, ValuesOfADefaultObjectMatchOnesComputedElsewhere) {
    // The qualified calls switch off virtual dispatch, so each base level's value is compared by
    // itself.
    const SObjectRPGStats record = ConvertedObject("");
    EXPECT_EQ(static_cast<uint32_t>(record.SHPObjectRPGStats::CalcCheckSum()), 0x57377329u);
    EXPECT_EQ(static_cast<uint32_t>(record.SStaticObjectRPGStats::CalcCheckSum()), 0x25F71A4Du);
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), 0x67E39EF6u);
}

TEST(CheckSumTest, ValuesOfAFilledObjectMatchOnesComputedElsewhere) {
    const SObjectRPGStats record = ConvertedObject(
        "MaxHP=\"250\" RepairCost=\"2.5\" AIClasses=\"6\" Burn=\"1\"",
        "<DamagedHPs><item data=\"50\"/><item data=\"20.5\"/></DamagedHPs>"
        "<Defence3 MinArmor=\"7\" MaxArmor=\"9\" Silhouette=\"0.5\"/>"
        "<passability><item size_x=\"3\" size_y=\"2\"/><item>01ff7a</item><item>000102</item></passability>"
        "<origin x=\"3\" y=\"-4\"/><VisOrigin x=\"1.5\" y=\"2\"/>");
    EXPECT_EQ(static_cast<uint32_t>(record.SHPObjectRPGStats::CalcCheckSum()), 0xD34257C9u);
    EXPECT_EQ(static_cast<uint32_t>(record.SStaticObjectRPGStats::CalcCheckSum()), 0xD7E1D739u);
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), 0x78FCBA29u);
}

// Four words of figures take 16 bytes and three words for each of six sides take 72, which makes
// 88. The two DamagedHPs lie between MaxHP and RepairCost with no count before them.
TEST(CheckSumTest, HitPointImageIsPackedInFieldOrder) {
    const SObjectRPGStats record =
        ConvertedObject("MaxHP=\"250\" RepairCost=\"2.5\"",
                        "<DamagedHPs><item data=\"50\"/><item data=\"20.5\"/></DamagedHPs>");
    SPacked image;
    image.Word(F_250).Word(F_50).Word(F_20_5).Word(F_2_5);
    for (int side = 0; side < ARMOR_SIDES; ++side)
        image.Word(40).Word(90).Word(F_1);
    EXPECT_EQ(image.bytes.size(), 88u);
    EXPECT_EQ(static_cast<uint32_t>(record.SHPObjectRPGStats::CalcCheckSum()), image.Crc(0));
}

TEST(CheckSumTest, LevelsFoldTheirImagesOverTheLevelBelow) {
    const SObjectRPGStats record = ConvertedObject("AIClasses=\"1\"", "<origin x=\"10000\" y=\"1\"/>");
    SPacked hitPoints;
    hitPoints.Word(F_100).Word(F_1);
    for (int side = 0; side < ARMOR_SIDES; ++side)
        hitPoints.Word(40).Word(90).Word(F_1);
    SPacked staticImage;
    staticImage.Word(14).bytes.push_back(0);
    // The static image is hashed with the hit-point value as its start. The last level takes two
    // steps instead: the masks are hashed from 0, then the four bytes of that result are hashed
    // starting from the static value.
    const uint32_t staticValue = staticImage.Crc(hitPoints.Crc(0));
    EXPECT_EQ(static_cast<uint32_t>(record.SStaticObjectRPGStats::CalcCheckSum()), staticValue);

    SPacked masks;  // origin 14142, 1 after conversion; VisOrigin 0, 0
    masks.Word(0x465CF800).Word(F_1).Word(0).Word(0);
    SPacked fold;
    fold.Word(masks.Crc(0));
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), fold.Crc(staticValue));
}

TEST(CheckSumTest, FoldIsCrcOfTheFirstValueStartedFromTheSecond) {
    // The pairs with one zero side catch swapped arguments; the last has the top bit set in both
    // values.
    const uint32_t pairs[][2] = {{0, 0}, {0x12345678, 0}, {0, 0xCBF43926}, {0xFFFFFFFF, 0x80000001}};
    for (const auto& pair : pairs) {
        SPacked bytes;
        bytes.Word(pair[0]);
        EXPECT_EQ(Fold(pair[0], pair[1]), bytes.Crc(pair[1]));
    }
}

// The widths add up to 4 + 4 + 2 + 1 + 1 = 12 with no padding, and 0x0102 is stored as 02 01.
TEST(CheckSumTest, BufferPacksEachValueKindByItsWidth) {
    CByteBuffer buffer;
    buffer.Add(int32_t{-2});
    buffer.Add(1.0f);
    buffer.Add(int16_t{0x0102});
    buffer.Add(true);
    buffer.Add(uint8_t{7});
    EXPECT_EQ(buffer.Size(), 12u);
    SPacked packed;
    packed.Word(0xFFFFFFFE).Word(F_1);
    packed.bytes.insert(packed.bytes.end(), {0x02, 0x01, 0x01, 0x07});
    EXPECT_EQ(buffer.Crc(5), packed.Crc(5));
    // With nothing added, the CRC is the start value unchanged.
    EXPECT_EQ(CByteBuffer().Crc(5), 5u);
}

}  // namespace
