/*
 * Fixes the byte layout and the reading rules of the functions that the map records use to store
 * scalars, strings, raw vectors and lists of records. A test writes values through a saver,
 * compares the stream with chunks built by hand, then reads into variables that hold other values.
 * That last step separates the outcomes for an absent chunk: scalars become zero, while strings,
 * vectors, lists and whole records keep what they had. Damaged counts are tried as well, with the
 * heap watched during the read.
 */
#include "game/map/serial/SaverForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HeapMeter.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Joins the bit patterns of the floats in order, with nothing between them, as a block of vectors
// is stored.
Bytes Floats(std::initializer_list<float> values) {
    Bytes bytes;
    for (float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        const Bytes word = Int32(static_cast<int32_t>(bits));
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

Bytes IntsOf(std::initializer_list<int32_t> values) {
    Bytes bytes;
    for (int32_t value : values) {
        const Bytes word = Int32(value);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

// A record of the kind the map keeps in record lists.
struct SNamed {
    std::string name;
    // The default is not zero, so a test can tell a value that was never read from one that was
    // read as zero.
    int32_t value = -1;

    // Serves both directions. The string uses chunk 1 and the number chunk 2, which the expected
    // bytes below rely on.
    void Serialize(IStructureSaver* saver) {
        SerializeString(saver, 1, name);
        SerializeRaw4(saver, 2, &value);
    }
    // Lets whole vectors of records be compared with EXPECT_EQ.
    bool operator==(const SNamed&) const = default;
};

TEST(MapSaverFormsTest, ScalarsAreDataChunksOfTheirExactWidth) {
    uint8_t byte = 0xA5;
    uint16_t word = 0x1234;
    int32_t number = -2;
    CVec2 point{1.5f, -2.0f};
    CVec3 vector{0.5f, 0.25f, 8.0f};
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeRaw1(saver, 1, &byte);
        SerializeRaw2(saver, 2, &word);
        SerializeRaw4(saver, 3, &number);
        SerializeRaw8(saver, 4, &point);
        SerializeRaw12(saver, 5, &vector);
    });
    // Multi-byte values are stored lowest byte first, 0x1234 as 34 12. The two-float and
    // three-float vectors are single chunks of 8 and 12 bytes.
    EXPECT_EQ(bytes,
              SavedStream(Concat({Chunk(1, {0xA5}), Chunk(2, {0x34, 0x12}), Chunk(3, Int32(-2)),
                                  Chunk(4, Floats({1.5f, -2.0f})), Chunk(5, Floats({0.5f, 0.25f, 8.0f}))})));

    // Read back in place; a missing chunk reads as zeros.
    uint8_t readByte = 1;
    uint16_t readWord = 1;
    int32_t readNumber = 1;
    CVec2 readPoint{1, 1};
    CVec3 readVector{1, 1, 1};
    int32_t missing = 7;
    // One saver serves all the reads, so it is held here and not opened anew for each call.
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeRaw1(saver, 1, &readByte);
    SerializeRaw2(saver, 2, &readWord);
    SerializeRaw4(saver, 3, &readNumber);
    SerializeRaw8(saver, 4, &readPoint);
    SerializeRaw12(saver, 5, &readVector);
    // Chunk 6 was never written, so the 7 is overwritten with 0 and does not survive.
    SerializeRaw4(saver, 6, &missing);
    EXPECT_EQ(readByte, 0xA5);
    EXPECT_EQ(readWord, 0x1234);
    EXPECT_EQ(readNumber, -2);
    EXPECT_EQ(readPoint.x, 1.5f);
    EXPECT_EQ(readPoint.y, -2.0f);
    EXPECT_EQ(readVector.z, 8.0f);
    EXPECT_EQ(missing, 0);
}

TEST(MapSaverFormsTest, StringsKeepTheirLengthChunkEvenWhenEmpty) {
    std::string text = "tank";
    std::string empty;
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeString(saver, 3, text);
        SerializeString(saver, 4, empty);
    });
    // The empty string has a length of 0 and an empty character chunk, where an empty raw vector
    // would leave the block out.
    EXPECT_EQ(bytes,
              SavedStream(Concat({Chunk(3, Concat({Chunk(1, Int32(4)), Chunk(2, {'t', 'a', 'n', 'k'})})),
                                  Chunk(4, Concat({Chunk(1, Int32(0)), Chunk(2, {})}))})));

    std::string read = "old";
    std::string missing = "kept";
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeString(saver, 3, read);
    // Chunk 9 does not exist, and unlike a scalar the string is left as it was.
    SerializeString(saver, 9, missing);
    EXPECT_EQ(read, "tank");
    EXPECT_EQ(missing, "kept");
}

