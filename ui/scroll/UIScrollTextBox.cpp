// The scroll text box's text: laying it out, scrolling it and drawing it.

#include "ui/scroll/UIScrollTextBox.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/shell/IText.h"
#include "gfx/IGFXText.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUISlider.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/window/SaturatedInt.h"

namespace {

// The visitor's flag for text laid out by the box itself.
constexpr int TEXT_BOX_FORMAT = 8;

}  // namespace

// With bSBVisible true, LayOutText leaves the scroll bar's visibility alone. The side margins come
// off the wrap width: a window 200 wide wraps at 192 before the bar is allowed for.
CUIScrollTextBox::CUIScrollTextBox() {
    nScrollBarWidth = 30;
    nLeftSpace = 4;
    nRightSpace = 4;
    bSBVisible = true;
}

// Keeps the offset as the negated position, so position 30 moves the text up by 30. Raising the
// range to at least 0 also gives std::clamp the ordered bounds it requires.
void CUIScrollTextBox::SetScrollRange(int range, int position) {
    const int maximum = std::max(range, 0);
    if (!pScrollBar) {
        nScrollOffset = -std::clamp(position, 0, maximum);
        return;
    }
    pScrollBar->SetMin(0);
    pScrollBar->SetMax(maximum);
    pScrollBar->SetStep(1);
    pScrollBar->SetPosition(position);
    // Read back from the bar, so the offset follows the position the bar holds, not the one asked
    // for.
    nScrollOffset = -pScrollBar->GetPosition();
}

int CUIScrollTextBox::VisibleLines(int lineHeight) const {
    // A layout without a font answers no height: one line then fits.
    if (lineHeight <= 0)
        return 1;
    // Worked out in double so that extreme coordinates cannot overflow an int. Margins taller than
    // the window give a result below one, which LayOutText raises to 1.
    const double height = static_cast<double>(oScreenRect.y2) - oScreenRect.y1 - nTopSpace - nBottomSpace;
    return SaturatedInt(height / lineHeight);
}

void CUIScrollTextBox::SetStateText(int state, const wchar_t* text) {
    ForStates(state, [&](CWindowState& each) {
        IGFXText* layout = each.text;
        IText* shown = layout != nullptr ? layout->GetText() : nullptr;
        if (shown == nullptr)
            return;
        // The layout's own text object is refilled and handed back to it, and only then measured,
        // because LayOutText counts the lines of the new text.
        shown->SetText(text);
        layout->SetText(shown);
        layout->SetColor(nTextColor);
        LayOutText(layout);
    });
}

// Wraps twice: at full width to decide whether the bar is needed, then with the bar's width taken
// off. The range comes from the second wrap: 10 lines of height 20 in a space of 100 leave 5
// hidden, a range of 100.
void CUIScrollTextBox::LayOutText(IGFXText* layout) {
    const double width = static_cast<double>(oScreenRect.x2) - oScreenRect.x1 - nLeftSpace - nRightSpace;
    layout->SetWidth(SaturatedInt(width));
    if (!bSBVisible && pScrollBar) {
        const bool fits = VisibleLines(layout->GetLineHeight()) > layout->GetLineCount();
        pScrollBar->ShowWindow(fits ? VISIBLE_HIDDEN : VISIBLE_SHOWN);
    }
    layout->SetWidth(SaturatedInt(width - ScrollBarWidth(pScrollBar)));
    const int lineHeight = layout->GetLineHeight();
    const int visible = std::max(VisibleLines(lineHeight), 1);
    // Subtracted in 64 bits and multiplied in double, so a very long text saturates the range
    // instead of overflowing it.
    const int64_t hidden = std::max<int64_t>(int64_t{layout->GetLineCount()} - visible, 0);
    SetScrollRange(SaturatedInt(static_cast<double>(hidden) * lineHeight), 0);
}

// A range of 0 with the bar at 0 counts as the bottom, so a text that still fits is followed once
// it outgrows the box.
bool CUIScrollTextBox::IsAtBottom() {
    auto* bar = dynamic_cast<CUIScrollBar*>(pScrollBar.Get());
    return bar != nullptr && bar->GetPosition() == bar->GetMax();
}

void CUIScrollTextBox::AppendText(const wchar_t* text) {
    // Asked before SetStateText, which changes the range and puts the position back to 0.
    const bool atBottom = IsAtBottom();
    std::wstring joined = GetStateText(nCurrentState);
    joined += text != nullptr ? text : L"";
    SetStateText(nCurrentState, joined.c_str());
    auto* bar = dynamic_cast<CUIScrollBar*>(pScrollBar.Get());
    if (!atBottom || bar == nullptr)
        return;
    bar->SetPosition(bar->GetMax());
    nScrollOffset = -bar->GetPosition();
}

// Goes through SetStateText, so the scroll position returns to the top.
void CUIScrollTextBox::Relayout() {
    // Copied first: the text object is about to be given it back.
    const std::wstring text = GetStateText(0);
    SetStateText(0, text.c_str());
}

void CUIScrollTextBox::Reposition(const CTRect<float>* parent) {
    // The base places the window first, because the layout measures oScreenRect.
    CScrollingWindow::Reposition(parent);
    Relayout();
}

int CUIScrollTextBox::ProcessMessage(SUIMessage* message) {
    if (message == nullptr || message->code != UI_NOTIFY_POSITION_CHANGED)
        return CMultipleWindow::ProcessMessage(message);
    // The position is read from the bar, not from the message, so a repeated report does no harm.
    if (pScrollBar)
        nScrollOffset = -pScrollBar->GetPosition();
    return 1;
}

void CUIScrollTextBox::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || nVisibleFlag == VISIBLE_HIDDEN)
        return;
    // The text is drawn after the children and so lies over them; without a text the background
    // and children are still drawn.
    DrawBackground(visitor);
    VisitChildren(visitor);
    CWindowState* state = FindState(nCurrentState);
    IGFXText* text = state != nullptr ? state->text.Get() : nullptr;
    if (text == nullptr)
        return;
    const CTRect<float> rect = GetContentRect();
    // The text carries its own colour.
    visitor->DrawText(text, &rect, nScrollOffset, 0, TEXT_BOX_FORMAT);
}
