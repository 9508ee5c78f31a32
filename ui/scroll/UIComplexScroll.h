#pragma once
// Windows of any kind stacked one below the other in a content panel (the
// dialog child of element identifier 5) that scrolls through the scroll bar
// (child 1). Each window added goes below the last with "VSubSpace" after
// it; the panel grows to hold them and is clipped to the content rectangle.
// Without the panel nothing is stacked; without the scroll bar nothing
// scrolls.

#include <cstdint>

#include "ui/scroll/ScrollingWindow.h"

class CUIComplexScroll : public CScrollingWindow {
public:
    // Chunks after the shared ones. CHUNK_PANEL comes twice: the shared
    // scroll offset, then, after the scroll bar, the panel itself; between
    // them CHUNK_PANEL_WORD holds four bytes that once held an address,
    // written as zeros and never read.
    static constexpr uint8_t CHUNK_SCROLL_BAR = 3;
    static constexpr uint8_t CHUNK_PANEL_WORD = 10;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 11;
    static constexpr uint8_t CHUNK_PANEL = 4;

    static constexpr int PANEL_ID = 5;

    CUIComplexScroll() = default;
    CUIComplexScroll& operator=(CUIComplexScroll&&) = default;

    // The shared keys and "VSubSpace"; reading then finds the panel.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIComplexScroll() override = default;
    // The window's look and its children; shown also while parked.
    void Visit(IUIVisitor* visitor) override;
    // The scroll bar's reports move the panel; the rest is the container's.
    int ProcessMessage(SUIMessage* message) override;

    // Answers the height the stack now takes.
    int AddItem(IUIElement* item, bool fitText);
    void ClearItems();

protected:
    CRefPtr<IUIContainer> pPanel;
    int nContentHeight = 0;
    int nVSubSpace = 0;

private:
    // The range 0 to `hidden` from the top, the panel moved to it.
    void ResetScrollRange(int hidden);
    // The panel follows the slider; the window is placed again in its
    // parent so that the panel's items move.
    void ScrollPanel();
};
