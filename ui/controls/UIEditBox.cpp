// The edit box's text and view: the indices brought into the text, the
// part in view handed to the layout, what fits, the scroll to the cursor,
// and the focus, blink and message handling.

#include "ui/controls/UIEditBox.h"

#include <algorithm>
#include <climits>

#include "game/shell/IText.h"
#include "gfx/IGFXText.h"
#include "ui/IUIEditBox.h"
#include "ui/window/InputCodes.h"

namespace {

constexpr unsigned BLINK_PERIOD = 400;
// Characters brought back into view when the cursor leaves it to the left.
constexpr int REVEALED_ON_LEFT = 2;
// Room kept free at the box's right edge for the cursor.
constexpr float CURSOR_ROOM = 2.0f;

// The smallest value from `first` to `last` for which `fits` holds, given
// that it holds for every value after one for which it holds; last + 1 when
// it holds for none.
template <class CFits>
int FirstFitting(int first, int last, const CFits& fits) {
    int64_t low = first;
    int64_t high = last;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        if (fits(static_cast<int>(middle)))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return static_cast<int>(std::min<int64_t>(low, INT_MAX));
}

}  // namespace

void CUIEditBox::SetCursor(int position) { nCursor = position < 0 ? TextLength() : position; }

void CUIEditBox::GetSelection(int* begin, int* end) const {
    if (begin != nullptr)
        *begin = nSelBegin;
    if (end != nullptr)
        *end = nSelEnd;
}

int CUIEditBox::TextLength() const {
    return static_cast<int>(std::min<size_t>(sText.size(), static_cast<size_t>(INT_MAX)));
}

int CUIEditBox::Clamped(int64_t index) const {
    return static_cast<int>(std::clamp<int64_t>(index, 0, TextLength()));
}

void CUIEditBox::BringCursorIntoText() {
    const int at = CursorIndex();
    nFirstVisible = ViewStart();
    nCursor = at - nFirstVisible;
}

bool CUIEditBox::DeleteSelection() {
    if (!HasSelection())
        return false;
    const int length = TextLength();
    if (nSelEnd < 0 || nSelEnd > length)
        nSelEnd = length;
    if (nSelEnd < nSelBegin)
        nSelBegin = nSelEnd;
    const int begin = Clamped(nSelBegin);
    // The view as it was: measured against the shortened text it would
    // move, and the cursor would land elsewhere than where the selection
    // began.
    const int view = ViewStart();
    sText.erase(static_cast<size_t>(begin), static_cast<size_t>(nSelEnd - begin));
    nCursor = begin - view;
    ClearSelection();
    return true;
}

IGFXText* CUIEditBox::Layout() {
    CWindowState* state = FindState(nCurrentState);
    return state != nullptr ? state->text.Get() : nullptr;
}

float CUIEditBox::Width(int count) {
    IGFXText* layout = Layout();
    return layout != nullptr ? layout->GetTextWidth(count) : 0.0f;
}

float CUIEditBox::InnerWidth() const { return oScreenRect.x2 - oScreenRect.x1 - oTextPos.x - CURSOR_ROOM; }

void CUIEditBox::ShowView() {
    IGFXText* layout = Layout();
    IText* shown = layout != nullptr ? layout->GetText() : nullptr;
    if (shown == nullptr)
        return;
    shown->SetText(sText.c_str() + ViewStart());
    layout->SetText(shown);
}

bool CUIEditBox::Fits() {
    if (nMaxLength != NONE && TextLength() > nMaxLength)
        return false;
    if (bTextScroll)
        return true;
    ShowView();
    return Width(-1) <= InnerWidth();
}

void CUIEditBox::ScrollToCursor() {
    BringCursorIntoText();
    ShowView();
    if (nCursor < 1 && nFirstVisible > 0) {
        nFirstVisible = std::max(0, nFirstVisible + nCursor);
        nCursor = 0;
        for (int i = 0; i < REVEALED_ON_LEFT && nFirstVisible > 0; ++i) {
            --nFirstVisible;
            ++nCursor;
        }
        ShowView();
        return;
    }
    if (CursorFits())
        return;
    if (bTextScroll)
        ScrollRightToCursor();
    else
        TrimToCursor();
    // A text shortened to fit keeps the cursor at its end.
    BringCursorIntoText();
}

bool CUIEditBox::CursorFits() { return Width(CursorInView()) <= InnerWidth(); }

// The first view right of this one in which the cursor fits; the end of the
// text when none does. The width before the cursor only shrinks as the view
// moves right up to the cursor, and past it the whole rest of the text is
// measured, which shrinks too: each stretch is searched by halves.
void CUIEditBox::ScrollRightToCursor() {
    const int cursorAt = CursorIndex();
    const int end = TextLength();
    const auto fitsFrom = [&](int view) {
        nFirstVisible = view;
        nCursor = cursorAt - view;
        ShowView();
        return CursorFits();
    };
    int view = FirstFitting(nFirstVisible + 1, cursorAt, fitsFrom);
    if (view > cursorAt)
        view = std::min(FirstFitting(cursorAt + 1, end, fitsFrom), end);
    fitsFrom(view);
}

// The longest start of the text in which the cursor fits; none of it when
// nothing does. Fewer characters never measure wider.
void CUIEditBox::TrimToCursor() {
    const std::wstring whole = sText;
    const int length = TextLength();
    const auto fitsWithout = [&](int removed) {
        sText.assign(whole, 0, static_cast<size_t>(length - removed));
        ShowView();
        return CursorFits();
    };
    fitsWithout(std::min(FirstFitting(1, length, fitsWithout), length));
}

void CUIEditBox::SetStateText(int state, const wchar_t* text) {
    GiveStatesOwnTextsWhenDue();
    sText = text != nullptr ? text : L"";
    nFirstVisible = 0;
    nCursor = 0;
    ClearSelection();
    nSelAnchor = NONE;
    CSimpleWindow::SetStateText(state, text);
}

void CUIEditBox::SetFocus(bool focus) {
    CSimpleWindow::SetFocus(focus);
    bFocus = focus;
    if (focus) {
        Notify(UI_NOTIFY_FOCUS_GAINED, 0);
    } else {
        Notify(UI_NOTIFY_FOCUS_LOST, 0);
        ClearSelection();
    }
}

bool CUIEditBox::Update(const unsigned* time) {
    GiveStatesOwnTextsWhenDue();
    // Unsigned, so that the blink goes on when the timer wraps.
    if (time != nullptr && *time - nLastAnim > BLINK_PERIOD) {
        nLastAnim = *time;
        bShowCursor = !bShowCursor;
    }
    return true;
}

int CUIEditBox::ProcessMessage(SUIMessage* message) {
    if (message != nullptr && message->code == UI_COMMAND_KEYPAD_ENTER)
        return OnKey(0, KEY_ENTER, true, 0) ? 1 : 0;
    return CSimpleWindow::ProcessMessage(message);
}
