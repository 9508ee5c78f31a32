// The texts of a window: every state's text object and tooltip, their font
// and colours, and the window copy that sets them up anew.

#include <iterator>
#include <string>

#include "base/KavioBinding.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFXText.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SimpleWindow.h"
#include "ui/window/WindowTreeRevision.h"

namespace {

constexpr const char* FONT_NAMES[] = {"fonts\\small", "fonts\\medium", "fonts\\large"};
constexpr const char* MEDIUM_FONT = "fonts\\medium";

// Null without a font manager; both callers pass the result straight on to SetFont.
IGFXFont* Font(const char* name) {
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    return fonts != nullptr ? fonts->GetFont(name) : nullptr;
}

// A new empty text string (the caller takes the first reference).
IText* EmptyText() { return CreateCommonObject<IText>(CLASS_ID_TEXT_STRING); }

// An empty key gives a new empty text, so that SetStateToolTip has an object to write into. A key
// without a text manager gives null.
IText* ToolTipOfKey(const std::string& key) {
    if (key.empty())
        return EmptyText();
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    return texts != nullptr ? texts->GetString(key.c_str()) : nullptr;
}

}  // namespace

// Runs last in CopyWindow and after the fields it uses in SerializeTree: font size, text colour,
// red line, tooltip and states must be final by then.
void CSimpleWindow::ApplyFontAndTexts() {
    // nFontSize comes from files unchecked, so it is tested before indexing the names; 0 to 2 are
    // valid.
    const bool known = nFontSize >= 0 && static_cast<size_t>(nFontSize) < std::size(FONT_NAMES);
    IGFXFont* font = Font(known ? FONT_NAMES[nFontSize] : "");
    for (CWindowState& state : vStates) {
        if (state.text) {
            state.text->SetColor(nTextColor);
            state.text->SetFont(font);
            state.text->EnableIndent(bRedLine);
        }
        // A state's own key wins over the window's. The window's key is stored in the state, so a
        // later change of sToolTip no longer reaches a state filled this way.
        if (state.ToolTip.empty())
            state.ToolTip = sToolTip;
        state.toolTipText = ToolTipOfKey(state.ToolTip);
    }
}

// Creates only what is missing, a text object or its string, but sets font and width on every
// state that has a text object. The font is the medium one whatever nFontSize says, so
// ApplyFontAndTexts must run afterwards for the chosen size to count.
void CSimpleWindow::PrepareTextObjects() {
    IGFXFont* font = Font(MEDIUM_FONT);
    for (CWindowState& state : vStates) {
        if (!state.text) {
            state.text = CreateCommonObject<IGFXText>(CLASS_ID_GFX_TEXT);
            if (!state.text)
                continue;
            state.text->EnableIndent(bRedLine);
        }
        // SetStateText writes through this string and skips a state that has none.
        if (state.text->GetText() == nullptr)
            state.text->SetText(EmptyText());
        state.text->SetFont(font);
        state.text->SetWidth(SaturatedInt(oWindowSize.x));
    }
}

void CSimpleWindow::SetStateText(int state, const wchar_t* text) {
    // The width comes from the screen rectangle, unlike in PrepareTextObjects, which uses
    // oWindowSize: edges at 100 and 340 give 240.
    const int width = SaturatedInt(static_cast<double>(oScreenRect.x2) - oScreenRect.x1);
    ForStates(state, [&](CWindowState& each) {
        IText* shown = each.text ? each.text->GetText() : nullptr;
        if (shown == nullptr)
            return;
        shown->SetText(text);
        // Setting the same string again hands its changed contents to the text object.
        each.text->SetText(shown);
        each.text->SetWidth(width);
    });
}

const wchar_t* CSimpleWindow::GetStateText(int state) {
    CWindowState* found = FindState(state);
    IText* text = found != nullptr && found->text ? found->text->GetText() : nullptr;
    return text != nullptr ? text->GetText() : L"";
}

