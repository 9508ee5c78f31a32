/*
 * Checks the string helpers against tables of inputs and expected results: splitting with and
 * without brackets, trimming, lower-casing and hex conversion in both directions. Except for the
 * bracket test, the helpers write into a variable or buffer of the caller, so the tests fill it
 * with known contents first and then look at what was changed and what was left alone. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Strings.h"

namespace {

using Fields = std::vector<std::string>;

TEST(StringsTest, SplitKeepsEveryField) {
    const struct {
        std::string source;
        Fields fields;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {",", {"", ""}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
    };
    for (const auto& c : cases) {
        // The entry already present shows that SplitString appends instead of clearing: "a,,b"
        // must give kept, a, an empty field and b.
        Fields out{"kept"};
        SplitString(c.source, out, ',');
        Fields expected{"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(out, expected) << '"' << c.source << '"';
    }
}

TEST(StringsTest, SplitWithBracketsSkipsBracketedSeparators) {
    const struct {
        std::string source;
        Fields fields;
    } cases[] = {
        {"", {}},
        {"a,b,", {"a", "b"}},  // no empty last field
        {",a", {"", "a"}},     // but an empty first one
        {"f(a,b),c", {"f(a,b)", "c"}},
        {"\"x,y\",z", {"\"x,y\"", "z"}},
        {"[(,],x", {"[(,]", "x"}},  // only the outer bracket is tracked
        {"{a,[b,c]},d", {"{a,[b,c]}", "d"}},
        {"a,(b,c", {"a", "(b,c"}},  // unclosed: the rest is one field
        {"a b  c", {"a b  c"}},
    };
    for (const auto& c : cases) {
        Fields out;
        SplitStringWithBrackets(c.source, out, ',');
        EXPECT_EQ(out, c.fields) << '"' << c.source << '"';
    }
    Fields words;
    // Of the four spaces two lie inside a bracketed or quoted part, so only the other two
    // separate.
    SplitStringWithBrackets("move (1 2) \"a b\"", words, ' ');
    EXPECT_EQ(words, (Fields{"move", "(1 2)", "\"a b\""}));
}

TEST(StringsTest, OpeningBrackets) {
    for (const char c : std::string("([{\""))
        EXPECT_TRUE(IsOpeningBracket(c)) << c;
    for (const char c : std::string(")]}'<a "))
        EXPECT_FALSE(IsOpeningBracket(c)) << c;
}

TEST(StringsTest, TrimRemovesOnlyTheTrailingRun) {
    const struct {
        std::string text;
        const char* set;
        std::string trimmed;
    } cases[] = {
        {"  text \r\n", " \r\n", "  text"},
        {" \t \t", " \t\r\n", ""},
        {"", " ", ""},
        {"abc", " ", "abc"},
        {"a b  ", " ", "a b"},
    };
    // Copied by value, because TrimChars edits the text in place.
    for (auto c : cases) {
        TrimChars(c.text, c.set);
        EXPECT_EQ(c.text, c.trimmed);
    }
    std::string dots = "..name...";
    TrimChar(dots, '.');
    EXPECT_EQ(dots, "..name");
    std::string onlyDots = "...";
    TrimChar(onlyDots, '.');
    EXPECT_EQ(onlyDots, "");
}

TEST(StringsTest, ToLowerFoldsAsciiLettersOnly) {
    // The bytes of Ä lie outside ASCII and must pass through unchanged.
    std::string text = "Data\\MAPS\\Ä-Z.xml";
    ToLower(text);
    EXPECT_EQ(text, "data\\maps\\Ä-z.xml");
}

TEST(StringsTest, HexRoundTrip) {
    const unsigned char bytes[] = {0xAB, 0x01};
    char out[6] = "#####";
    // Both sides are char pointers, so this compares addresses: the function returns the buffer it
    // was given.
    EXPECT_EQ(BinToHex(bytes, 2, out), out);
    EXPECT_EQ(std::string(out), "ab01#");  // no terminator written

    unsigned char decoded[4] = {};
    int count = -1;
    HexToBin("ab01FF", decoded, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(decoded[0], 0xAB);
    EXPECT_EQ(decoded[1], 0x01);
    EXPECT_EQ(decoded[2], 0xFF);

    // A lone last digit is not paired with the terminator.
    unsigned char odd[2] = {0x55, 0x55};
    HexToBin("7f1", odd, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(odd[0], 0x7F);
    EXPECT_EQ(odd[1], 0x55);
    // A null count pointer is accepted; the call only has to return.
    HexToBin("", odd, nullptr);

    // The bounded form reads only its length and fills at most its capacity.
    unsigned char bounded[3] = {0x55, 0x55, 0x55};
    // Five digits make two pairs; the fifth is dropped and the third byte keeps its 0x55.
    EXPECT_EQ(HexToBin("12345678", 5, bounded, 3), 2u);
    EXPECT_EQ(bounded[0], 0x12);
    EXPECT_EQ(bounded[1], 0x34);
    EXPECT_EQ(bounded[2], 0x55);
    // Eight digits would make four bytes, but the capacity of one stops after 0xA0, so 0x34 from
    // the call before survives.
    EXPECT_EQ(HexToBin("a0b1c2d3", 8, bounded, 1), 1u);
    EXPECT_EQ(bounded[0], 0xA0);
    EXPECT_EQ(bounded[1], 0x34);
    EXPECT_EQ(HexToBin("", 0, bounded, 3), 0u);
}

}  // namespace
