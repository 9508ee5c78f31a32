// A container's children: the list front first, the focus, and what the
// container does for them as a whole (placing, clipping, drawing, tooltips,
// picking, copying).

#include "ui/window/MultipleWindow.h"

#include <algorithm>

#include "base/StringFormat.h"
#include "ui/window/ContainerCast.h"
#include "ui/window/RefusalReport.h"
#include "ui/window/WindowTreeRevision.h"

// Marks the whole path: this container names the child, then its parent is told to name this
// container, and so on up through parents of this class. Null is ignored, so this call cannot
// clear the focus.
void CMultipleWindow::SetFocusedChild(IUIElement* child) {
    if (child == nullptr)
        return;
    pFocusedChild = child;
    if (IUIContainer* parent = GetParent())
        parent->SetFocusedChild(GetContainer());
}

void CMultipleWindow::AddChild(IUIElement* child) {
    if (child == nullptr)
        return;
    // Running walks read vChildren directly until told to keep it, so this must come before the
    // insertion.
    oChildWalks.KeepLists();
    // Index 0 is the front: the new child is picked first and drawn last, over the others.
    vChildren.insert(vChildren.begin(), COwnerPtr<IUIElement>(child));
    CWindowTreeRevision::Advance();
    child->SetParent(GetContainer());
}

// Appends at the back, which preserves a front-first order as children are read. The parent is not
// set here; InitScript links the children later. A refused child leaves the list and the revision
// as they were.
bool CMultipleWindow::AppendReadChild(IUIElement* child) {
    if (!HasRoomToRead(this, REF_ORDINARY, vChildren.size() + 1))
        return false;
    oChildWalks.KeepLists();
    vChildren.emplace_back(child);
    CWindowTreeRevision::Advance();
    return true;
}

void CMultipleWindow::ReportChildrenLeftOut(int leftOut) {
    ReportRefusal(
        FormatString("A window lists more children than it can hold - the last %d are left out", leftOut));
}

void CMultipleWindow::RemoveChild(IUIElement* child) {
    // Taken out of the list first: a child whose last owner goes is emptied
    // and may call back into this container while it is.
    oChildWalks.KeepLists();
    // Takes each occurrence of the child. The owners are let go when this vector ends, after the
    // list is whole again and the revision has advanced.
    std::vector<COwnerPtr<IUIElement>> removed;
    for (auto each = vChildren.begin(); each != vChildren.end();) {
        if (each->Get() == child) {
            removed.push_back(std::move(*each));
            each = vChildren.erase(each);
        } else {
            ++each;
        }
    }
    CWindowTreeRevision::Advance();
}

void CMultipleWindow::RemoveAllChildren() {
    oChildWalks.KeepLists();
    // The old children live until the function returns, so anything they call back meets an empty
    // list.
    std::vector<COwnerPtr<IUIElement>> removed = std::move(vChildren);
    vChildren.clear();
    CWindowTreeRevision::Advance();
}

IUIElement* CMultipleWindow::GetChild(int id) { return LookUpChild(id, nullptr); }

// Checks all direct children before going down, so a direct child wins over a deeper window with
// the same identifier. The flag is only ever cleared here, so the caller must start it as true; it
// then tells whether the windows read were all of our own classes. A match ends the search and
// leaves the rest unread.
IUIElement* CMultipleWindow::LookUpChild(int id, bool* ownWindowsOnly) {
    for (const auto& child : vChildren) {
        if (ownWindowsOnly != nullptr && dynamic_cast<CSimpleWindow*>(child.Get()) == nullptr)
            *ownWindowsOnly = false;
        if (child->GetElementID() == id)
            return child;
    }
    // Looking changes no list, so the children need no hold.
    for (const auto& child : vChildren) {
        IUIContainer* container = AsContainer(child);
        if (container == nullptr)
            continue;
        // Only a search that is told about the windows it reads goes down
        // our own containers directly, to hear of the windows below them.
        auto* own = ownWindowsOnly != nullptr ? dynamic_cast<CMultipleWindow*>(container) : nullptr;
        if (own == nullptr && ownWindowsOnly != nullptr)
            *ownWindowsOnly = false;
        if (IUIElement* found =
                own != nullptr ? own->LookUpChild(id, ownWindowsOnly) : container->GetChild(id))
            return found;
    }
    return nullptr;
}

