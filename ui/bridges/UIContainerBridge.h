#pragma once
// The bridge of a window with children: the element's slots as every bridge
// has them, then the container's, each running the container operation of
// the same place.

#include "ui/IUIContainer.h"
#include "ui/bridges/UIBridge.h"

template <class I, class W>
class CTUIContainerBridge : public CTUIBridge<I, W> {
public:
    void AddChild(IUIElement* child) override { W::AddChild(child); }
    void RemoveChild(IUIElement* child) override { W::RemoveChild(child); }
    void RemoveAllChildren() override { W::RemoveAllChildren(); }
    IUIElement* GetChild(int id) override { return W::GetChild(id); }
    void BringToFront(IUIElement* child) override { W::BringToFront(child); }
    void SendToBack(IUIElement* child) override { W::SendToBack(child); }
    void SetModal(bool modal) override { W::SetModal(modal); }
    void SetFocusedChild(IUIElement* child) override { W::SetFocusedChild(child); }
};
