// A container's input: the pointer goes to the child under it (or, while the
// container is modal, to its modal child), presses focus a child and bring
// it to the front, keys go to the focused child first. A nested container
// answers whether it has a parent to say that it consumed an event.

#include "ui/window/InputCodes.h"
#include "ui/window/MultipleWindow.h"

bool CMultipleWindow::OnMouseMove(const CVec2* point, int buttons) {
    if (bModalFlag) {
        const CRefPtr<IUIElement> target = ModalTarget();
        return target ? target->OnMouseMove(point, buttons) : HasParent();
    }
    if (buttons == 0) {
        if (!IsInside(point)) {
            if (!pHoverChild)
                return false;
            const CRefPtr<IUIElement> left = std::move(pHoverChild);
            left->OnMouseMove(point, 0);
            return true;
        }
        const CRefPtr<IUIElement> under = ChildUnderPoint(point);
        if (pHoverChild && pHoverChild != under)
            CRefPtr<IUIElement>(pHoverChild)->OnMouseMove(&OFF_SCREEN, 0);
        pHoverChild = under;
        return under ? under->OnMouseMove(point, 0) : HasParent();
    }
    if ((buttons & (LEFT_BUTTON | RIGHT_BUTTON)) == 0)
        return false;
    const CRefPtr<IUIElement> pressed = pPressedChild;
    if (IsInside(point))
        return (pressed && pressed->OnMouseMove(point, buttons)) || HasParent();
    if (!pressed)
        return false;
    pressed->OnMouseMove(point, buttons);
    return true;
}

bool CMultipleWindow::OnButtonDown(const CVec2* point, int buttons) {
    if (const CRefPtr<IUIElement> target = ModalTarget()) {
        // A first child standing in for a missing modal one takes the press
        // whatever it answers.
        const bool standIn = !target->IsModal();
        return target->OnButtonDown(point, buttons) || standIn;
    }
    return PressChild(point, pPressedChild, true, &IUIElement::OnButtonDown, buttons);
}

bool CMultipleWindow::OnButtonUp(const CVec2* point, int buttons) {
    if (const CRefPtr<IUIElement> target = ModalTarget())
        return target->OnButtonUp(point, buttons);
    return ReleasePressedChild(point, pPressedChild, &IUIElement::OnButtonUp, buttons);
}

bool CMultipleWindow::OnRightButtonDown(const CVec2* point, int buttons) {
    if (const CRefPtr<IUIElement> target = ModalTarget())
        return target->OnRightButtonDown(point, buttons);
    return PressChild(point, pAltPressedChild, false, &IUIElement::OnRightButtonDown, buttons);
}

bool CMultipleWindow::OnRightButtonUp(const CVec2* point, int buttons) {
    if (const CRefPtr<IUIElement> target = ModalTarget())
        return target->OnRightButtonUp(point, buttons);
    return ReleasePressedChild(point, pAltPressedChild, &IUIElement::OnRightButtonUp, buttons);
}

bool CMultipleWindow::OnMouseWheel(const CVec2* point, int buttons, float delta) {
    if (pHoverChild && CRefPtr<IUIElement>(pHoverChild)->OnMouseWheel(point, buttons, delta))
        return true;
    if (!bModalFlag)
        return false;
    const CRefPtr<IUIElement> target = ModalTarget();
    return target ? target->OnMouseWheel(point, buttons, delta) : HasParent();
}

bool CMultipleWindow::OnKey(int character, int key, bool down, int flags) {
    // The modal child was brought to the front when the container became modal.
    if (bModalFlag && !vChildren.empty())
        return CRefPtr<IUIElement>(vChildren.front())->OnKey(character, key, down, flags);
    if (!down)
        return false;
    const CRefPtr<IUIElement> focused = pFocusedChild;
    if (focused && focused->OnKey(character, key, down, flags))
        return true;
    // The focused child, which has declined the key, is not asked again: in
    // windows nested deep, asking twice at every level would double the
    // work with each level.
    for (const auto& child : ChildrenNow()) {
        if (child != focused && child->OnKey(character, key, down, flags))
            return true;
    }
    return false;
}

bool CMultipleWindow::PressChild(const CVec2* point, CRefPtr<IUIElement>& pressed, bool unfocusSame,
                                 bool (IUIElement::*press)(const CVec2*, int), int buttons) {
    pressed = nullptr;
    if (!IsInside(point)) {
        DropFocusedChild();
        return false;
    }
    const CRefPtr<IUIElement> child = ChildUnderPoint(point);
    if (!child) {
        DropFocusedChild();
        return HasParent();
    }
    // A disabled child takes the press without effect.
    if (!child->IsActive())
        return true;
    pressed = child;
    if (pFocusedChild && (unfocusSame || pFocusedChild != child))
        CRefPtr<IUIElement>(pFocusedChild)->SetFocus(false);
    pFocusedChild = child;
    child->SetFocus(true);
    BringToFront(child);
    return (child.Get()->*press)(point, buttons);
}

bool CMultipleWindow::ReleasePressedChild(const CVec2* point, CRefPtr<IUIElement>& pressed,
                                          bool (IUIElement::*release)(const CVec2*, int), int buttons) {
    if (!pressed)
        return false;
    const CRefPtr<IUIElement> child = std::move(pressed);
    (child.Get()->*release)(point, buttons);
    return true;
}

void CMultipleWindow::DropFocusedChild() {
    if (!pFocusedChild)
        return;
    const CRefPtr<IUIElement> focused = std::move(pFocusedChild);
    focused->SetFocus(false);
}
