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
    CScrollingWindow::SerializeTree(tree);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    if (tree->IsReading())
        pPanel = AsPanel(GetChild(PANEL_ID));
    return 0;
}

int CUIComplexScroll::Serialize(IStructureSaver* saver) {
    CScrollingWindow::Serialize(saver);
    if (!saver->IsReading()) {
        // No address goes into a saved game.
        int32_t zero = 0;
        saver->DataChunk(CHUNK_PANEL_WORD, &zero, sizeof(zero));
    }
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeChildChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    SerializeChildChunk(saver, CHUNK_PANEL, pPanel, AsPanel);
    return 0;
}
