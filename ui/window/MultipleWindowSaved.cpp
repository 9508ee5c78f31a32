// A container in a saved game: the window's chunks inside chunk 0, the
// children as object references, the container's settings, the script's
// name in a second chunk 1 after the others, and what the script keeps.

#include <unordered_set>

#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/ElementLists.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/SavedFields.h"
#include "ui/window/WindowDepth.h"

int CMultipleWindow::Serialize(IStructureSaver* saver) {
    const bool reading = saver->IsReading();
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_CHILDREN)) {
        if (reading)
            ReadChildren(saver);
        else
            WriteChildren(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_ANIMATION, bAnimation);
    SerializeField(saver, CHUNK_ANIMATING, bAnimating);
    SerializeField(saver, CHUNK_SHOW_START, nShowStart);
    SerializeField(saver, CHUNK_HIDE_START, nHideStart);
    SerializeField(saver, CHUNK_ANIM_TIME, nAnimTime);
    SerializeField(saver, CHUNK_MIN_POS, oMinPos);
    SerializeField(saver, CHUNK_MAX_POS, oMaxPos);
    SerializeField(saver, CHUNK_BASE_POS, oBasePos);
    SerializeField(saver, CHUNK_PENDING_VISIBLE, nPendingVisible);
    SerializeField(saver, CHUNK_MODAL_FLAG, bModalFlag);
    SerializeField(saver, CHUNK_MOUSE_WHEEL_MUL, fMouseWheelMul);
    if (reading) {
        for (const auto& child : ChildrenNow())
            child->SetParent(GetContainer());
    }
    SerializeStringChunk(saver, CHUNK_SCRIPT, sScript);
    if (reading)
        ReadScriptValues(saver);
    else
        WriteScriptValues(saver);
    return 0;
}

void CMultipleWindow::WriteChildren(IStructureSaver* saver) {
    WriteElementReferences(saver, CHUNK_CHILD, vChildren);
}

void CMultipleWindow::ReadChildren(IStructureSaver* saver) {
    RemoveAllChildren();
    oCutChildren.Clear();
    // The windows named so far, taken or not, so that a window named again
    // is passed over in one step and held once at most.
    std::unordered_set<const IUIElement*> named;
    int leftOut = 0;
    ReadElementReferences(saver, CHUNK_CHILD, [&](IUIElement* child) {
        if (named.insert(child).second && IsNewChild(child) && !AppendReadChild(child))
            ++leftOut;
    });
    if (!oCutChildren.IsEmpty())
        ReportSavedTreeCut();
    if (leftOut > 0)
        ReportChildrenLeftOut(leftOut);
}

bool CMultipleWindow::IsNewChild(IUIElement* child) {
    // A saved game holds a tree: a window in one list once, under one
    // parent. A damaged one could share a window between lists, which
    // makes every walk down the tree grow with each level, or make a
    // window its own ancestor, which makes it endless; whichever window
    // of such a loop is read last leaves the loop's link out.
    IUIElement* self = GetElement();
    if (child->GetParent() != nullptr || HangsBelowAnother(child, self) || IsOrHangsAbove(child, self))
        return false;
    // Each link is checked as it is read, with what both sides hold by then,
    // so no tree read ends deeper than the limit, nor any cut part.
    if (!FitsTreeDepth(self, child)) {
        oCutChildren.Add(child, self);
        return false;
    }
    return true;
}
