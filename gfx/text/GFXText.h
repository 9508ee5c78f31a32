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
#include "gfx/text/TextLines.h"
#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_GFX_TEXT_SOURCE = 1;
constexpr ChunkID CHUNK_GFX_TEXT_WIDTH = 2;
constexpr ChunkID CHUNK_GFX_TEXT_COLOR = 3;
constexpr ChunkID CHUNK_GFX_TEXT_FONT = 4;
constexpr ChunkID CHUNK_GFX_TEXT_INDENT_ON = 5;
constexpr ChunkID CHUNK_GFX_TEXT_INDENT = 7;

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

    IGFXFont* GetFont() const { return pFont.Get(); }
    D3DCOLOR GetColor() const { return nColor; }
    float GetIndent() const { return fIndent; }
    float GetWidth() const { return fWidth; }

protected:
    void ClearContents() override;

private:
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