TEST(MapSaverFormsTest, RawVectorsAreACountAndOneBlock) {
    std::vector<int> values = {1, -2, 3};
    std::vector<int> none;
    std::vector<CVec3> vectors = {{1, 2, 3}, {4, 5, 6}};
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeRawVector(saver, 1, values);
        SerializeRawVector(saver, 2, none);
        SerializeRawVector(saver, 3, vectors);
    });
    // The count is in elements, not bytes: two vectors of three floats give a count of 2 and a
    // block of 24 bytes.
    EXPECT_EQ(bytes, SavedStream(Concat({
                         Chunk(1, Concat({Chunk(1, Int32(3)), Chunk(2, IntsOf({1, -2, 3}))})),
                         // An empty vector has no block.
                         Chunk(2, Chunk(1, Int32(0))),
                         Chunk(3, Concat({Chunk(1, Int32(2)), Chunk(2, Floats({1, 2, 3, 4, 5, 6}))})),
                     })));

    // The targets start longer, non-empty or empty, so reading has to shrink, clear and grow them.
    std::vector<int> readValues = {9, 9, 9, 9, 9};
    std::vector<int> readNone = {9};
    std::vector<CVec3> readVectors;
    std::vector<int> missing = {7};
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeRawVector(saver, 1, readValues);
    SerializeRawVector(saver, 2, readNone);
    SerializeRawVector(saver, 3, readVectors);
    // With no chunk 4 the vector keeps its 7, whereas the stored count of 0 in chunk 2 empties its
    // target.
    SerializeRawVector(saver, 4, missing);
    EXPECT_EQ(readValues, values);
    EXPECT_TRUE(readNone.empty());
    ASSERT_EQ(readVectors.size(), 2u);
    EXPECT_EQ(readVectors[1].x, 4);
    EXPECT_EQ(readVectors[1].z, 6);
    EXPECT_EQ(missing, std::vector<int>{7});
}

