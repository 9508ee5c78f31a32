// Font metrics files as our writer makes them, read back chunk by chunk
// through Kavio's structure saver: the layout the font loader reads, checked
// apart from the loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "gfx/fonts/FontFileChunks.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/MemoryStreams.h"
#include "tools/fonts/FontWriter.h"

namespace {

// The header's first seven values all differ, so an integer written under another one's chunk
// number is noticed.
SFontMetrics TestMetrics() {
    SFontMetrics metrics;
    metrics.name = "Test face, 9 px";
    metrics.header = {12, 9, 3, 4, 2, 6, 7, 3.5f, 9, 'X'};
    // Given out of order: the file holds them by ascending key.
    metrics.characters[0xE9] = {0.5f, 0.25f, 0.625f, 0.5f, 1, 5, 0, 5};
    metrics.characters['X'] = {0.0f, 0.0f, 0.125f, 0.25f, 0, 7, 1, 7};
    metrics.characters[' '] = {0.25f, 0.0f, 0.25f, 0.25f, 0, 0, 3.5f, 0};
    metrics.kerning[uint32_t{'X'} << 16 | 0xE9] = 1.0f;
    metrics.kerning[uint32_t{'A'} << 16 | 'V'] = -1.5f;
    return metrics;
}

// The chunk's value, which must be exactly as long as T.
template <class T>
T ReadValue(IStructureSaver* saver, ChunkID id) {
    EXPECT_EQ(saver->GetChunkLength(id), static_cast<int>(sizeof(T))) << "chunk " << int{id};
    // Zeroed first, so that a chunk which delivers nothing compares as 0 and not as leftover
    // memory.
    T value{};
    saver->DataChunk(id, &value, sizeof(value));
    return value;
}

// Walks a table chunk: the n-th key chunk must hold keys[n - 1], and
// `checkValue` reads the n-th value chunk while the lookups take occurrence n.
template <class Key, class CheckValue>
void ExpectTable(IStructureSaver* saver, ChunkID table, const std::vector<Key>& keys, CheckValue checkValue) {
    // A failed ASSERT leaves only this function, and the calling test goes on. ASSERT also needs a
    // void function, so ReadValue, which returns a value, has to use EXPECT.
    ASSERT_TRUE(saver->StartChunk(table));
    // Both counts are checked before the walk, since the loop visits only the expected entries and
    // would not notice surplus ones.
    ASSERT_EQ(saver->CountChunks(CHUNK_FONT_ENTRY_KEY), static_cast<int>(keys.size()));
    ASSERT_EQ(saver->CountChunks(CHUNK_FONT_ENTRY_VALUE), static_cast<int>(keys.size()));
    for (int n = 1; n <= static_cast<int>(keys.size()); ++n) {
        // Occurrences count from 1. The counter is set again for each entry before its key and
        // value are looked up, so that both come from the same occurrence.
        saver->SetChunkCounter(n);
        const Key key = ReadValue<Key>(saver, CHUNK_FONT_ENTRY_KEY);
        ASSERT_EQ(key, keys[static_cast<size_t>(n - 1)]) << "entry " << n;
        checkValue(key);
    }
    saver->FinishChunk();
}

// The written file opened for reading, inside the metrics record.
class FontWriterTest : public testing::Test {
protected:
    void SetUp() override {
        pSaver = GetKavioBinding().pSLS->CreateStructureSaver(MemoryStream(FontMetricsBytes(oMetrics)),
                                                              SSM_READ, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests use pSaver
        // without checking it. The metrics record stays open, and the tests start directly at the
        // chunks inside it.
        ASSERT_TRUE(pSaver);
        ASSERT_TRUE(pSaver->StartChunk(CHUNK_FONT_METRICS));
    }

    const SFontMetrics oMetrics = TestMetrics();
    CRefPtr<IStructureSaver> pSaver;
};

TEST_F(FontWriterTest, TheRecordHoldsTheNameAndTheHeaderOneChunkPerValue) {
    ASSERT_TRUE(pSaver->StartChunk(CHUNK_FONT_NAME));
    // The name is stored as its length and then its characters. Here the length is 15, and the
    // second chunk is exactly 15 bytes long, without a terminating zero.
    EXPECT_EQ(ReadValue<int32_t>(pSaver, 1), static_cast<int32_t>(oMetrics.name.size()));
    std::string name(oMetrics.name.size(), '\0');
    EXPECT_EQ(pSaver->GetChunkLength(2), static_cast<int>(name.size()));
    pSaver->DataChunk(2, name.data(), static_cast<int>(name.size()));
    EXPECT_EQ(name, oMetrics.name);
    pSaver->FinishChunk();

    ASSERT_TRUE(pSaver->StartChunk(CHUNK_FONT_HEADER));
    const SFontHeader& header = oMetrics.header;
    const int32_t integers[] = {header.height,           header.metric2,      header.metric3, header.unused4,
                                header.extraLineSpacing, header.averageWidth, header.unused7};
    for (ChunkID id = 1; id <= 7; ++id)
        EXPECT_EQ(ReadValue<int32_t>(pSaver, id), integers[id - 1]) << "header value " << int{id};
    EXPECT_EQ(ReadValue<float>(pSaver, 8), header.spaceWidth);
    // This value takes one byte and the default character two; ReadValue's length check fails if
    // either is written as a full 32-bit integer.
    EXPECT_EQ(ReadValue<uint8_t>(pSaver, 9), header.unused9);
    EXPECT_EQ(ReadValue<uint16_t>(pSaver, 10), header.defaultChar);
    // The header ends with its tenth value.
    EXPECT_EQ(pSaver->CountChunks(11), 0);
    pSaver->FinishChunk();
}

TEST_F(FontWriterTest, TheCharacterTablePairsCodesWithGlyphsInCodeOrder) {
    ExpectTable<uint16_t>(pSaver, CHUNK_FONT_CHARACTERS, {' ', 'X', 0xE9}, [&](uint16_t code) {
        // A glyph is a chunk of its own with one chunk per field, so it has to be finished before
        // the walk can look up the next key in the table.
        ASSERT_TRUE(pSaver->StartChunk(CHUNK_FONT_ENTRY_VALUE));
        const SFontGlyph& glyph = oMetrics.characters.at(code);
        const float fields[] = {glyph.u1, glyph.v1, glyph.u2, glyph.v2, glyph.A, glyph.B, glyph.C, glyph.W};
        for (ChunkID id = 1; id <= 8; ++id)
            EXPECT_EQ(ReadValue<float>(pSaver, id), fields[id - 1])
                << "code " << code << ", field " << int{id};
        pSaver->FinishChunk();
    });
}

TEST_F(FontWriterTest, TheKerningTablePairsKeysWithValuesInKeyOrder) {
    // Order goes by the whole 32-bit key, first code in the high half: 0x00410056 comes before
    // 0x005800E9, although TestMetrics adds them the other way round.
    const std::vector<uint32_t> keys = {uint32_t{'A'} << 16 | 'V', uint32_t{'X'} << 16 | 0xE9};
    ExpectTable<uint32_t>(pSaver, CHUNK_FONT_KERNING, keys, [&](uint32_t key) {
        // Unlike a glyph, a kerning value is the bare float, with no chunks inside.
        EXPECT_EQ(ReadValue<float>(pSaver, CHUNK_FONT_ENTRY_VALUE), oMetrics.kerning.at(key))
            << "pair " << key;
    });
}

}  // namespace