// Leaves nTextColor alone, so the colour lasts only until ApplyFontAndTexts or SetActive(true)
// puts the window's own back.
void CSimpleWindow::SetTextColor(DWORD colour) {
    for (CWindowState& state : vStates) {
        if (state.text)
            state.text->SetColor(colour);
    }
}

// The returned text remains held by the state, with no reference added here. The rectangle is
// filled in only when there is a tooltip to show.
IText* CSimpleWindow::GetToolTip(const CVec2* /*point*/, CTRect<float>* rect) {
    CWindowState* current = FindState(nCurrentState);
    IText* toolTip = current != nullptr ? current->toolTipText.Get() : nullptr;
    if (!IsVisible() || toolTip == nullptr || toolTip->GetLength() == 0)
        return nullptr;
    if (rect != nullptr)
        *rect = oScreenRect;
    return toolTip;
}

// Changes the text object but not the state's key, so the next ApplyFontAndTexts sets the tooltip
// from the key again. A state without a tooltip object is passed over.
void CSimpleWindow::SetStateToolTip(int state, const wchar_t* text) {
    CWindowState* found = FindState(state);
    if (found != nullptr && found->toolTipText)
        found->toolTipText->SetText(text);
}

void CSimpleWindow::SetActive(bool enable) {
    bActiveFlag = enable;
    // The appearance is reset here because the mouse handlers leave it untouched while the window
    // is inactive; enabling also drops an earlier hover or push.
    nAppearance = enable ? UI_APPEARANCE_NORMAL : UI_APPEARANCE_DISABLED;
    if (enable)
        SetTextColor(nTextColor);
}

// The width is the window's, not a measurement of the text. The height is lines times line height,
// so three lines of 16 give 48. A state without text gives 0 for both, and either pointer may be
// null.
void CSimpleWindow::GetTextSize(int state, int* width, int* height) {
    CWindowState* found = FindState(state);
    IGFXText* text = found != nullptr ? found->text.Get() : nullptr;
    if (width != nullptr)
        *width = text != nullptr ? SaturatedInt(oWindowSize.x) : 0;
    if (height != nullptr)
        *height = text != nullptr ? text->GetLineCount() * text->GetLineHeight() : 0;
}

void CSimpleWindow::CopyWindow(CSimpleWindow* target) {
    if (target == nullptr || target == this)
        return;
    target->oScreenRect = oScreenRect;
    target->nPositionFlag = nPositionFlag;
    target->oWindowPos = oWindowPos;
    target->oWindowSize = oWindowSize;
    target->nElementID = nElementID;
    CWindowTreeRevision::Advance();
    target->pParent = pParent;
    target->bActiveFlag = bActiveFlag;
    target->nVisibleFlag = nVisibleFlag;
    // Resized first so that each source state has a counterpart at its index; surplus states of
    // the target are dropped.
    target->vStates.resize(vStates.size());
    for (size_t i = 0; i < vStates.size(); ++i)
        target->vStates[i].CopyFromOtherWindow(vStates[i]);
    target->nCurrentState = nCurrentState;
    target->nAppearance = nAppearance;
    target->bBackground = bBackground;
    target->sHighSound = sHighSound;
    target->nTextAlign = nTextAlign;
    target->nTextColor = nTextColor;
    target->oShiftText = oShiftText;
    target->nFontSize = nFontSize;
    target->oTextPos = oTextPos;
    target->bRedLine = bRedLine;
    target->bSingleLine = bSingleLine;
    target->nShadowColor = nShadowColor;
    target->oShadowShift = oShadowShift;
    target->sToolTip = sToolTip;
    target->oBoundRect = oBoundRect;
    target->bBoundFlag = bBoundFlag;
    target->nBlink = nBlink;
    target->nBlinkStart = nBlinkStart;
    target->nBlinkColor = nBlinkColor;
    target->bBlinking = bBlinking;
    target->nBlinkDuration = nBlinkDuration;
    target->nBlinkColorIndex = nBlinkColorIndex;
    // Has to stay last: it sets up the copied states from the target's font size, colours and
    // tooltip assigned above.
    target->ApplyFontAndTexts();
}
