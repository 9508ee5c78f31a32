// The complex scroll in screen files and saved games. A saved game keeps
// the settings, the scroll offset and the two children as references, but
// not the stack's height: windows added after a load start at the top.

#include "base/KavioBinding.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/IUIDialog.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/scroll/UIComplexScroll.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

namespace {

// Only a dialog is taken as the panel.
IUIContainer* AsPanel(IUIElement* window) {
    return GetCommonClassID(window) == CLASS_ID_UI_DIALOG ? static_cast<IUIContainer*>(window) : nullptr;
}

}  // namespace

int CUIComplexScroll::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ScrollBarWidth", nScrollBarWidth);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "RightSpace", nRightSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "BottomSpace", nBottomSpace);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    if (tree->IsReading())
        FindChildren();
    return 0;
}

void CUIComplexScroll::FindChildren() {
    pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID));
    pPanel = AsPanel(GetChild(PANEL_ID));
}

int CUIComplexScroll::Serialize(IStructureSaver* saver) {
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
    if (!saver->IsReading()) {
        // No address goes into a saved game.
        int32_t zero = 0;
        saver->DataChunk(CHUNK_PANEL_WORD, &zero, sizeof(zero));
    }
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeElementChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    SerializeElementChunk(saver, CHUNK_PANEL, pPanel, AsPanel);
    return 0;
}
