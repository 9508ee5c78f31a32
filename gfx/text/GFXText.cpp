/*
 * Keeps a text, a font, a width and an indent together with the lines last laid out from them.
 * SetFont, SetText and a changed width drop those lines through Invalidate; Format and
 * FormatSingleLine meet in Lay, which builds them again when the mode asked for is not valid. Both
 * modes share vLines, so asking for one layout throws the other away.
 */
#include "gfx/text/GFXText.h"

#include <cwchar>

#include "base/GlobalVar.h"
#include "base/SavedReference.h"
#include "gfx/fonts/Glyphs.h"
#include "gfx/text/TextLayout.h"

namespace {

constexpr const char* COLOR_VARIABLE = "Scene.Colors.Summer.Text.Default.Color";
constexpr D3DCOLOR DEFAULT_COLOR = 0xffd8bd3e;

D3DCOLOR CreationColor() {
    return static_cast<D3DCOLOR>(GetGlobalVarInt(COLOR_VARIABLE, static_cast<int>(DEFAULT_COLOR)));
}

}  // namespace

CGFXText::CGFXText() : nColor(CreationColor()) {}

int CGFXText::Serialize(IStructureSaver* saver) {
    SerializeObjectRef(saver, CHUNK_GFX_TEXT_SOURCE, pText);
    saver->DataChunk(CHUNK_GFX_TEXT_WIDTH, &fWidth, sizeof(fWidth));
    saver->DataChunk(CHUNK_GFX_TEXT_COLOR, &nColor, sizeof(nColor));
    SerializeObjectRef(saver, CHUNK_GFX_TEXT_FONT, pFont);
    uint8_t indentOn = bIndentOn ? 1 : 0;
    saver->DataChunk(CHUNK_GFX_TEXT_INDENT_ON, &indentOn, sizeof(indentOn));
    saver->DataChunk(CHUNK_GFX_TEXT_INDENT, &fIndent, sizeof(fIndent));
    if (saver->IsReading()) {
        bIndentOn = indentOn != 0;
        Invalidate();
    }
    return 0;
}

void CGFXText::SetFont(IGFXFont* font) {
    pFont = font;
    UpdateIndent();
    Invalidate();
}

void CGFXText::SetText(IText* text) {
    pText = text;
    Invalidate();
}

void CGFXText::SetWidth(int width) {
    if (static_cast<float>(width) == fWidth)
        return;
    fWidth = static_cast<float>(width);
    Invalidate();
}

void CGFXText::EnableIndent(bool on) {
    if (on == bIndentOn)
        return;
    bIndentOn = on;
    UpdateIndent();
    Invalidate();
}

void CGFXText::Invalidate() {
    nValidLayout = LAYOUT_NONE;
    vLines.clear();
}

int CGFXText::GetLineCount() {
    Format();
    return static_cast<int>(vLines.size());
}

int CGFXText::GetLineHeight() { return pFont ? pFont->GetLineSpacing() : -1; }

float CGFXText::GetTextWidth(int count) {
    int length = 0;
    const wchar_t* text = LayoutText(&length);
    if (text == nullptr || length == 0)
        return 0.0f;
    // A count of -1, or of 9 for a text of 5 characters, measures all 5.
    if (count < 0 || count > length)
        count = length;
    return pFont->GetTextWidthW(text, count);
}

void CGFXText::Format() { Lay(LAYOUT_WRAPPED); }

void CGFXText::FormatSingleLine() { Lay(LAYOUT_SINGLE_LINE); }

void CGFXText::Lay(LAYOUT_MODE mode) {
    // A change the text reports must be seen before the modes are compared, or old lines would
    // pass as valid.
    CheckTextChange();
    if (nValidLayout == mode)
        return;
    vLines.clear();
    int length = 0;
    const wchar_t* text = LayoutText(&length);
    if (text == nullptr)
        return;
    const SFontMetrics& metrics = *pFont->GetMetrics();
    // The member FormatSingleLine hides the free function of that name, so that call needs the
    // leading colons.
    if (mode == LAYOUT_WRAPPED)
        FormatWrapped(text, length, metrics, fWidth, fIndent, vLines);
    else
        ::FormatSingleLine(text, length, metrics, vLines);
    nValidLayout = mode;
}

void CGFXText::ClearContents() {
    pText.Reset();
    pFont.Reset();
    fWidth = 0.0f;
    nColor = CreationColor();
    bIndentOn = true;
    fIndent = 0.0f;
    Invalidate();
}

// Fills in an indent only while it is 0: an average width of 7 gives 14, and a value from
// SetIndent outlasts a font change. Switching off clears it, so switching on again starts from the
// font.
void CGFXText::UpdateIndent() {
    if (!bIndentOn)
        fIndent = 0.0f;
    else if (pFont && fIndent == 0.0f)
        fIndent = 2.0f * static_cast<float>(pFont->GetMetrics()->header.averageWidth);
}

void CGFXText::CheckTextChange() {
    if (pText && pText->IsChanged()) {
        nValidLayout = LAYOUT_NONE;
        pText->ResetChanged();
    }
}

// Null unless both the text and the font are set, so callers may use pFont once they hold a text.
const wchar_t* CGFXText::LayoutText(int* length) {
    const wchar_t* text = pText && pFont ? pText->GetText() : nullptr;
    *length = text != nullptr ? static_cast<int>(std::wcslen(text)) : 0;
    return text;
}
