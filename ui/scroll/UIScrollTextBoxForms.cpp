// The scroll text box in screen files and saved games: the margins, the
// scroll bar's width and "SBVisible", and in a saved game the text offset
// and the scroll bar itself.

#include "gfx/IGFXText.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/scroll/UIScrollTextBox.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

int CUIScrollTextBox::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ScrollBarWidth", nScrollBarWidth);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "RightSpace", nRightSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "BottomSpace", nBottomSpace);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    if (tree->IsReading()) {
        FindScrollBar();
        for (CWindowState& state : vStates) {
            if (state.text)
                state.text->EnableIndent(bRedLine);
        }
    }
    return 0;
}

void CUIScrollTextBox::FindScrollBar() { pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID)); }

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
    SerializeElementChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    return 0;
}
