/*
 * Checks how values are stored in two forms: numbered binary chunks through a saver, and named
 * attributes and elements through a data tree. SerializeChunk has the same shape for writing and
 * reading, so each round trip runs matching calls over a written stream or XML text and compares
 * the results. Expected bytes and XML fragments are also spelled out, which catches a format
 * change that a round trip alone would miss. Variables are often preset before a read, to tell a
 * stored empty or zero value from a missing one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "kavio/serial/ValueForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Copies the characters only, with no terminator, so the size equals the length stored in front of
// them.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One field for each number type under test. Serialize is what the binary record uses, while
// SerializeTree is called directly on an open tree element.
struct SNumbers {
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;

    void Serialize(IStructureSaver* saver) {
        SerializeChunk(saver, 1, i8);
        SerializeChunk(saver, 2, u8);
        SerializeChunk(saver, 3, i16);
        SerializeChunk(saver, 4, u16);
        SerializeChunk(saver, 5, i32);
        SerializeChunk(saver, 6, u32);
        SerializeChunk(saver, 7, i64);
        SerializeChunk(saver, 8, f);
        SerializeChunk(saver, 9, d);
        SerializeChunk(saver, 10, b);
    }
    // Leaves out i64, so a value compared after a tree round trip must have i64 at zero on both
    // sides.
    void SerializeTree(IDataTree* tree) {
        SerializeChunk(tree, "i8", i8);
        SerializeChunk(tree, "u8", u8);
        SerializeChunk(tree, "i16", i16);
        SerializeChunk(tree, "u16", u16);
        SerializeChunk(tree, "i32", i32);
        SerializeChunk(tree, "u32", u32);
        SerializeChunk(tree, "f", f);
        // A number under the empty name is written as an attribute called data on the open
        // element.
        SerializeChunk(tree, "", d);
        SerializeChunk(tree, "b", b);
    }
    // Compares every member, so a field added here but not to both serialize methods fails the
    // round trips once its sample value differs from the default.
    bool operator==(const SNumbers&) const = default;
};

// Values at or near the limits of their types reveal a lost sign or a narrowed width. The
// fractions 0.25 and -1.5 are exact in binary, so they can be compared with == after passing
// through text.
const SNumbers SAMPLE = {-128, 255, -32768, 65535, INT32_MIN, 0xFFFFFFFFu, INT64_MIN + 1, 0.25f, -1.5, true};

TEST(ValueFormsTest, NumbersRoundTripAsRecordsAndMissingOnesReadZero) {
    // Serialize is not const, because the same method also fills the fields when reading, so the
    // constant sample has to be copied first.
    SNumbers numbers = SAMPLE;
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeChunk(saver, 4, numbers); });
    SNumbers read;
    // The temporary pointer returned by Open lives until the end of the full statement, so the raw
    // pointer from Get stays valid for this call. Where several reads share a stream, the tests
    // hold it in a named CRefPtr.
    SerializeChunk(Open(bytes).Get(), 4, read);
    EXPECT_EQ(read, SAMPLE);

    // A number is its raw little-endian bytes.
    EXPECT_EQ(Save([](IStructureSaver* saver) {
                  int32_t seven = 7;
                  SerializeChunk(saver, 3, seven);
              }),
              SavedStream(Chunk(3, Int32(7))));

    // Numbers whose chunks are missing read as zeros; a missing record stays.
    read = SAMPLE;
    // Chunk 4 is present but empty. Its presence decides the outcome: reading id 4 turns every
    // field to zero, while reading id 5, which is absent, leaves the sample values alone.
    CRefPtr<IStructureSaver> saver = Open(SavedStream(Chunk(4, {})));
    SerializeChunk(saver.Get(), 4, read);
    EXPECT_EQ(read, SNumbers{});
    read = SAMPLE;
    SerializeChunk(saver.Get(), 5, read);
    EXPECT_EQ(read, SAMPLE);

    // A stored bool byte other than 0 or 1 still reads as true.
    bool flag = false;
    SerializeChunk(Open(SavedStream(Chunk(1, {0x02}))).Get(), 1, flag);
    EXPECT_TRUE(flag);
}

TEST(ValueFormsTest, StringsAreLengthThenBytesAndWideOnesUtf16) {
    std::string narrow = "a\xC3\xA9";
    // The second character lies beyond 16 bits and becomes the surrogate pair D83D DE00. The
    // stored count is therefore 3 units, giving 6 bytes with the low byte of each unit first, even
    // where wchar_t holds the character in one element.
    std::wstring wide = L"\u00E9\U0001F600";
    std::string empty;
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeChunk(saver, 1, narrow);
        SerializeChunk(saver, 2, wide);
        SerializeChunk(saver, 3, empty);
    });
    EXPECT_EQ(bytes, SavedStream(Concat({CountedForm(1, 3, BytesOf(narrow)),
                                         CountedForm(2, 3, {0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}),
                                         CountedForm(3, 0, {})})));

    // The preset texts separate two cases: a stored empty string must clear "old", while an absent
    // chunk must keep "kept".
    std::string narrowRead = "old", emptyRead = "old", missing = "kept";
    std::wstring wideRead;
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeChunk(saver.Get(), 1, narrowRead);
    SerializeChunk(saver.Get(), 2, wideRead);
    SerializeChunk(saver.Get(), 3, emptyRead);
    SerializeChunk(saver.Get(), 4, missing);
    EXPECT_EQ(narrowRead, narrow);
    EXPECT_EQ(wideRead, wide);
    EXPECT_EQ(emptyRead, "");
    EXPECT_EQ(missing, "kept");

    // Zeros inside a narrow string are kept.
    std::string zeros("a\0b", 3);
    std::string zerosRead;
    SerializeChunk(Open(Save([&](IStructureSaver* s) { SerializeChunk(s, 1, zeros); })).Get(), 1, zerosRead);
    EXPECT_EQ(zerosRead, zeros);
}

// The stored length counts bytes for a narrow string and 16-bit units for a wide one, so each case
// is read both ways. A length beyond the data is cut to what is there, and a negative one gives an
// empty string. In the last case, length 2 over three bytes gives the wide text "ab": the lone
// final byte is taken as a unit whose high byte is zero.
TEST(ValueFormsTest, DamagedStringLengthsReadOnlyWhatIsStored) {
    const struct {
        int32_t length;
        Bytes stored;
        std::string narrow;
        std::wstring wide;
    } cases[] = {
        {INT32_MAX, {'a', 0, 'b', 0}, std::string("a\0b\0", 4), L"ab"},
        {-5, {'a', 0}, "", L""},
        {1, {'a', 0, 'b', 0}, "a", L"a"},
        {2, {'a', 0, 'b'}, std::string("a\0", 2), L"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CRefPtr<IStructureSaver> saver = Open(SavedStream(CountedForm(1, c.length, c.stored)));
        std::string narrow;
        std::wstring wide;
        // Both reads use chunk 1, so reading a chunk must not consume it.
        SerializeChunk(saver.Get(), 1, narrow);
        SerializeChunk(saver.Get(), 1, wide);
        EXPECT_EQ(narrow, c.narrow);
        EXPECT_EQ(wide, c.wide);
    }
}

TEST(ValueFormsTest, MapsAlternateKeysAndValuesAndReadingReplacesTheEntries) {
    // The iteration order of an unordered map is unspecified, so the checks below look at chunk
    // ids and counts, not at which key comes first.
    std::unordered_map<std::string, std::string> map = {{"b", "2"}, {"a", "1"}};
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeChunk(saver, 7, map); });

    CRefPtr<IStructureSaver> saver = Open(bytes);
    // Entering chunk 7 makes the counts apply to its contents. FinishChunk must follow, or the
    // later read of chunk 7 would search inside it.
    ASSERT_TRUE(saver->StartChunk(7));
    EXPECT_EQ(saver->CountChunks(1), 2);
    EXPECT_EQ(saver->CountChunks(2), 2);
    saver->FinishChunk();
    // The chunk ids inside chunk 7 (four chunks of 11 bytes) go 1, 2, 1, 2.
    ASSERT_EQ(bytes[2], 7);
    // The size byte holds twice the content size: 4 chunks of 11 bytes make 44, stored as 88. The
    // contents start right after it, at offset 4.
    ASSERT_EQ(bytes[3], 2 * 44);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[4 + 11 * i], i % 2 + 1);

    // The entry "c" is not in the stream and must be gone after the read, which shows that entries
    // are replaced and not merged.
    std::unordered_map<std::string, std::string> read = {{"c", "3"}};
    SerializeChunk(saver.Get(), 7, read);
    EXPECT_EQ(read, map);

    // A missing map chunk leaves the map; a map of wide values reads back.
    SerializeChunk(saver.Get(), 8, read);
    EXPECT_EQ(read, map);
    std::map<std::string, std::wstring> wide = {{"x", L"\u0416"}, {"y", L""}};
    std::map<std::string, std::wstring> wideRead;
    SerializeChunk(Open(Save([&](IStructureSaver* s) { SerializeChunk(s, 1, wide); })).Get(), 1, wideRead);
    EXPECT_EQ(wideRead, wide);
    // Keys may be numbers.
    std::unordered_map<int, int> numbered = {{-5, 1}, {3, 7}}, numberedRead = {{9, 9}};
    SerializeChunk(Open(Save([&](IStructureSaver* s) { SerializeChunk(s, 1, numbered); })).Get(), 1,
                   numberedRead);
    EXPECT_EQ(numberedRead, numbered);
}

TEST(ValueFormsTest, TreeFormsRoundTripAsAttributesElementsAndContainers) {
    SNumbers numbers = SAMPLE;
    numbers.i64 = 0;  // not carried by the tree
    std::string narrow = "maps\\a & <b>";
    std::wstring wide = L"\u0417\u0430\u0433";
    std::string text = "inside";
    std::unordered_map<std::string, std::string> map = {{"b", "2"}, {"a", "1"}};
    const std::string xml = WriteTree([&](IDataTree* tree) {
        numbers.SerializeTree(tree);
        SerializeChunk(tree, "Narrow", narrow);
        SerializeChunk(tree, "Wide", wide);
        // ASSERT_EQ returns from the lambda only, so after a failure the test body still goes on.
        // StartChunk returning 1 means the element is open, and FinishChunk must close it before
        // Map is written, or Map would end up inside Text.
        ASSERT_EQ(tree->StartChunk("Text"), 1);
        // For a string the empty name means the text of the open element itself, unlike a number,
        // which becomes the data attribute.
        SerializeChunk(tree, "", text);
        tree->FinishChunk();
        SerializeChunk(tree, "Map", map);
    });
    // The unsigned 0xFFFFFFFF is written as the signed -1, and the comparison after reading
    // confirms that it returns as 0xFFFFFFFF.
    EXPECT_NE(xml.find("u32=\"-1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("f=\"0.25\""), std::string::npos);
    EXPECT_NE(xml.find("data=\"-1.5\""), std::string::npos);
    EXPECT_NE(xml.find("<Narrow>maps\\a &amp; &lt;b&gt;</Narrow>"), std::string::npos);
    EXPECT_NE(xml.find("<Text>inside</Text>"), std::string::npos);
    EXPECT_NE(xml.find("<item>"), std::string::npos);
    EXPECT_NE(xml.find("<key>a</key>"), std::string::npos);
    EXPECT_NE(xml.find("<data>1</data>"), std::string::npos);

    SNumbers numbersRead;
    std::string narrowRead, textRead;
    std::wstring wideRead;
    // Both maps start with the same entry: the one found in the XML loses it, the absent one keeps
    // it.
    std::unordered_map<std::string, std::string> mapRead = {{"c", "3"}}, untouched = {{"c", "3"}};
    ReadTree(xml, [&](IDataTree* tree) {
        numbersRead.SerializeTree(tree);
        SerializeChunk(tree, "Narrow", narrowRead);
        SerializeChunk(tree, "Wide", wideRead);
        ASSERT_EQ(tree->StartChunk("Text"), 1);
        SerializeChunk(tree, "", textRead);
        tree->FinishChunk();
        SerializeChunk(tree, "Map", mapRead);
        SerializeChunk(tree, "Missing", untouched);
    });
    EXPECT_EQ(numbersRead, numbers);
    EXPECT_EQ(narrowRead, narrow);
    EXPECT_EQ(wideRead, wide);
    EXPECT_EQ(textRead, text);
    EXPECT_EQ(mapRead, map);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(ValueFormsTest, MissingTreeValuesLeaveTheirFields) {
    int number = 5;
    float real = 2.5f;
    std::string narrow = "kept";
    ReadTree("<base><Other>x</Other></base>", [&](IDataTree* tree) {
        SerializeChunk(tree, "number", number);
        SerializeChunk(tree, "real", real);
        SerializeChunk(tree, "Narrow", narrow);
    });
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 2.5f);
    EXPECT_EQ(narrow, "kept");
}

// Four raw bytes are hexadecimal text in memory order: a code or a colour
// reads back bit for bit, in either case of digits.
TEST(ValueFormsTest, RawFourBytesAreHexadecimalTextInMemoryOrder) {
    // The low byte comes first in memory, so 2 becomes 02000000 and 0x0A0B0C0D becomes 0d0c0b0a.
    // The float -1 has the bits 0xBF800000 and becomes 000080bf.
    int32_t code = 2;
    float colour = -1.0f;
    int32_t inside = 0x0A0B0C0D;
    const std::string xml = WriteTree([&](IDataTree* tree) {
        SerializeTreeRaw4(tree, "Code", code);
        SerializeTreeRaw4(tree, "Colour", colour);
        ASSERT_EQ(tree->StartChunk("Inside"), 1);
        SerializeTreeRaw4(tree, "", inside);
        tree->FinishChunk();
    });
    EXPECT_NE(xml.find("<Code>02000000</Code>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Colour>000080bf</Colour>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Inside>0d0c0b0a</Inside>"), std::string::npos) << xml;

    int32_t codeRead = 0, insideRead = 0, missing = 7;
    float colourRead = 0.0f;
    // Writing gives lower-case digits, so this text uses upper case to cover the other form.
    // FEFFFFFF is the bytes of 0xFFFFFFFE, which is -2 as a signed number.
    ReadTree("<base><Code>FEFFFFFF</Code><Colour>000080BF</Colour><Inside>0D0C0B0A</Inside></base>",
             [&](IDataTree* tree) {
                 SerializeTreeRaw4(tree, "Code", codeRead);
                 SerializeTreeRaw4(tree, "Colour", colourRead);
                 ASSERT_EQ(tree->StartChunk("Inside"), 1);
                 SerializeTreeRaw4(tree, "", insideRead);
                 tree->FinishChunk();
                 SerializeTreeRaw4(tree, "Missing", missing);
             });
    EXPECT_EQ(codeRead, -2);
    EXPECT_EQ(colourRead, -1.0f);
    EXPECT_EQ(insideRead, inside);
    EXPECT_EQ(missing, 7);
}

}  // namespace
