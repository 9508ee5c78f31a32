#pragma once
// The interface of every window with children. A container owns its
// children (one owning reference each) and a child holds its parent by an
// ordinary reference, so dropping a tree's root releases the whole tree.

#include "ui/IUIElement.h"

class __attribute__((visibility("default"))) IUIContainer : public IUIElement {
public:
    // Puts the child at the front of the list: drawn last, hit first.
    virtual void AddChild(IUIElement* child) = 0;
    // Removes every entry of the child.
    virtual void RemoveChild(IUIElement* child) = 0;
    virtual void RemoveAllChildren() = 0;
    // The first direct child with that element identifier, else the first
    // found depth-first in child containers; null when none.
    virtual IUIElement* GetChild(int id) = 0;
    virtual void BringToFront(IUIElement* child) = 0;
    virtual void SendToBack(IUIElement* child) = 0;
    virtual void SetModal(bool modal) = 0;
    // Null is ignored.
    virtual void SetFocusedChild(IUIElement* child) = 0;

protected:
    ~IUIContainer() = default;
};