TEST(MapSaverFormsTest, DamagedRawVectorCountsReadAsEmptyWithoutAllocating) {
    struct SCase {
        const char* what;
        Bytes body;
        std::vector<int> expected;
    };
    // A count is accepted only if that many four-byte elements fit the block: 4000 elements need
    // 16000 bytes, but the block has 4000. A block with bytes to spare is read up to the count. A
    // count chunk of one byte supplies the low byte and the rest is zero, so {2} still means 2.
    const SCase cases[] = {
        {"negative count", Concat({Chunk(1, Int32(-1)), Chunk(2, IntsOf({1}))}), {}},
        {"most negative count", Concat({Chunk(1, Int32(INT32_MIN)), Chunk(2, IntsOf({1}))}), {}},
        {"count past the block", Concat({Chunk(1, Int32(1000)), Chunk(2, IntsOf({1, 2}))}), {}},
        {"count in bytes, not elements", Concat({Chunk(1, Int32(4000)), Chunk(2, Bytes(4000, 1))}), {}},
        {"huge count", Concat({Chunk(1, Int32(INT32_MAX)), Chunk(2, IntsOf({1, 2}))}), {}},
        {"block missing", Chunk(1, Int32(1000)), {}},
        {"count missing", Chunk(2, IntsOf({1, 2})), {}},
        {"block longer than the count", Concat({Chunk(1, Int32(1)), Chunk(2, IntsOf({5, 6}))}), {5}},
        {"short count chunk", Concat({Chunk(1, {2}), Chunk(2, IntsOf({5, 6}))}), {5, 6}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts with three nines because the expected empty result has to come from clearing the
        // vector, not from leaving it alone.
        std::vector<int> values = {9, 9, 9};
        CRefPtr<IStructureSaver> saver = Open(SavedStream(Chunk(1, test.body)));
        size_t largest = 0;
        {
            // The meter lives only around the read, so the setup of the case does not count. Its
            // result is copied out before the scope ends.
            CHeapMeter meter;
            SerializeRawVector(saver, 1, values);
            largest = meter.Largest();
        }
        // Nothing is allocated for a refused count (the saver's own
        // bookkeeping stays small).
        if (CHeapMeter::IsAvailable()) {
            // The smallest refused positive count, 1000, would need 4000 bytes, far above this
            // limit. The accepted cases need 8 bytes at most.
            EXPECT_LT(largest, 1000u);
        }
        EXPECT_EQ(values, test.expected);
    }
}

TEST(MapSaverFormsTest, RecordListsHoldOneChunkPerElement) {
    std::vector<SNamed> records = {{"a", 1}, {"", 2}};
    std::vector<std::vector<int>> sections = {{4, 5}, {}};
    std::vector<SNamed> noRecords;
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeRecordVector(saver, 1, records);
        SerializeRecordVector(saver, 2, sections);
        SerializeRecordVector(saver, 3, noRecords);
    });
    // Builds the expected element: chunk 1 around the record, with the name's length and
    // characters inside chunk 1 and the number in chunk 2.
    const auto named = [](const Bytes& name, int32_t value) {
        return Chunk(
            1, Concat({Chunk(1, Concat({Chunk(1, Int32(static_cast<int32_t>(name.size()))), Chunk(2, name)})),
                       Chunk(2, Int32(value))}));
    };
    // An integer vector as an element uses the count and block layout, so the empty section is a
    // count of 0. An empty list is an empty chunk, with no count at all.
    EXPECT_EQ(bytes, SavedStream(Concat({
                         Chunk(1, Concat({named({'a'}, 1), named({}, 2)})),
                         Chunk(2, Concat({Chunk(1, Concat({Chunk(1, Int32(2)), Chunk(2, IntsOf({4, 5}))})),
                                          Chunk(1, Chunk(1, Int32(0)))})),
                         Chunk(3, {}),
                     })));

    // Reading replaces what the lists held, elements starting from their defaults.
    std::vector<SNamed> readRecords = {{"x", 7}, {"y", 8}, {"z", 9}};
    std::vector<std::vector<int>> readSections = {{1}};
    std::vector<SNamed> readNone = {{"x", 7}};
    std::vector<SNamed> missing = {{"x", 7}};
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeRecordVector(saver, 1, readRecords);
    SerializeRecordVector(saver, 2, readSections);
    SerializeRecordVector(saver, 3, readNone);
    SerializeRecordVector(saver, 4, missing);
    EXPECT_EQ(readRecords, records);
    EXPECT_EQ(readSections, sections);
    EXPECT_TRUE(readNone.empty());
    // Chunk 4 is absent, so the list keeps its one record, while the empty chunk 3 cleared its
    // target.
    EXPECT_EQ(missing.size(), 1u);

    // An element without its chunks keeps its defaults.
    std::vector<SNamed> partial;
    SerializeRecordVector(Open(SavedStream(Chunk(1, Concat({Chunk(1, {}), named({'b'}, 3)})))).Get(), 1,
                          partial);
    // The first element has no chunks: its name stays at the default "", but its number goes from
    // -1 to 0 because an absent scalar reads as zero.
    EXPECT_EQ(partial, (std::vector<SNamed>{{"", 0}, {"b", 3}}));
}

// A record reached through its virtual operations.
struct SVirtualRecord {
    int value = 0;
    virtual ~SVirtualRecord() = default;
    virtual void Serialize(IStructureSaver* saver) { SerializeRaw4(saver, 1, &value); }
    virtual void SerializeTree(IDataTree* /*tree*/) {}
};
// Adds chunk 2 after the base part, so the bytes show which of the two Serialize functions ran.
struct SDerivedRecord : SVirtualRecord {
    int extra = 0;
    // The base part goes first and owns chunk 1, so a derived record has to use other numbers.
    void Serialize(IStructureSaver* saver) override {
        SVirtualRecord::Serialize(saver);
        SerializeRaw4(saver, 2, &extra);
    }
};

TEST(MapSaverFormsTest, AltRecordsAreChunksThroughTheirOwnSerialize) {
    SDerivedRecord record;
    record.value = 3;
    record.extra = 4;
    // The record is passed as its base type. The value 4 in chunk 2 can appear only if the call is
    // dispatched to the derived Serialize.
    SVirtualRecord& base = record;
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecordAlt(saver, 7, base); });
    EXPECT_EQ(bytes, SavedStream(Chunk(7, Concat({Chunk(1, Int32(3)), Chunk(2, Int32(4))}))));

    SDerivedRecord read;
    SVirtualRecord& readBase = read;
    SerializeRecordAlt(Open(bytes).Get(), 7, readBase);
    EXPECT_EQ(read.extra, 4);
    read.value = 5;
    // There is no chunk 8, so Serialize is not run on the record and the 5 stays. Had it run on an
    // empty chunk, the value would have become 0.
    SerializeRecordAlt(Open(bytes).Get(), 8, readBase);
    EXPECT_EQ(read.value, 5);
}

}  // namespace