void CMultipleWindow::BringToFront(IUIElement* child) {
    auto found = std::find(vChildren.begin(), vChildren.end(), child);
    if (found == vChildren.end())
        return;
    oChildWalks.KeepLists();
    // Moves one child and keeps the order of the others: A B C D with C brought forward becomes C
    // A B D.
    std::rotate(vChildren.begin(), found, found + 1);
    CWindowTreeRevision::Advance();
}

void CMultipleWindow::SendToBack(IUIElement* child) {
    auto found = std::find(vChildren.begin(), vChildren.end(), child);
    if (found == vChildren.end())
        return;
    oChildWalks.KeepLists();
    // The mirror of BringToFront: A B C D with B sent back becomes A C D B.
    std::rotate(found, found + 1, vChildren.end());
    CWindowTreeRevision::Advance();
}

bool CMultipleWindow::IsInList(IUIElement* child) const {
    return std::find(vChildren.begin(), vChildren.end(), child) != vChildren.end();
}

// Spares a caller with many windows to test one list scan for each, as IsInList would take. The
// pointers are not held, so the set is good only while the children live.
std::unordered_set<const IUIElement*> CMultipleWindow::ChildSet() const {
    std::unordered_set<const IUIElement*> children;
    for (const auto& child : vChildren)
        children.insert(child.Get());
    return children;
}

void CMultipleWindow::SetModal(bool modal) { bModalFlag = modal; }

IUIElement* CMultipleWindow::GetChildByIndex(int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < vChildren.size() ? vChildren[static_cast<size_t>(index)]
                                                                       : nullptr;
}

bool CMultipleWindow::IsInsideChildren(const CVec2* point) {
    return std::any_of(vChildren.begin(), vChildren.end(),
                       [point](const COwnerPtr<IUIElement>& child) { return child->IsInside(point); });
}

void CMultipleWindow::InitScript() {
    // Links the children first, since AppendReadChild leaves them without a parent.
    for (const auto& child : ChildrenNow())
        child->SetParent(GetContainer());
    // Walks a held copy because BringToFront reorders vChildren inside the loop.
    for (const auto& child : ChildrenNow()) {
        auto* container = dynamic_cast<IUIContainer*>(child.Get());
        if (container == nullptr || !container->IsModal())
            continue;
        // The modal flag moves from the first modal child container to this one, and the child
        // goes to the front. ModalTarget then finds it there, although the child no longer calls
        // itself modal.
        container->SetModal(false);
        bModalFlag = true;
        BringToFront(child);
        break;
    }
    // The script starts last, when the children are linked and the modal child is in place.
    if (LoadScript())
        CallScriptInit();
}

// Rebuilds the target from scratch: its children go first, then the settings are copied, then the
// duplicates are added. Copying onto itself is refused, as emptying the target would empty the
// source.
void CMultipleWindow::CopyWindow(CMultipleWindow* target) {
    if (target == nullptr || target == this)
        return;
    CSimpleWindow::CopyWindow(target);
    target->RemoveAllChildren();
    // These four name windows of the target's old list, which has just been emptied.
    target->pHoverChild = nullptr;
    target->pPressedChild = nullptr;
    target->pAltPressedChild = nullptr;
    target->pFocusedChild = nullptr;
    target->fMouseWheelMul = fMouseWheelMul;
    target->sScript = sScript;
    target->bAnimation = bAnimation;
    target->bAnimating = bAnimating;
    target->nShowStart = nShowStart;
    target->nHideStart = nHideStart;
    target->nAnimTime = nAnimTime;
    target->oMinPos = oMinPos;
    target->oMaxPos = oMaxPos;
    target->oBasePos = oBasePos;
    target->nPendingVisible = nPendingVisible;
    target->bModalFlag = bModalFlag;
    for (const auto& child : ChildrenNow()) {
        if (IUIElement* copy = child->Duplicate()) {
            target->oChildWalks.KeepLists();
            // Appended in walking order, so the copy stays front first; AddChild would reverse it.
            // A child that gives no duplicate is left out.
            target->vChildren.emplace_back(copy);
            // A copy comes linked to this container; linked to the target at
            // once, a container with many children is never held by each
            // child twice.
            copy->SetParent(target->GetContainer());
        }
    }
    CWindowTreeRevision::Advance();
    target->ApplyFontAndTexts();
    // Comes after the children are in, since it links them and looks among them for a modal one.
    target->InitScript();
}

