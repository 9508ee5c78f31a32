/*
 * Handles the settings, layout and wheel input common to windows that scroll beside a bar. The bar
 * is an ordinary child of the container, and pScrollBar is a second reference to it, taken once
 * the children have been read from a screen file. Wheel turns only move the bar; the content
 * follows through the derived classes.
 */
#include "ui/scroll/ScrollingWindow.h"

#include <cmath>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SavedFields.h"

int CScrollingWindow::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ScrollBarWidth", nScrollBarWidth);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "RightSpace", nRightSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "BottomSpace", nBottomSpace);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    // Must follow the container's own reading, which creates the children searched here. A child
    // that is no scroll bar leaves the window without one.
    if (tree->IsReading())
        pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID));
    return 0;
}

// The bar reference is not stored here; the complex scroll writes its own under chunk 3.
int CScrollingWindow::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_SCROLL_BAR_WIDTH, nScrollBarWidth);
    SerializeField(saver, CHUNK_SCROLL_OFFSET, nScrollOffset);
    SerializeField(saver, CHUNK_LEFT_SPACE, nLeftSpace);
    SerializeField(saver, CHUNK_TOP_SPACE, nTopSpace);
    SerializeField(saver, CHUNK_BOTTOM_SPACE, nBottomSpace);
    SerializeField(saver, CHUNK_RIGHT_SPACE, nRightSpace);
    SerializeField(saver, CHUNK_SB_VISIBLE, bSBVisible);
    return 0;
}

CTRect<float> CScrollingWindow::GetContentRect() {
    return ContentRect(oScreenRect, {nLeftSpace, nTopSpace, nRightSpace, nBottomSpace}, pScrollBar);
}

void CScrollingWindow::Reposition(const CTRect<float>* parent) {
    // The bar goes first, so that the container's pass over its children already finds it fitted
    // to the window's height.
    PlaceScrollBar(pScrollBar, oWindowSize.y);
    CMultipleWindow::Reposition(parent);
}

bool CScrollingWindow::OnMouseWheel(const CVec2* point, int /*buttons*/, float delta) {
    if (point == nullptr || !IsInside(point))
        return false;
    const CRefPtr<IUIScrollBar> bar = pScrollBar;
    if (!bar)
        return false;
    // By whole points per turn, the same up as down.
    const double move = std::trunc(static_cast<double>(fMouseWheelMul) * delta);
    // With a multiplier of 2.5, one notch moves 2 points either way, where rounding down would
    // give 2 and -3. The sum is a double, so it cannot overflow before it is narrowed.
    bar->SetPosition(SaturatedInt(bar->GetPosition() + move));
    return true;
}
