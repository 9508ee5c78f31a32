// A window in a screen file: integers and flags as attributes of its
// element, pairs and rectangles as child elements of numbers, strings as the
// text of child elements, its states as the items of "States".

#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/window/RectForms.h"
#include "ui/window/SimpleWindow.h"
#include "ui/window/WindowTreeRevision.h"

namespace {

constexpr DWORD DISABLED_TEXT_COLOR = 0xFFA0A0A0;

void SerializeStates(IDataTree* tree, CWindowStates& states) {
    // Without a "States" container the list stays as it was.
    if (!tree->StartContainerChunk("States"))
        return;
    if (tree->IsReading()) {
        // The list may end up empty here; SerializeTree then adds the one state a window needs.
        const int count = tree->CountContainerElements("States");
        states.clear();
        states.resize(count > 0 ? static_cast<size_t>(count) : 0);
    }
    for (size_t i = 0; i < states.size(); ++i) {
        if (tree->StartContainerElement(static_cast<int>(i)))
            states[i].SerializeTree(tree);
    }
    tree->FinishContainerChunk();
}

}  // namespace

int CSimpleWindow::SerializeTree(IDataTree* tree) {
    const bool reading = tree->IsReading();
    SerializePair(tree, "WindowPos", oWindowPos);
    SerializePair(tree, "WindowSize", oWindowSize);
    SerializeChunk(tree, "PositionFlag", nPositionFlag);
    SerializeChunk(tree, "ElementID", nElementID);
    if (reading)
        CWindowTreeRevision::Advance();
    SerializeChunk(tree, "VisibleFlag", nVisibleFlag);
    SerializeChunk(tree, "ActiveFlag", bActiveFlag);
    SerializeChunk(tree, "TextColor", nTextColor);
    SerializeStates(tree, vStates);
    SerializeChunk(tree, "ShadowColor", nShadowColor);
    SerializePair(tree, "ShadowShift", oShadowShift);
    SerializePair(tree, "ShiftText", oShiftText);
    if (reading) {
        // Needs both "TextColor" and the states, so it cannot move above either.
        DefaultTextColors();
        // SetState and OnButtonUp take an index modulo the number of states, which must therefore
        // not be zero; the fallback to state 0 below relies on it too.
        if (vStates.empty())
            vStates.emplace_back();
    }
    SerializeChunk(tree, "CurrentState", nCurrentState);
    if (reading && FindState(nCurrentState) == nullptr)
        nCurrentState = 0;
    SerializeChunk(tree, "Background", bBackground);
    SerializeChunk(tree, "TextAlign", nTextAlign);
    SerializeChunk(tree, "FontSize", nFontSize);
    SerializePair(tree, "TextPos", oTextPos);
    SerializeChunk(tree, "BoundFlag", bBoundFlag);
    SerializeRectAttributes(tree, "BoundRect", oBoundRect.x1, oBoundRect.y1, oBoundRect.x2, oBoundRect.y2);
    SerializeChunk(tree, "RedLine", bRedLine);
    SerializeChunk(tree, "SingleLine", bSingleLine);
    SerializeChunk(tree, "Blink", nBlink);
    SerializeChunk(tree, "ToolTip", sToolTip);
    // "Disabled" has no field of its own: writing derives it from the appearance, and reading
    // applies it through SetActive, which overrides the "ActiveFlag" read above. It starts false
    // on reading, so an absent attribute disables nothing.
    bool disabled = !reading && nAppearance == UI_APPEARANCE_DISABLED;
    SerializeChunk(tree, "Disabled", disabled);
    if (reading) {
        if (disabled)
            SetActive(false);
        ApplyFontAndTexts();
    }
    // Runs once oWindowSize is known and, when writing, only after the states have gone out.
    WholeWindowSubRects();
    SerializeChunk(tree, "HighSound", sHighSound);
    return 0;
}

// A colour of 0 counts as not given. With nTextColor 0xFF00FF00, an unset normal look becomes
// 0xFF00FF00, while an unset disabled look takes DISABLED_TEXT_COLOR instead.
void CSimpleWindow::DefaultTextColors() {
    for (CWindowState& state : vStates) {
        for (int i = UI_APPEARANCE_NORMAL; i < UI_APPEARANCE_DISABLED; ++i) {
            if (state.subStates[i].TextColor == 0)
                state.subStates[i].TextColor = nTextColor;
        }
        if (state.subStates[UI_APPEARANCE_DISABLED].TextColor == 0)
            state.subStates[UI_APPEARANCE_DISABLED].TextColor = DISABLED_TEXT_COLOR;
    }
}

void CSimpleWindow::WholeWindowSubRects() {
    for (CWindowState& state : vStates) {
        for (CUIWindowSubState& subState : state.subStates) {
            for (SUISubRect& rect : subState.subRects) {
                // Only the two x values mark a whole-window quad; its y values are overwritten
                // whatever they held. A window of 200 by 50 gives 0, 0, 200, 50, relative to the
                // window as DrawBackground expects. The mark is lost, so a later change of
                // oWindowSize does not resize the quad.
                if (rect.x1 == WHOLE_WINDOW && rect.x2 == WHOLE_WINDOW) {
                    rect.x1 = 0;
                    rect.y1 = 0;
                    rect.x2 = oWindowSize.x;
                    rect.y2 = oWindowSize.y;
                }
            }
        }
    }
}
