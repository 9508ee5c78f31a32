/*
 * Pins the rules for parsing wide "key#text" lines into a narrow UTF-8 key and a wide text, first
 * for single lines and then for a whole table made of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/text/TextTable.h"

namespace {

// The first # separates, so "k#a # b#" keeps the later ones in its text. Tabs and carriage returns
// vanish even inside a word, and the Cyrillic capital U+0416 is not lowered but stays D0 96 in the
// key.
TEST(TextTableTest, LinesGiveLowerCaseKeysAndTrimmedTextsOrAreSkipped) {
    const struct {
        std::wstring line;
        bool accepted;
        std::string key;
        std::wstring text;
    } cases[] = {
        {L"   Game_Saved \t  #   Game saved   ", true, "game_saved", L"Game saved"},
        {L"a#b", true, "a", L"b"},
        {L"k#a # b#", true, "k", L"a # b#"},
        {L"K\tE\rY#x\r\n", true, "key", L"x"},
        {L"k# a\tb ", true, "k", L"ab"},
        {L"\u0416K#\u0416", true, "\xD0\x96k", L"\u0416"},
        {L"ab", false, "", L""},
        {L"a#\r\n\t", false, "", L""},
        {L"no separator", false, "", L""},
        {L"key#    ", false, "", L""},
        {L"   #text", false, "", L""},
        {L"", false, "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const auto entry = ParseTextLine(c.line);
        ASSERT_EQ(entry.has_value(), c.accepted);
        if (entry) {
            EXPECT_EQ(entry->key, c.key);
            EXPECT_EQ(entry->text, c.text);
        }
    }
}

// A line that does not parse is skipped without ending the table, and a repeated key yields one
// entry for each line, in order.
TEST(TextTableTest, TablesAreCutAtLineFeedsAndTheLastPieceIsALine) {
    const struct {
        std::wstring text;
        std::vector<std::string> keys;
    } cases[] = {
        {L"a#1\nb#2\r\nbad\nc#3", {"a", "b", "c"}},
        {L"a#1\n", {"a"}},
        {L"\n\n\n", {}},
        {L"", {}},
        {L"a#1\na#2", {"a", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::vector<std::string> keys;
        for (const STextLine& entry : ParseTextTable(c.text))
            keys.push_back(entry.key);
        EXPECT_EQ(keys, c.keys);
    }
}

}  // namespace
