// The objectives screen in screen files and saved games. A saved game keeps
// the children with the container and the objectives bar as a reference to
// the same window.

#include "base/KavioBinding.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/objectives/UIObjectiveScreen.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

namespace {

// Only a shortcut bar is taken as the objectives bar.
IUIShortcutBar* AsShortcutBar(IUIElement* window) {
    return GetCommonClassID(window) == CLASS_ID_UI_SHORTCUT_BAR ? static_cast<IUIShortcutBar*>(window)
                                                                : nullptr;
}

}  // namespace

int CUIObjectiveScreen::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ShowAllObjectives", bShowAllObjectives);
    if (tree->IsReading())
        pObjectivesBar = AsShortcutBar(GetChild(OBJECTIVES_BAR_ID));
    return 0;
}

int CUIObjectiveScreen::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_SHOW_ALL_OBJECTIVES, bShowAllObjectives);
    SerializeChildChunk(saver, CHUNK_OBJECTIVES_BAR, pObjectivesBar, AsShortcutBar);
    return 0;
}
