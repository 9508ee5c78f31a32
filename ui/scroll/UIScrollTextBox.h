#pragma once
// A container that shows its current state's text inside inner margins,
// beside a vertical scroll bar (its child of element identifier 1). This
// form keeps the scroll range and position itself; a scroll-bar child read
// from a screen file is kept and measured, not yet driven.

#include <cstdint>

#include "ui/window/MultipleWindow.h"

class CUIScrollTextBox : public CMultipleWindow {
public:
    // Chunks of the saved form.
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
    // "SBVisible"; reading then takes the scroll bar from the children.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIScrollTextBox() override = default;
    // The window's look, its children, then the current state's text in the
    // text rectangle, moved by the text offset.
    void Visit(IUIVisitor* visitor) override;

    // The window's rectangle less the margins and, while the scroll bar
    // shows, less its width on the right.
    CTRect<float> GetTextRect();
    // The range is 0 to `range`; the content is drawn shifted up by the
    // position.
    void SetScrollRange(int range, int position);

protected:
    // Gives the scroll bar its place: the window's left edge of its own
    // width and the window's height.
    void PlaceScrollBar();

    CRefPtr<IUIElement> pScrollBar;
    int nScrollBarWidth = 30;
    int nTextOffset = 0;
    int nLeftSpace = 4;
    int nRightSpace = 4;
    int nTopSpace = 0;
    int nBottomSpace = 0;
    bool bSBVisible = true;
    int nScrollRange = 0;
};
