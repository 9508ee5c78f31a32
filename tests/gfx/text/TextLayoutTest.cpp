// Laying texts out in lines over fixed metrics: wrapping at spaces and inside
// words too long for a line, paragraphs at line feeds and carriage returns,
// the first-line indent, and the single line that never breaks.
#include "gfx/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gfx/text/TextTestSupport.h"

namespace {

enum class ELayout { WRAPPED, SINGLE_LINE };

struct SLayoutCase {
    const wchar_t* text;
    ELayout layout;
    float width;
    float indent;
    // Per line: its words as [first,end,spaces], then the space count, the
    // start offset, the width and the flags.
    std::vector<std::string> lines;
};

// The text with its breaks spelled out, for the failure messages.
std::string Visible(const wchar_t* text) {
    std::string visible;
    for (; *text != 0; ++text) {
        if (*text == '\n')
            visible += "\\n";
        else if (*text == '\r')
            visible += "\\r";
        else
            visible += static_cast<char>(*text);
    }
    return visible;
}

std::string Describe(const STextLine& line) {
    std::ostringstream out;
    for (const STextWord& word : line.words)
        out << '[' << word.first << ',' << word.end << ',' << word.spaces << "] ";
    out << "spaces " << line.spaceCount << " start " << line.startOffset << " width " << line.width
        << " flags " << line.flags;
    if (line.wordCount != static_cast<int>(line.words.size()))
        out << " but word count " << line.wordCount;
    return out.str();
}

std::vector<std::string> Layout(const SLayoutCase& layoutCase) {
    const SFontMetrics metrics = TestTextMetrics();
    const auto length = static_cast<int>(std::wcslen(layoutCase.text));
    // Lines left from before must go.
    std::vector<STextLine> lines(2);
    if (layoutCase.layout == ELayout::WRAPPED)
        FormatWrapped(layoutCase.text, length, metrics, layoutCase.width, layoutCase.indent, lines);
    else
        FormatSingleLine(layoutCase.text, length, metrics, lines);
    std::vector<std::string> described;
    for (const STextLine& line : lines)
        described.push_back(Describe(line));
    return described;
}

// Letters advance a 8 (A 1), b 6 (A 3), W 30 (A 2), "ab" 11 with its kerning;
// a space counts 4. Flags: 1 begins a paragraph, 2 ends at a break or the end.
const SLayoutCase CASES[] = {
    {L"", ELayout::WRAPPED, 100, 0, {}},
    {L"a\n",
     ELayout::WRAPPED,
     100,
     0,
     {"[0,1,0] spaces 0 start 1 width 7 flags 3", "spaces 0 start 0 width 0 flags 3"}},
    {L"a\r\nb",
     ELayout::WRAPPED,
     100,
     0,
     {"[0,1,0] spaces 0 start 1 width 7 flags 3", "[3,4,0] spaces 0 start 3 width 3 flags 3"}},
    // The b after the carriage return is skipped.
    {L"a\rba",
     ELayout::WRAPPED,
     100,
     0,
     {"[0,1,0] spaces 0 start 1 width 7 flags 3", "[3,4,0] spaces 0 start 1 width 7 flags 3"}},
    {L"a\r",
     ELayout::WRAPPED,
     100,
     0,
     {"[0,1,0] spaces 0 start 1 width 7 flags 3", "spaces 0 start 0 width 0 flags 3"}},
    {L"  ", ELayout::WRAPPED, 100, 0, {"spaces 0 start 0 width 0 flags 3"}},
    {L"  a  ", ELayout::WRAPPED, 100, 0, {"[2,3,2] spaces 2 start 1 width 7 flags 3"}},
    // Kerning inside a word, none across a space; a missing code is an a.
    {L"ab ab", ELayout::WRAPPED, 30, 0, {"[0,2,0] [3,5,1] spaces 1 start 1 width 21 flags 3"}},
    {L"a b", ELayout::WRAPPED, 100, 0, {"[0,1,0] [2,3,1] spaces 1 start 1 width 13 flags 3"}},
    {L"c", ELayout::WRAPPED, 100, 0, {"[0,1,0] spaces 0 start 1 width 7 flags 3"}},
    // A line may be exactly full; the space before a wrapped word is dropped,
    // those between later words count.
    {L"ab ab ab ab",
     ELayout::WRAPPED,
     25,
     0,
     {"[0,2,0] [3,5,1] spaces 1 start 1 width 21 flags 1",
      "[6,8,0] [9,11,1] spaces 1 start 1 width 21 flags 2"}},
    // The indent moves each paragraph's first line, not its continuations.
    {L"ab ab",
     ELayout::WRAPPED,
     30,
     10,
     {"[0,2,0] spaces 0 start 1 width 20 flags 1", "[3,5,0] spaces 0 start 1 width 10 flags 2"}},
    {L"a\na",
     ELayout::WRAPPED,
     100,
     10,
     {"[0,1,0] spaces 0 start 1 width 17 flags 3", "[2,3,0] spaces 0 start 1 width 17 flags 3"}},
    {L"ab",
     ELayout::WRAPPED,
     20,
     30,
     {"spaces 0 start 0 width 30 flags 1", "[0,2,0] spaces 0 start 1 width 10 flags 2"}},
    // Too long for a line: split before the first letter that does not fit.
    {L"aaaaa",
     ELayout::WRAPPED,
     20,
     0,
     {"[0,2,0] spaces 0 start 1 width 15 flags 1", "[2,4,0] spaces 0 start 1 width 15 flags 0",
      "[4,5,0] spaces 0 start 1 width 7 flags 2"}},
    {L" aa",
     ELayout::WRAPPED,
     19,
     0,
     {"[1,2,1] spaces 1 start 1 width 7 flags 1", "[2,3,0] spaces 0 start 1 width 7 flags 2"}},
    // A letter wider than any line keeps a continuation line of its own.
    {L"W",
     ELayout::WRAPPED,
     20,
     0,
     {"spaces 0 start 0 width 0 flags 1", "[0,1,0] spaces 0 start 2 width 28 flags 0",
      "spaces 0 start 0 width 0 flags 2"}},
    {L"W b",
     ELayout::WRAPPED,
     20,
     0,
     {"spaces 0 start 0 width 0 flags 1", "[0,1,0] spaces 0 start 2 width 28 flags 0",
      "[2,3,0] spaces 0 start 3 width 3 flags 2"}},
    {L"ab",
     ELayout::WRAPPED,
     0,
     0,
     {"spaces 0 start 0 width 0 flags 1", "[0,1,0] spaces 0 start 1 width 7 flags 0",
      "[1,2,0] spaces 0 start 3 width 3 flags 0", "spaces 0 start 0 width 0 flags 2"}},
    {L"", ELayout::SINGLE_LINE, 0, 0, {}},
    {L"  ", ELayout::SINGLE_LINE, 0, 0, {"spaces 0 start 0 width 0 flags 0"}},
    {L"ab ab", ELayout::SINGLE_LINE, 0, 0, {"[0,2,0] [3,5,1] spaces 1 start 1 width 21 flags 0"}},
    // Breaks only close words; nothing after a carriage return is skipped.
    {L"  a\nb\rc", ELayout::SINGLE_LINE, 0, 0, {"[2,3,0] [4,5,0] [6,7,0] spaces 0 start 1 width 21 flags 0"}},
    {L"W  W", ELayout::SINGLE_LINE, 0, 0, {"[0,1,0] [3,4,2] spaces 2 start 2 width 58 flags 0"}},
};

TEST(TextLayoutTest, LinesOfTheCases) {
    for (const SLayoutCase& layoutCase : CASES) {
        SCOPED_TRACE(testing::Message() << '"' << Visible(layoutCase.text) << "\" "
                                        << (layoutCase.layout == ELayout::WRAPPED ? "wrapped" : "single line")
                                        << " width " << layoutCase.width << " indent " << layoutCase.indent);
        EXPECT_EQ(Layout(layoutCase), layoutCase.lines);
    }
}

TEST(TextLayoutTest, RoomForTheExpectedLinesIsMadeFirst) {
    // 40 characters of average width 5 on lines of 25: about 12 lines expected,
    // 7 needed.
    std::wstring text;
    for (int i = 0; i < 13; ++i)
        text += L"ab ";
    text += L"a";
    std::vector<STextLine> lines;
    FormatWrapped(text.c_str(), static_cast<int>(text.size()), TestTextMetrics(), 25, 0, lines);
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_GE(lines.capacity(), 13u);
}

}  // namespace
