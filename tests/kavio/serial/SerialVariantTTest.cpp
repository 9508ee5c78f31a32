/*
 * Checks how a variant is stored in its two forms, as chunks of a structure saver and as an
 * element of a data tree. ThroughSaver and ThroughTree write a value, read it into a second
 * variant and return that one. The second variant can be given old contents first, so that
 * anything the reading fails to replace shows up. Other tests compare exact bytes or XML text, or
 * feed in hand-made damaged input.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "kavio/serial/SerialVariantT.h"
#include "kavio/serial/ValueForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Sets the type tag alone, without converting anything; a test that needs a payload writes it into
// the union afterwards.
SSerialVariantT Typed(VARTYPE vt) {
    SSerialVariantT value;
    value.vt = vt;
    return value;
}

SSerialVariantT ThroughSaver(SSerialVariantT value, SSerialVariantT read = {}) {
    // The opened saver is a temporary that lives to the end of the whole statement, so the raw
    // pointer from Get stays valid during the read.
    SerializeChunk(Open(Save([&](IStructureSaver* saver) { SerializeChunk(saver, 1, value); })).Get(), 1,
                   read);
    return read;
}

SSerialVariantT ThroughTree(SSerialVariantT value, SSerialVariantT read = {}) {
    ReadTree(WriteTree([&](IDataTree* tree) { value.SerializeTree(tree); }),
             [&](IDataTree* tree) { read.SerializeTree(tree); });
    return read;
}

TEST(SerialVariantTTest, StringsAreTypeLengthAndUtf16Characters) {
    // Chunk 1 is the two-byte type, 8 for VT_BSTR. The length counts characters, not bytes, and
    // comes before them: three characters here, six bytes in chunk 2.
    EXPECT_EQ(
        Save([](IStructureSaver* saver) { SSerialVariantT(L"ab\u00E9").Serialize(saver); }),
        SavedStream(Concat({Chunk(1, {8, 0}), Chunk(3, Int32(3)), Chunk(2, {'a', 0, 'b', 0, 0xE9, 0})})));
    // With no characters, chunk 2 is left out altogether and only the length 0 says that this is
    // an empty string.
    EXPECT_EQ(Save([](IStructureSaver* saver) { SSerialVariantT(L"").Serialize(saver); }),
              SavedStream(Concat({Chunk(1, {8, 0}), Chunk(3, Int32(0))})));
    EXPECT_EQ(Save([](IStructureSaver* saver) { SSerialVariantT(-2).Serialize(saver); }),
              SavedStream(Concat({Chunk(1, {3, 0}), Chunk(2, Int32(-2))})));

    // The old text must go even though the stream has no character chunk to overwrite it with.
    const SSerialVariantT empty = ThroughSaver(L"", L"previous");
    EXPECT_EQ(empty.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(empty.bstrVal), 0u);
}

TEST(SerialVariantTTest, EveryCarriedTypeRoundTripsThroughBothForms) {
    // The value written, then what is expected back from the saver and from the tree, since the
    // two forms do not carry the same types.
    const struct {
        SSerialVariantT value;
        SSerialVariantT binary;
        SSerialVariantT xml;
    } cases[] = {
        {short{-300}, short{-300}, short{-300}},
        {-70000, -70000, -70000},
        {0.25f, 0.25f, 0.25f},
        {-2.5, -2.5, -2.5},
        {L"\u0416 \U0001F600", L"\u0416 \U0001F600", L"\u0416 \U0001F600"},
        {true, true, true},
        {BYTE{200}, BYTE{200}, BYTE{200}},
        {_variant_t(), _variant_t(), _variant_t()},
        {Typed(VT_NULL), Typed(VT_NULL), Typed(VT_NULL)},
        // Only the low half of a VT_UI8 travels, and only in binary form.
        {ULONGLONG{0x1122334455667788}, ULONGLONG{0x55667788}, ULONGLONG{0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.vt);
        EXPECT_TRUE(ThroughSaver(c.value, L"previous") == c.binary);
        EXPECT_TRUE(ThroughTree(c.value, L"previous") == c.xml);
    }

    // VT_DATE and VT_I8 keep their type, not their value.
    for (VARTYPE vt : {VARTYPE{7}, VARTYPE{20}}) {
        SSerialVariantT value = Typed(vt);
        // The double sets bits in all eight bytes of the union, and ullVal reads the same eight,
        // so a part of it or of the earlier string's pointer left behind would not compare as 0.
        value.dblVal = 12345.5;
        for (const SSerialVariantT& read :
             {ThroughSaver(value, L"previous"), ThroughTree(value, L"previous")}) {
            EXPECT_EQ(read.vt, vt);
            EXPECT_EQ(read.ullVal, 0u);
        }
    }
}

TEST(SerialVariantTTest, RealsInTheTreeAreFloatingPointAttributes) {
    SSerialVariantT value = 0.1f;
    const std::string xml = WriteTree([&](IDataTree* tree) { value.SerializeTree(tree); });
    // The closing quote is part of the search, so a longer spelling of the float such as
    // 0.100000001 would not match.
    EXPECT_NE(xml.find("<base Type=\"4\" Var=\"0.1\""), std::string::npos) << xml;
    // Strings go into a child element with markup characters escaped, not into an attribute.
    EXPECT_NE(WriteTree([](IDataTree* tree) {
                  SSerialVariantT(L"x < y").SerializeTree(tree);
              }).find("<base Type=\"8\"><Var>x &lt; y</Var>"),
              std::string::npos);

    SSerialVariantT read;
    ReadTree(xml, [&](IDataTree* tree) { read.SerializeTree(tree); });
    EXPECT_EQ(read.vt, VT_R4);
    EXPECT_EQ(read.fltVal, 0.1f);
}

TEST(SerialVariantTTest, TreeReadingKeepsWhatTheElementLacks) {
    SSerialVariantT value = L"kept";
    // The type equals the one already held, so the missing value leaves the text alone.
    ReadTree("<base Type=\"8\"/>", [&](IDataTree* tree) { value.SerializeTree(tree); });
    EXPECT_TRUE(value == _variant_t(L"kept"));
    ReadTree("<base/>", [&](IDataTree* tree) { value.SerializeTree(tree); });
    EXPECT_TRUE(value == _variant_t(L"kept"));
    // A new type starts from zero.
    ReadTree("<base Type=\"3\"/>", [&](IDataTree* tree) { value.SerializeTree(tree); });
    EXPECT_TRUE(value == _variant_t(0));
    // The type stays 3 this time and only the value changes; the attribute is understood as
    // hexadecimal, 0x10 giving 16.
    ReadTree("<base Type=\"3\" Var=\"0x10\"/>", [&](IDataTree* tree) { value.SerializeTree(tree); });
    EXPECT_TRUE(value == _variant_t(16));
}

TEST(SerialVariantTTest, DamagedStringsEndAtTheirFirstZeroOrTheStoredEnd) {
    const struct {
        int32_t length;
        Bytes characters;
        const wchar_t* text;
    } cases[] = {
        {INT32_MAX, {'a', 0, 'b', 0}, L"ab"},
        {3, {'a', 0, 0, 0, 'b', 0}, L"a"},
        {1, {'a', 0, 'b', 0}, L"a"},
        {-1, {'a', 0}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SSerialVariantT read = L"previous";
        read.Serialize(
            Open(SavedStream(Concat({Chunk(1, {8, 0}), Chunk(3, Int32(c.length)), Chunk(2, c.characters)})))
                .Get());
        // The shortest limit wins: the stored length, the bytes present or the first zero. A
        // length of 3 over a, 0, b gives one character, and a negative length gives none.
        EXPECT_TRUE(read == _variant_t(c.text));
    }
    // A missing type reads as VT_EMPTY.
    SSerialVariantT read = L"previous";
    read.Serialize(Open(SavedStream({})).Get());
    EXPECT_EQ(read.vt, VT_EMPTY);
}

TEST(SerialVariantTTest, MapsOfVariantsHoldThemAsRecords) {
    std::unordered_map<std::string, SSerialVariantT> options = {{"Volume", 80}, {"Name", L"Player"}};
    std::unordered_map<std::string, SSerialVariantT> read = {{"Other", 1.5}};
    SerializeChunk(Open(Save([&](IStructureSaver* saver) { SerializeChunk(saver, 1, options); })).Get(), 1,
                   read);
    // Reading replaces the map, so the entry it held before must be gone and not counted as a
    // third.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read["Volume"] == options["Volume"]);
    EXPECT_TRUE(read["Name"] == options["Name"]);

    SSerialVariantT copy = options["Name"];
    // The copy needs a string of its own; with a shared pointer both variants would free the same
    // one.
    EXPECT_NE(copy.bstrVal, options["Name"].bstrVal);
    copy = options["Volume"];
    EXPECT_TRUE(copy == _variant_t(80));
}

}  // namespace
