// A scroll bar in a screen file and in a saved game. Either form may name
// children of other classes under the three identifiers: only a child of
// its expected class is taken.

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/window/SavedFields.h"

namespace {

// The child when the common factory knows it as that class; null otherwise.
template <class I>
I* ChildOfClass(IUIElement* child, int classID) {
    return child != nullptr && GetCommonClassID(child) == classID ? dynamic_cast<I*>(child) : nullptr;
}

}  // namespace

int CUIScrollBar::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "ButtonStep", nButtonStep);
    if (tree->IsReading())
        FindChildren();
    return 0;
}

void CUIScrollBar::FindChildren() {
    pBackButton = ChildOfClass<IUIButton>(GetChild(BACK_BUTTON_ID), CLASS_ID_UI_BUTTON);
    pForwardButton = ChildOfClass<IUIButton>(GetChild(FORWARD_BUTTON_ID), CLASS_ID_UI_BUTTON);
    pSlider = ChildOfClass<IUISlider>(GetChild(SLIDER_ID), CLASS_ID_UI_SLIDER);
}

int CUIScrollBar::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_BUTTON_STEP, nButtonStep);
    if (saver->IsReading()) {
        // Children the save does not name are not the old ones either.
        pBackButton = nullptr;
        pForwardButton = nullptr;
        pSlider = nullptr;
    }
    SerializeSharedReference(saver, CHUNK_BACK_BUTTON, pBackButton, {CLASS_ID_UI_BUTTON});
    SerializeSharedReference(saver, CHUNK_FORWARD_BUTTON, pForwardButton, {CLASS_ID_UI_BUTTON});
    SerializeSharedReference(saver, CHUNK_SLIDER, pSlider, {CLASS_ID_UI_SLIDER});
    return 0;
}
