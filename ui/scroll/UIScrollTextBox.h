#pragma once
// A container that shows its current state's long text wrapped inside its
// margins and scrolls it by whole points through its scroll bar (the child
// of element identifier 1). Setting a text lays it out anew and shows its
// top; appending keeps a reader who was at the bottom at the new bottom.
// With "SBVisible" off the scroll bar shows only while the text does not
// fit. Without a scroll bar the text is laid out and drawn but not scrolled.

#include <cstdint>

#include "ui/scroll/ScrollingWindow.h"

class CUIScrollTextBox : public CScrollingWindow {
public:
    // Written after the shared chunks.
    static constexpr uint8_t CHUNK_SCROLL_BAR = 3;

    CUIScrollTextBox();
    CUIScrollTextBox& operator=(CUIScrollTextBox&&) = default;

    // The shared keys; reading then gives every state's text the window's
    // "RedLine".
    int SerializeTree(IDataTree* tree) override;
    // The shared chunks, then the scroll bar.
    int Serialize(IStructureSaver* saver) override;
    ~CUIScrollTextBox() override = default;
    // Places the scroll bar, the window and its children, then lays the
    // text out again.
    void Reposition(const CTRect<float>* parent) override;
    // Lays the state's text out in the text rectangle and shows its top.
    void SetStateText(int state, const wchar_t* text) override;
    // The window's look, its children, then the current state's text in the
    // text rectangle, moved by the offset.
    void Visit(IUIVisitor* visitor) override;
    // The scroll bar's reports move the text; the rest is the container's.
    int ProcessMessage(SUIMessage* message) override;

    // State 0's text laid out again.
    virtual void Relayout();
    void AppendText(const wchar_t* text);

protected:
    // The range 0 to `range` (0 when below) and the position, shown.
    void SetScrollRange(int range, int position);

private:
    // Steps 2 to 7 of a new text: the wrap width, the scroll bar's
    // visibility and the scroll range.
    void LayOutText(IGFXText* layout);
    // Whole lines of height `lineHeight` that the text rectangle shows.
    int VisibleLines(int lineHeight) const;
    bool IsAtBottom();
};
