#pragma once
// A formatted text's layout: lines of words, each word a range of the text
// with the spaces before it, as the drawing of formatted text walks them.

#include <vector>

// The line begins a paragraph: it is the text's first or follows a break.
constexpr int TEXT_LINE_PARAGRAPH = 1;
// The line ends at a line break or at the end of the text.
constexpr int TEXT_LINE_LAST = 2;

struct STextWord {
    // Positions in the text: the first character and the one behind the last.
    int first;
    int end;
    int spaces;
};

struct STextLine {
    // From the start offset to the pen behind the last word; the spaces
    // between words are drawn, but not measured here.
    float width = 0.0f;
    // The A value of the line's first character.
    float startOffset = 0.0f;
    std::vector<STextWord> words;
    int wordCount = 0;
    // The spaces that layout and alignment count for the line.
    int spaceCount = 0;
    int flags = 0;
};
