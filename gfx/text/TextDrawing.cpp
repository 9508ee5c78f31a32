// The quads of a formatted text: the lines that fall inside a rectangle,
// their words placed by the alignment asked for.
#include <cmath>

#include "gfx/text/GFXText.h"

bool CGFXText::BuildGeometry(int flags, const RECT& rect, float y, D3DCOLOR color, D3DCOLOR specular,
                             SGlyphLists& lists) {
    if (!pFont)
        return true;
    SGlyphQuadEmitter emitter = {lists, static_cast<float>(pFont->GetHeight()), color != 0 ? color : nColor,
                                 specular};
    emitter.clip = {static_cast<float>(rect.left), static_cast<float>(rect.top),
                    static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
    if ((flags & TEXT_DRAW_SINGLE_LINE) != 0)
        return BuildSingleLine(flags, y, emitter);

    Format();
    const int count = static_cast<int>(vLines.size());
    if (count == 0)
        return true;
    const float step = static_cast<float>(pFont->GetLineSpacing());
    // The rounded y only chooses lines and decides on clipping; the quads are placed from y
    // itself.
    const float y0 = std::nearbyint(y);
    const SGlyphRect& clip = emitter.clip;
    // The walk below keeps at least one line, so a text wholly above or below the rectangle must
    // leave here.
    if (y0 >= clip.bottom || static_cast<float>(count) * step + y0 <= clip.top)
        return true;
    auto top = [&](int line) { return y0 + static_cast<float>(line) * step; };
    int first = 0;
    // With a step of 20, y0 at -50 and a rectangle from 0 to 100, ten lines give first = 2 (from
    // -10 to 10) and last = 7 (from 90 to 110); those two are clipped and the lines between them
    // are emitted whole.
    while (first < count - 1 && top(first + 1) <= clip.top)
        ++first;
    int last = first;
    while (last < count - 1 && top(last + 1) < clip.bottom)
        ++last;

    size_t characters = 0;
    for (int i = first; i <= last; ++i)
        for (const STextWord& word : vLines[i].words)
            characters += static_cast<size_t>(word.end - word.first);
    lists.Reserve(characters);

    for (int i = first; i <= last; ++i) {
        const STextLine& line = vLines[i];
        const bool clipped = top(i) < clip.top || top(i + 1) > clip.bottom;
        const float lineY = y + static_cast<float>(i) * step;
        // Without an alignment flag each line is skipped, and the result is still true.
        TEXT_ALIGN align = TEXT_ALIGN_LEFT;
        if ((flags & TEXT_DRAW_LEFT) != 0)
            align = TEXT_ALIGN_LEFT;
        else if ((flags & TEXT_DRAW_RIGHT) != 0)
            align = TEXT_ALIGN_RIGHT;
        else if ((flags & TEXT_DRAW_CENTERED) != 0)
            align = TEXT_ALIGN_CENTERED;
        else if ((flags & TEXT_DRAW_JUSTIFIED) != 0)
            // A paragraph's last line is not stretched.
            align = (line.flags & TEXT_LINE_LAST) != 0 ? TEXT_ALIGN_LEFT : TEXT_ALIGN_JUSTIFIED;
        else
            continue;
        EmitLine(line, align, clip.left, lineY, clipped, emitter);
    }
    return true;
}

// An empty layout returns true before the flags are looked at. No visible range is worked out
// here, so the line is emitted clipped and the rectangle turns away what lies outside.
bool CGFXText::BuildSingleLine(int flags, float y, SGlyphQuadEmitter& emitter) {
    FormatSingleLine();
    if (vLines.empty())
        return true;
    if ((flags & TEXT_DRAW_LEFT) != 0)
        EmitLine(vLines.front(), TEXT_ALIGN_LEFT, emitter.clip.left, y, true, emitter);
    else if ((flags & TEXT_DRAW_RIGHT) != 0)
        EmitLine(vLines.front(), TEXT_ALIGN_RIGHT, emitter.clip.left, y, true, emitter);
    else
        return false;
    return true;
}

void CGFXText::EmitLine(const STextLine& line, TEXT_ALIGN align, float x, float y, bool clipped,
                        SGlyphQuadEmitter& emitter) {
    if (line.words.empty())
        return;
    const float space = pFont->GetMetrics()->header.spaceWidth;
    // PenStep adds the first glyph's A again, so the start offset is taken off: without indent or
    // kerning, at x = 100 with an A of 2 the pen starts at 98 and the glyph lands on 100.
    const float start = x - line.startOffset + ((line.flags & TEXT_LINE_PARAGRAPH) != 0 ? fIndent : 0.0f);
    const float gap = (emitter.clip.right - emitter.clip.left) - line.width;
    if (line.words.size() == 1) {
        const STextWord& word = line.words.front();
        const float spaces = static_cast<float>(word.spaces) * space;
        float pen = start + spaces;
        if (align == TEXT_ALIGN_RIGHT)
            pen = start + gap;
        else if (align == TEXT_ALIGN_CENTERED)
            pen = start + std::floor(gap * 0.5f) + spaces;
        EmitRun(word, pen, y, clipped, emitter);
        return;
    }
    // The line's width leaves out its spaces, so they come off the gap: with 200 to fill, a width
    // of 150 and two spaces of 5, the gap is 50 and a right-aligned pen starts 40 further in, a
    // centred one 20.
    const float counted = static_cast<float>(line.spaceCount) * space;
    float pen = start;
    if (align == TEXT_ALIGN_RIGHT)
        pen = start + gap - counted;
    else if (align == TEXT_ALIGN_CENTERED)
        pen = start + std::floor((gap - counted) * 0.5f);
    // Justified lines spread the gap over their spaces, each word on a
    // whole pixel; a line without counted spaces keeps its words together.
    const float stretch = line.spaceCount > 0 ? gap / static_cast<float>(line.spaceCount) : 0.0f;
    float exact = 0.0f;
    float placed = 0.0f;
    for (const STextWord& word : line.words) {
        float at = pen + static_cast<float>(word.spaces) * space;
        // A justified word takes its share of the gap instead of plain spaces. The pen already
        // holds the pixels placed before, so only the difference is added: a gap of 10 over four
        // single spaces gives 2, 3, 2 and 3, and no rounding is lost along the line.
        if (align == TEXT_ALIGN_JUSTIFIED) {
            exact += static_cast<float>(word.spaces) * stretch;
            const float step = std::trunc(exact) - placed;
            at = pen + step;
            placed += step;
        }
        pen = EmitRun(word, at, y, clipped, emitter);
    }
}

float CGFXText::EmitRun(const STextWord& word, float penX, float y, bool clipped,
                        SGlyphQuadEmitter& emitter) {
    const wchar_t* text = pText ? pText->GetText() : nullptr;
    if (text == nullptr)
        return penX;
    const SFontMetrics& metrics = *pFont->GetMetrics();
    // The layout also forgets the previous character at a separator; starting each word from 0
    // keeps the drawn kerning in step with the measured widths.
    uint16_t previous = 0;
    for (int i = word.first; i < word.end; ++i) {
        penX =
            PenStep(metrics, previous, WideCharCode(text[i]), penX, [&](const SFontGlyph& glyph, float at) {
                if (clipped)
                    emitter.EmitClippedQuad(glyph, at, y);
                else
                    emitter.EmitQuad(glyph, at, y);
            });
    }
    return penX;
}
