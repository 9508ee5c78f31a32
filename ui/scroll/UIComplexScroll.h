#pragma once
// Windows of any kind stacked one below the other in a content panel (the
// dialog child of element identifier 5) that scrolls through the scroll bar
// (child 1). Each window added goes below the last with "VSubSpace" after
// it; the panel grows to hold them and is clipped to the content rectangle.
// Without the panel nothing is stacked; without the scroll bar nothing
// scrolls.

#include <cstdint>

#include "base/RefCount.h"
#include "ui/IUIScrollBar.h"
#include "ui/window/MultipleWindow.h"

class CUIComplexScroll : public CMultipleWindow {
public:
    // Chunks of the saved form. CHUNK_PANEL comes twice: first four bytes
    // that once held an address, written as zeros and never read, then,
    // after the scroll bar, the panel itself.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_SCROLL_BAR_WIDTH = 2;
    static constexpr uint8_t CHUNK_SCROLL_BAR = 3;
    static constexpr uint8_t CHUNK_SCROLL_OFFSET = 4;
    static constexpr uint8_t CHUNK_LEFT_SPACE = 5;
    static constexpr uint8_t CHUNK_TOP_SPACE = 6;
    static constexpr uint8_t CHUNK_BOTTOM_SPACE = 7;
    static constexpr uint8_t CHUNK_RIGHT_SPACE = 8;
    static constexpr uint8_t CHUNK_SB_VISIBLE = 9;
    static constexpr uint8_t CHUNK_PANEL_WORD = 10;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 11;
    static constexpr uint8_t CHUNK_PANEL = 4;

    static constexpr int SCROLL_BAR_ID = 1;
    static constexpr int PANEL_ID = 5;

    CUIComplexScroll() = default;
    CUIComplexScroll& operator=(CUIComplexScroll&&) = default;

    // The container's keys, the margins, the scroll bar's width,
    // "SBVisible" and "VSubSpace"; reading then finds the scroll bar and
    // the panel among the children.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIComplexScroll() override = default;
    // Places the scroll bar, then the window and its children.
    void Reposition(const CTRect<float>* parent) override;
    // The window's look and its children; shown also while parked.
    void Visit(IUIVisitor* visitor) override;
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;
    // The scroll bar's reports move the panel; the rest is the container's.
    int ProcessMessage(SUIMessage* message) override;

    // Answers the height the stack now takes.
    int AddItem(IUIElement* item, bool fitText);
    void ClearItems();

    // The window's rectangle less the margins and a showing scroll bar.
    CTRect<float> GetContentRect();

protected:
    CRefPtr<IUIScrollBar> pScrollBar;
    CRefPtr<IUIContainer> pPanel;
    int nContentHeight = 0;
    int nScrollBarWidth = 0;
    int nScrollOffset = 0;
    int nLeftSpace = 0;
    int nRightSpace = 0;
    int nTopSpace = 0;
    int nBottomSpace = 0;
    bool bSBVisible = false;
    int nVSubSpace = 0;

private:
    void FindChildren();
    // The range 0 to `hidden` from the top, the panel moved to it.
    void ResetScrollRange(int hidden);
    // The panel follows the slider; the window is placed again in its
    // parent so that the panel's items move.
    void ScrollPanel();
};
