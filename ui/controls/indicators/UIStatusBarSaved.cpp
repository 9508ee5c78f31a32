// The status bar in screen files and saved games. A screen file holds the
// container only; the buttons' origin is the place of one of its children.
// A saved game adds the mask and the origin.

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "ui/controls/indicators/UIStatusBar.h"
#include "ui/window/SavedFields.h"

int CUIStatusBar::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    if (!tree->IsReading())
        return 0;
    if (IUIElement* origin = GetChild(ORIGIN_CHILD_ID))
        origin->GetPlacement(&oButtonsOrigin, nullptr, nullptr);
    return 0;
}

int CUIStatusBar::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_BUTTONS_MASK, nButtonsMask);
    SerializeField(saver, CHUNK_BUTTONS_ORIGIN, oButtonsOrigin);
    // Which property children were shown is not saved: the bar reads as a
    // new one there.
    if (saver->IsReading())
        vShownProperty.fill(NO_VALUE);
    return 0;
}
