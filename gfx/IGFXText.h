#pragma once
// A formatted text: a wide text from the text manager (an IText), laid out in
// lines of a given width with a font's glyph metrics, word-wrapped at spaces,
// with a first-line indent per paragraph. IGFX::DrawText draws it. The layout
// is computed when first needed and kept until the font, the text, the width
// or the indent switch changes, or the text reports a change.

#include "base/RefCount.h"
#include "platform/d3d8/Types.h"

class IGFXFont;
class IText;

constexpr int CLASS_ID_GFX_TEXT = 0x1003000D;

class IGFXText : public IRefCount {
public:
    // Holds the font (null allowed) by one ordinary reference.
    virtual void SetFont(IGFXFont* font) = 0;
    // Holds the text (null allowed) by one ordinary reference.
    virtual void SetText(IText* text) = 0;
    // No reference is added.
    virtual IText* GetText() = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetColor(D3DCOLOR color) = 0;
    // On, with a font and no indent yet, makes the indent twice the font's
    // average character width; off makes it 0.
    virtual void EnableIndent(bool on) = 0;
    // Takes effect when drawing at once; line breaks follow at the next layout.
    virtual void SetIndent(int indent) = 0;
    virtual void Invalidate() = 0;
    // Lays the text out (wrapped) when needed; 0 without a text.
    virtual int GetLineCount() = 0;
    // -1 without a font.
    virtual int GetLineHeight() = 0;
    // The width of the first `count` characters; a negative count, or one
    // past the end, measures the whole text.
    virtual float GetTextWidth(int count) = 0;

protected:
    ~IGFXText() = default;
};
