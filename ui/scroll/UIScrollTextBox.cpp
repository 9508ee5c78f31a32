#include "ui/scroll/UIScrollTextBox.h"

#include "gfx/IGFXText.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/SavedFields.h"

namespace {

// The visitor's flag for text laid out by the box itself.
constexpr int TEXT_BOX_FORMAT = 8;

}  // namespace

int CUIScrollTextBox::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ScrollBarWidth", nScrollBarWidth);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "RightSpace", nRightSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "BottomSpace", nBottomSpace);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    if (tree->IsReading())
        pScrollBar = GetChild(SCROLL_BAR_ID);
    return 0;
}

int CUIScrollTextBox::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_SCROLL_BAR_WIDTH, nScrollBarWidth);
    SerializeField(saver, CHUNK_TEXT_OFFSET, nTextOffset);
    SerializeField(saver, CHUNK_LEFT_SPACE, nLeftSpace);
    SerializeField(saver, CHUNK_TOP_SPACE, nTopSpace);
    SerializeField(saver, CHUNK_BOTTOM_SPACE, nBottomSpace);
    SerializeField(saver, CHUNK_RIGHT_SPACE, nRightSpace);
    SerializeField(saver, CHUNK_SB_VISIBLE, bSBVisible);
    if (saver->StartChunk(CHUNK_SCROLL_BAR)) {
        if (saver->IsReading())
            pScrollBar = AsUIElement(saver->LoadObject());
        else
            saver->StoreObject(pScrollBar);
        saver->FinishChunk();
    }
    return 0;
}

CTRect<float> CUIScrollTextBox::GetTextRect() {
    CTRect<float> rect = {
        oScreenRect.x1 + static_cast<float>(nLeftSpace), oScreenRect.y1 + static_cast<float>(nTopSpace),
        oScreenRect.x2 - static_cast<float>(nRightSpace), oScreenRect.y2 - static_cast<float>(nBottomSpace)};
    if (pScrollBar) {
        if (pScrollBar->IsVisible()) {
            CTRect<float> bar = {};
            pScrollBar->GetPlacement(nullptr, nullptr, &bar);
            rect.x2 -= bar.x2 - bar.x1;
        }
    } else if (bSBVisible) {
        rect.x2 -= static_cast<float>(nScrollBarWidth);
    }
    return rect;
}

void CUIScrollTextBox::SetScrollRange(int range, int position) {
    nScrollRange = range > 0 ? range : 0;
    nTextOffset = -(position < 0 ? 0 : position > nScrollRange ? nScrollRange : position);
}

void CUIScrollTextBox::PlaceScrollBar() {
    if (!pScrollBar)
        return;
    CVec2 barSize = {};
    pScrollBar->GetPlacement(nullptr, &barSize, nullptr);
    const CVec2 position = {0, 0};
    const CVec2 size = {barSize.x, oWindowSize.y};
    pScrollBar->SetPlacement(&position, &size);
}

void CUIScrollTextBox::Visit(IUIVisitor* visitor) {
    if (nVisibleFlag == VISIBLE_HIDDEN)
        return;
    DrawBackground(visitor);
    VisitChildren(visitor);
    CWindowState* state = FindState(nCurrentState);
    IGFXText* text = state != nullptr ? state->text.Get() : nullptr;
    if (text == nullptr)
        return;
    const CTRect<float> rect = GetTextRect();
    // The text carries its own colour.
    visitor->DrawText(text, &rect, nTextOffset, 0, TEXT_BOX_FORMAT);
}
