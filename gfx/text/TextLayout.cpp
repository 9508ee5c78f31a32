#include "gfx/text/TextLayout.h"

#include <algorithm>

#include "gfx/fonts/Glyphs.h"

namespace {

constexpr wchar_t LINE_FEED = 10;
constexpr wchar_t CARRIAGE_RETURN = 13;
constexpr wchar_t SPACE = 32;

// Lines are expected to hold this many average widths less than full.
constexpr double EXPECTED_LINES_FACTOR = 1.5;

bool IsSeparator(wchar_t c) { return c == 0 || c == LINE_FEED || c == CARRIAGE_RETURN || c == SPACE; }

// The walk over a text that both layouts share: the pens, the spaces not
// yet given to a word and the word being read.
class CLineWalk {
public:
    CLineWalk(const wchar_t* text, int length, const SFontMetrics& metrics, std::vector<STextLine>& lines)
        : pText(text), nLength(length), oMetrics(metrics), vLines(lines) {}

    wchar_t At(int position) const { return position < nLength ? pText[position] : 0; }

    void OpenLine(int flags, float pen) {
        vLines.push_back({});
        vLines.back().flags = flags;
        fCommitted = fRunning = pen;
        nPending = 0;
        nPrevious = 0;
    }

    STextLine& Line() { return vLines.back(); }

    // Adds the character's advance to the running pen and gives the pen as
    // it was before.
    float Advance(int position) {
        const float before = fRunning;
        const uint16_t code = WideCharCode(pText[position]);
        fRunning += CharAdvance(oMetrics, nPrevious, code);
        nCurrent = code;
        return before;
    }

    void KeepCode() { nPrevious = nCurrent; }
    void ForgetCode() { nPrevious = 0; }

    // Appends the word from the word start to `end`, the line's first word
    // setting its start offset; the pending spaces go to the line's count
    // when `countSpaces` says.
    void AddWord(int end, bool countSpaces) {
        STextLine& line = Line();
        line.words.push_back({nWordStart, end, nPending});
        ++line.wordCount;
        if (line.wordCount == 1)
            line.startOffset = FindGlyph(oMetrics, WideCharCode(pText[nWordStart])).A;
        if (countSpaces)
            line.spaceCount += nPending;
        nPending = 0;
    }

    // The word read so far becomes the line's; the committed pen follows.
    void CloseWord(int end, bool countSpaces) {
        AddWord(end, countSpaces);
        fCommitted = fRunning;
    }

    // A continuation line's first word has no spaces before it.
    void DropLeadingSpaces() {
        STextLine& line = Line();
        if ((line.flags & TEXT_LINE_PARAGRAPH) == 0 && !line.words.empty())
            line.words.front().spaces = 0;
    }

    void SetWidth(float pen) { Line().width = pen - Line().startOffset; }

    const wchar_t* pText;
    int nLength;
    const SFontMetrics& oMetrics;
    std::vector<STextLine>& vLines;
    float fCommitted = 0.0f;
    float fRunning = 0.0f;
    int nPending = 0;
    int nWordStart = 0;
    uint16_t nPrevious = 0;
    uint16_t nCurrent = 0;
};

class CWrappedLayout : public CLineWalk {
public:
    CWrappedLayout(const wchar_t* text, int length, const SFontMetrics& metrics,
                   std::vector<STextLine>& lines, float width, float indent)
        : CLineWalk(text, length, metrics, lines), fWidth(width), fIndent(indent) {}

    void Run() {
        OpenLine(TEXT_LINE_PARAGRAPH, fIndent);
        nWordStart = 0;
        for (int position = 0;;) {
            const wchar_t c = At(position);
            if (!IsSeparator(c)) {
                position = WordCharacter(position);
                continue;
            }
            if (position > nWordStart)
                CloseWord(position, (Line().flags & TEXT_LINE_PARAGRAPH) != 0 || Line().wordCount >= 1);
            if (c == 0) {
                FinishLine();
                return;
            }
            if (c == SPACE) {
                ++nPending;
                ForgetCode();
                nWordStart = ++position;
                continue;
            }
            FinishLine();
            OpenLine(TEXT_LINE_PARAGRAPH, fIndent);
            ++position;
            // The line feed of a carriage return and line feed pair.
            if (c == CARRIAGE_RETURN && position < nLength)
                ++position;
            nWordStart = position;
        }
    }

private:
    bool Overflows() {
        const STextLine& line = Line();
        const float used = static_cast<float>(line.spaceCount + nPending) * oMetrics.header.spaceWidth +
                           fRunning - line.startOffset;
        return used > fWidth;
    }

    // The position the walk goes on from.
    int WordCharacter(int position) {
        const float before = Advance(position);
        if (!Overflows()) {
            KeepCode();
            return position + 1;
        }
        STextLine& line = Line();
        const bool paragraph = (line.flags & TEXT_LINE_PARAGRAPH) != 0;
        int restart = nWordStart;
        if (line.wordCount == 0 && position > nWordStart) {
            // A word longer than the line splits before this character.
            AddWord(position, paragraph);
            SetWidth(before);
            restart = position;
        } else if (line.wordCount == 0 && !paragraph && nPending == 0) {
            // Alone on a continuation line the character cannot fit any line:
            // it stays here, so that the layout ends.
            AddWord(position + 1, false);
            SetWidth(fRunning);
            restart = position + 1;
        } else {
            SetWidth(fCommitted);
        }
        DropLeadingSpaces();
        OpenLine(0, 0.0f);
        nWordStart = restart;
        return restart;
    }

    void FinishLine() {
        Line().flags |= TEXT_LINE_LAST;
        SetWidth(fCommitted);
        DropLeadingSpaces();
    }

    float fWidth;
    float fIndent;
};

}  // namespace

void FormatWrapped(const wchar_t* text, int length, const SFontMetrics& metrics, float width, float indent,
                   std::vector<STextLine>& lines) {
    lines.clear();
    if (text == nullptr || length <= 0)
        return;
    // Room for the lines a text of this length usually needs. No width
    // reserves nothing; a font's wild average width must not ask for more
    // than any layout of the text can make: each character opens at most
    // two lines.
    const double averageWidth = metrics.header.averageWidth;
    if (width > 0 && averageWidth > 0) {
        const double expected = length * averageWidth / width * EXPECTED_LINES_FACTOR;
        lines.reserve(static_cast<size_t>(std::min(expected, 2.0 * length + 1)) + 1);
    }
    CWrappedLayout(text, length, metrics, lines, width, indent).Run();
}

void FormatSingleLine(const wchar_t* text, int length, const SFontMetrics& metrics,
                      std::vector<STextLine>& lines) {
    lines.clear();
    if (text == nullptr || length <= 0)
        return;
    CLineWalk walk(text, length, metrics, lines);
    walk.OpenLine(0, 0.0f);
    walk.nWordStart = 0;
    for (int position = 0; position <= length; ++position) {
        const wchar_t c = walk.At(position);
        if (!IsSeparator(c)) {
            walk.Advance(position);
            walk.KeepCode();
            continue;
        }
        if (position > walk.nWordStart)
            walk.CloseWord(position, walk.Line().wordCount >= 1);
        if (c == SPACE)
            ++walk.nPending;
        walk.ForgetCode();
        walk.nWordStart = position + 1;
    }
    walk.SetWidth(walk.fCommitted);
    if (!walk.Line().words.empty())
        walk.Line().words.front().spaces = 0;
}