void CMultipleWindow::SetBoundRect(const CTRect<float>* rect) {
    CSimpleWindow::SetBoundRect(rect);
    for (const auto& child : ChildrenNow())
        child->SetBoundRect(rect);
}

void CMultipleWindow::SetFocus(bool focus) {
    CSimpleWindow::SetFocus(focus);
    // Only losing the focus is passed down. The temporary reference keeps the child alive should
    // the call change pFocusedChild.
    if (!focus && pFocusedChild)
        CRefPtr<IUIElement>(pFocusedChild)->SetFocus(false);
}

bool CMultipleWindow::IsModal() { return bModalFlag; }

void CMultipleWindow::Visit(IUIVisitor* visitor) {
    if (!IsVisible())
        return;
    CSimpleWindow::Visit(visitor);
    VisitChildren(visitor);
}

// Goes from back to front, so the front child ends up on top. With three children the indices run
// 2, 1, 0; an empty list draws nothing.
void CMultipleWindow::VisitChildren(IUIVisitor* visitor) {
    // Drawing changes no child list (a window changes only its own, and not
    // while it draws), so the children are not held: holding them would
    // touch every window of a screen twice more each frame. The list is read
    // again at every step all the same.
    for (size_t i = vChildren.size(); i-- > 0;) {
        if (i < vChildren.size())
            vChildren[i]->Visit(visitor);
    }
}

IText* CMultipleWindow::GetToolTip(const CVec2* point, CTRect<float>* rect) {
    if (!IsVisible())
        return nullptr;
    // The front visible child under the point answers alone: if it has no tooltip, this window's
    // own is not used instead.
    if (IUIElement* child = ChildUnderPoint(point))
        return child->GetToolTip(point, rect);
    return CSimpleWindow::GetToolTip(point, rect);
}

bool CMultipleWindow::OnMouseOver(const CVec2* point) {
    return pHoverChild ? CRefPtr<IUIElement>(pHoverChild)->OnMouseOver(point)
                       : CSimpleWindow::OnMouseOver(point);
}

// The root skips the visibility and bounds tests and is not picked itself. Elsewhere depth limits
// the descent: Pick with depth 1 on a container asks its children with 0, and a child container at
// 0 answers for itself without asking its own children.
IUIElement* CMultipleWindow::Pick(const CVec2* point, int depth) {
    const bool root = GetParent() == nullptr;
    if (!root && !(IsVisible() && IsInside(point)))
        return nullptr;
    if (root || depth > 0) {
        for (const auto& child : ChildrenNow()) {
            if (IUIElement* picked = child->Pick(point, depth - 1))
                return picked;
        }
    }
    return root ? nullptr : GetElement();
}

IUIContainer* CMultipleWindow::GetContainer() { return dynamic_cast<IUIContainer*>(this); }

// A snapshot that holds each child: one removed during the walk is still visited, and one added
// meanwhile is not.
std::vector<CRefPtr<IUIElement>> CMultipleWindow::ChildrenNow() const {
    return {vChildren.begin(), vChildren.end()};
}

// Front first, so of two overlapping children the upper one is found; hidden children are passed
// over.
IUIElement* CMultipleWindow::ChildUnderPoint(const CVec2* point) {
    for (const auto& child : vChildren) {
        if (child->IsVisible() && child->IsInside(point))
            return child;
    }
    return nullptr;
}

IUIElement* CMultipleWindow::ModalChild() {
    for (const auto& child : vChildren) {
        if (child->IsModal())
            return child;
    }
    return nullptr;
}

// A child that calls itself modal comes before the front one. The front child stands in when
// InitScript has moved the flag up here, and the empty test keeps front() valid.
IUIElement* CMultipleWindow::ModalTarget() {
    if (!bModalFlag || vChildren.empty())
        return nullptr;
    IUIElement* modal = ModalChild();
    return modal != nullptr ? modal : vChildren.front().Get();
}

bool CMultipleWindow::HasParent() { return GetParent() != nullptr; }
