#pragma once
// What the scroll text box and the complex scroll share: a container whose
// content sits inside margins beside a scroll bar (the child of element
// identifier 1) and is drawn shifted up by the bar's position. Both store
// the same settings under the same keys and chunks; each adds its own.

#include <cstdint>

#include "base/RefCount.h"
#include "ui/IUIScrollBar.h"
#include "ui/window/MultipleWindow.h"

class CScrollingWindow : public CMultipleWindow {
public:
    // Chunks of the shared part of the saved form.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_SCROLL_BAR_WIDTH = 2;
    static constexpr uint8_t CHUNK_SCROLL_OFFSET = 4;
    static constexpr uint8_t CHUNK_LEFT_SPACE = 5;
    static constexpr uint8_t CHUNK_TOP_SPACE = 6;
    static constexpr uint8_t CHUNK_BOTTOM_SPACE = 7;
    static constexpr uint8_t CHUNK_RIGHT_SPACE = 8;
    static constexpr uint8_t CHUNK_SB_VISIBLE = 9;
    // The scroll bar's element identifier among the children.
    static constexpr int SCROLL_BAR_ID = 1;

    CScrollingWindow() = default;
    CScrollingWindow& operator=(CScrollingWindow&&) = default;

    // The container's keys, then "ScrollBarWidth", the four margins and
    // "SBVisible"; reading then takes the scroll bar from the children.
    int SerializeTree(IDataTree* tree) override;
    // Chunk 1 the container, then the settings and the offset.
    int Serialize(IStructureSaver* saver) override;
    ~CScrollingWindow() override = default;
    // Places the scroll bar, then the window and its children.
    void Reposition(const CTRect<float>* parent) override;
    // Scrolls by "MouseWheelMul" per notch over the window.
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;

    // The window's rectangle less the margins and, while the scroll bar
    // shows, less its width on the right.
    CTRect<float> GetContentRect();

protected:
    CRefPtr<IUIScrollBar> pScrollBar;
    // "ScrollBarWidth" is kept, but the layout takes the bar's own width.
    int nScrollBarWidth = 0;
    // -(the bar's position): how far up the content is drawn.
    int nScrollOffset = 0;
    int nLeftSpace = 0;
    int nRightSpace = 0;
    int nTopSpace = 0;
    int nBottomSpace = 0;
    bool bSBVisible = false;
};
