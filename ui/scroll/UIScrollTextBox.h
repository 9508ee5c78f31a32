#pragma once
// A container that shows its current state's long text wrapped inside its
// margins and scrolls it by whole points through its scroll bar (the child
// of element identifier 1). Setting a text lays it out anew and shows its
// top; appending keeps a reader who was at the bottom at the new bottom.
// With "SBVisible" off the scroll bar shows only while the text does not
// fit. Without a scroll bar the text is laid out and drawn but not scrolled.

#include <cstdint>

#include "base/RefCount.h"
#include "ui/IUIScrollBar.h"
#include "ui/window/MultipleWindow.h"

class CUIScrollTextBox : public CMultipleWindow {
public:
    // Chunks of the saved form; the scroll bar is written after the others.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_SCROLL_BAR_WIDTH = 2;
    static constexpr uint8_t CHUNK_SCROLL_BAR = 3;
    static constexpr uint8_t CHUNK_TEXT_OFFSET = 4;
    static constexpr uint8_t CHUNK_LEFT_SPACE = 5;
    static constexpr uint8_t CHUNK_TOP_SPACE = 6;
    static constexpr uint8_t CHUNK_BOTTOM_SPACE = 7;
    static constexpr uint8_t CHUNK_RIGHT_SPACE = 8;
    static constexpr uint8_t CHUNK_SB_VISIBLE = 9;
    // The scroll bar's element identifier among the children.
    static constexpr int SCROLL_BAR_ID = 1;

    CUIScrollTextBox() = default;
    CUIScrollTextBox& operator=(CUIScrollTextBox&&) = default;

    // The container's keys, then the margins, the scroll bar's width and
    // "SBVisible"; reading then takes the scroll bar from the children and
    // gives every state's text the window's "RedLine".
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIScrollTextBox() override = default;
    // Places the scroll bar, then the window and its children, then lays
    // the text out again.
    void Reposition(const CTRect<float>* parent) override;
    // Lays the state's text out in the text rectangle and shows its top.
    void SetStateText(int state, const wchar_t* text) override;
    // The window's look, its children, then the current state's text in the
    // text rectangle, moved by the text offset.
    void Visit(IUIVisitor* visitor) override;
    // Scrolls by "MouseWheelMul" per notch over the window.
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;
    // The scroll bar's reports move the text; the rest is the container's.
    int ProcessMessage(SUIMessage* message) override;

    // State 0's text laid out again.
    virtual void Relayout();
    void AppendText(const wchar_t* text);

    // The window's rectangle less the margins and, while the scroll bar
    // shows, less its width on the right.
    CTRect<float> GetTextRect();

protected:
    // The range 0 to `range` (0 when below) and the position, shown.
    void SetScrollRange(int range, int position);
    void FindScrollBar();

    CRefPtr<IUIScrollBar> pScrollBar;
    int nScrollBarWidth = 30;
    int nTextOffset = 0;
    int nLeftSpace = 4;
    int nRightSpace = 4;
    int nTopSpace = 0;
    int nBottomSpace = 0;
    bool bSBVisible = true;

private:
    // Steps 2 to 7 of a new text: the wrap width, the scroll bar's
    // visibility and the scroll range.
    void LayOutText(IGFXText* layout);
    // Whole lines of height `lineHeight` that the text rectangle shows.
    int VisibleLines(int lineHeight) const;
    bool IsAtBottom();
};
