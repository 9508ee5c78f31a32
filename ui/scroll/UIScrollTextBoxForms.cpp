// The scroll text box in screen files and saved games: the shared settings,
// and in a saved game the scroll bar itself.

#include "gfx/IGFXText.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/scroll/UIScrollTextBox.h"
#include "ui/window/ElementLists.h"

int CUIScrollTextBox::SerializeTree(IDataTree* tree) {
    CScrollingWindow::SerializeTree(tree);
    if (tree->IsReading()) {
        for (CWindowState& state : vStates) {
            if (state.text)
                state.text->EnableIndent(bRedLine);
        }
    }
    return 0;
}

int CUIScrollTextBox::Serialize(IStructureSaver* saver) {
    CScrollingWindow::Serialize(saver);
    SerializeChildChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    return 0;
}
