// The combo box in screen files and saved games: the container, the two
// spacings, the items (by class identifier in a file, as object references
// in a save) and, in a save, the selection. Whether the list is open is in
// neither.

#include <unordered_set>

#include "base/KavioBinding.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/UIComboBox.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"
#include "ui/window/WindowDepth.h"
#include "ui/window/WindowEnclosure.h"

int CUIComboBox::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    SerializeChunk(tree, "ItemLeftSpace", nItemLeftSpace);
    if (tree->StartContainerChunk("Items")) {
        if (tree->IsReading())
            ReadItems(tree);
        else
            WriteItems(tree);
        tree->FinishContainerChunk();
    }
    return 0;
}

void CUIComboBox::ReadItems(IDataTree* tree) {
    // Let go only after the list is new: an item whose last owner goes is
    // emptied and may call back into the box.
    const std::vector<COwnerPtr<IUIElement>> replaced = oItems.TakeAll();
    // As with the container's children, a class that cannot be made as a
    // window is left out.
    ReadElementTree(tree, tree->CountContainerElements("Items"), [this](IUIElement* item) {
        oItems.Add(item);
        return true;
    });
}

void CUIComboBox::WriteItems(IDataTree* tree) {
    int written = 0;
    for (const auto& item : ItemsNow()) {
        // An item that holds the box would write the box inside itself
        // without end; only a damaged save can list one.
        if (!IsHeldBy(item) && WriteElementTree(tree, written, item))
            ++written;
    }
}

int CUIComboBox::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeField(saver, CHUNK_ITEM_LEFT_SPACE, nItemLeftSpace);
    if (saver->StartChunk(CHUNK_ITEMS)) {
        if (saver->IsReading())
            ReadItems(saver);
        else
            WriteItems(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_SELECTED_ITEM, nSelectedItem);
    return 0;
}

void CUIComboBox::WriteItems(IStructureSaver* saver) {
    WriteElementReferences(saver, CHUNK_ITEM, oItems.All());
}

void CUIComboBox::ReadItems(IStructureSaver* saver) {
    const std::vector<COwnerPtr<IUIElement>> replaced = oItems.TakeAll();
    oCutItems.Clear();
    // The windows named so far, listed or not, so that a window named again
    // is passed over in one step and held once at most.
    std::unordered_set<const IUIElement*> named;
    ReadElementReferences(saver, CHUNK_ITEM, [&](IUIElement* item) {
        if (named.insert(item).second && IsNewItem(item))
            oItems.AddMarked(item, GetElement());
    });
    if (!oCutItems.IsEmpty())
        ReportSavedTreeCut();
}

bool CUIComboBox::IsNewItem(IUIElement* item) {
    // An item may be one of the box's children, but hangs below no other
    // window, and is never the box or a window that holds it.
    IUIElement* self = GetElement();
    if (HangsBelowAnother(item, self) || IsOrHangsAbove(item, self))
        return false;
    if (!FitsTreeDepth(self, item)) {
        oCutItems.Add(item, self);
        return false;
    }
    return true;
}

bool CUIComboBox::IsHeldBy(IUIElement* window) {
    IUIElement* self = GetElement();
    if (self == nullptr)
        return false;
    return Encloses(window, self);
}
