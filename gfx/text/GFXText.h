#pragma once
// A formatted text (IGFXText): a text of the text manager laid out with a
// font's metrics, wrapped or in one line. Each layout is kept until the font,
// the text, the width or the indent switch changes, the text reports a
// change, or the object is read from a saved game.

#include <vector>

#include "base/RefCount.h"
#include "game/shell/IText.h"
#include "gfx/IGFXFont.h"
#include "gfx/IGFXText.h"
#include "gfx/text/GlyphQuads.h"
#include "gfx/text/TextLines.h"
#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_GFX_TEXT_SOURCE = 1;
constexpr ChunkID CHUNK_GFX_TEXT_WIDTH = 2;
constexpr ChunkID CHUNK_GFX_TEXT_COLOR = 3;
constexpr ChunkID CHUNK_GFX_TEXT_FONT = 4;
constexpr ChunkID CHUNK_GFX_TEXT_INDENT_ON = 5;
constexpr ChunkID CHUNK_GFX_TEXT_INDENT = 7;

// Flags of IGFX::DrawText; in the wrapped mode the first of the four
// alignments set decides, in the single-line mode only left and right count.
constexpr int TEXT_DRAW_LEFT = 1;
constexpr int TEXT_DRAW_RIGHT = 2;
constexpr int TEXT_DRAW_CENTERED = 4;
constexpr int TEXT_DRAW_JUSTIFIED = 8;
constexpr int TEXT_DRAW_SINGLE_LINE = 0x10000;

class CGFXText : public CTRefCount<IGFXText> {
public:
    CGFXText();

    // The source, the width, the colour, the font and the indent; a saved
    // object of another class reads as none.
    int Serialize(IStructureSaver* saver) override;

    void SetFont(IGFXFont* font) override;
    void SetText(IText* text) override;
    IText* GetText() override { return pText.Get(); }
    void SetWidth(int width) override;
    void SetColor(D3DCOLOR color) override { nColor = color; }
    void EnableIndent(bool on) override;
    void SetIndent(int indent) override { fIndent = static_cast<float>(indent); }
    void Invalidate() override;
    int GetLineCount() override;
    int GetLineHeight() override;
    // 0 without a text or a font.
    float GetTextWidth(int count) override;

    // Lays the text out in the mode asked for when that layout is not valid.
    // Without a text or a font there are no lines.
    void Format();
    void FormatSingleLine();
    const std::vector<STextLine>& GetLines() const { return vLines; }

    // Appends the quads of the lines inside the rectangle, the first line's
    // top at y, as the flags align them (TEXT_DRAW_*); a colour of 0 is the
    // text's own. Lines crossing the rectangle's top or bottom are cut to
    // it. False only in single-line mode without a left or right flag.
    bool BuildGeometry(int flags, const RECT& rect, float y, D3DCOLOR color, D3DCOLOR specular,
                       SGlyphLists& lists);

    IGFXFont* GetFont() const { return pFont.Get(); }
    D3DCOLOR GetColor() const { return nColor; }
    float GetIndent() const { return fIndent; }
    float GetWidth() const { return fWidth; }

protected:
    void ClearContents() override;

private:
    enum TEXT_ALIGN { TEXT_ALIGN_LEFT, TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTERED, TEXT_ALIGN_JUSTIFIED };

    bool BuildSingleLine(int flags, float y, SGlyphQuadEmitter& emitter);
    void EmitLine(const STextLine& line, TEXT_ALIGN align, float x, float y, bool clipped,
                  SGlyphQuadEmitter& emitter);
    // The quads of one word from `penX`, kerning restarting at the word;
    // returns the pen behind it.
    float EmitRun(const STextWord& word, float penX, float y, bool clipped, SGlyphQuadEmitter& emitter);

    // The layout the lines hold; at most one is valid at a time.
    enum LAYOUT_MODE { LAYOUT_NONE, LAYOUT_WRAPPED, LAYOUT_SINGLE_LINE };

    void Lay(LAYOUT_MODE mode);
    void UpdateIndent();
    // Forgets both layouts when the text reports a change.
    void CheckTextChange();
    // The text and its length, or null when there is nothing to lay out.
    const wchar_t* LayoutText(int* length);

    CRefPtr<IText> pText;
    CRefPtr<IGFXFont> pFont;
    float fWidth = 0.0f;
    D3DCOLOR nColor;
    bool bIndentOn = true;
    float fIndent = 0.0f;
    std::vector<STextLine> vLines;
    LAYOUT_MODE nValidLayout = LAYOUT_NONE;
};
