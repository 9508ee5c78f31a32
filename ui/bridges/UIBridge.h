#pragma once
// A window as other modules see it: one object made of an interface part
// (I, an IUIElement or a control's interface), the window part (W) and the
// reference count, which follows CTRefCount's rule. When the last owning
// reference goes while ordinary ones remain, the window part is built anew
// with its defaults and the object is marked invalid. Every slot of the
// interface runs the window operation in the same place; where the
// interface and the window share an operation, one function serves both.

#include "base/RefCount.h"
#include "ui/IUIElement.h"

template <class I, class W>
class CTUIBridge : public CTRefCount<I>, public W {
public:
    int Serialize(IStructureSaver* saver) override { return W::Serialize(saver); }
    int SerializeTree(IDataTree* tree) override { return W::SerializeTree(tree); }
    bool Update(const unsigned* time) override { return W::Update(time); }
    void Reposition(const CTRect<float>* parent) override { W::Reposition(parent); }
    void Draw(IGFX* gfx) override { W::Draw(gfx); }
    void Visit(IUIVisitor* visitor) override { W::Visit(visitor); }
    void SetTexture(IGFXTexture* texture) override { W::SetTexture(texture); }
    IGFXTexture* GetTexture() override { return W::GetTexture(); }
    void SetTextureCoords(const CTRect<float>* coords) override { W::SetTextureCoords(coords); }
    void SetPlacement(const CVec2* position, const CVec2* size) override { W::SetPlacement(position, size); }
    void SetElementID(int id) override { W::SetElementID(id); }
    void SetBoundRect(const CTRect<float>* rect) override { W::SetBoundRect(rect); }
    bool OnMouseOver(const CVec2* point) override { return W::OnMouseOver(point); }
    bool OnMouseMove(const CVec2* point, int buttons) override { return W::OnMouseMove(point, buttons); }
    bool OnButtonDown(const CVec2* point, int buttons) override { return W::OnButtonDown(point, buttons); }
    bool OnButtonUp(const CVec2* point, int buttons) override { return W::OnButtonUp(point, buttons); }
    bool OnRightButtonDown(const CVec2* point, int buttons) override {
        return W::OnRightButtonDown(point, buttons);
    }
    bool OnRightButtonUp(const CVec2* point, int buttons) override {
        return W::OnRightButtonUp(point, buttons);
    }
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override {
        return W::OnMouseWheel(point, buttons, delta);
    }
    bool IsInside(const CVec2* point) override { return W::IsInside(point); }
    bool OnKey(int character, int key, bool down, int flags) override {
        return W::OnKey(character, key, down, flags);
    }
    void SetParent(IUIContainer* parent) override { W::SetParent(parent); }
    IUIContainer* GetParent() override { return W::GetParent(); }
    void SetStateText(int state, const wchar_t* text) override { W::SetStateText(state, text); }
    const wchar_t* GetStateText(int state) override { return W::GetStateText(state); }
    void SetTextColor(DWORD colour) override { W::SetTextColor(colour); }
    IText* GetToolTip(const CVec2* point, CTRect<float>* rect) override { return W::GetToolTip(point, rect); }
    void SetStateToolTip(int state, const wchar_t* text) override { W::SetStateToolTip(state, text); }
    void SetFocus(bool focus) override { W::SetFocus(focus); }
    void SetActive(bool active) override { W::SetActive(active); }
    bool IsActive() override { return W::IsActive(); }
    bool IsModal() override { return W::IsModal(); }
    void SetState(int index, bool notify) override { W::SetState(index, notify); }
    int GetCurrentState() override { return W::GetCurrentState(); }
    bool IsVisible() override { return W::IsVisible(); }
    int GetVisibleFlag() override { return W::GetVisibleFlag(); }
    void ShowWindow(int flag) override { W::ShowWindow(flag); }
    int GetElementID() override { return W::GetElementID(); }
    int GetPlacement(CVec2* position, CVec2* size, CTRect<float>* screenRect) override {
        return W::GetPlacement(position, size, screenRect);
    }
    int GetPositionFlag() override { return W::GetPositionFlag(); }
    int ProcessMessage(SUIMessage* message) override { return W::ProcessMessage(message); }
    IUIElement* Pick(const CVec2* point, int depth) override { return W::Pick(point, depth); }
    IManipulator* GetManipulator() override { return W::GetManipulator(); }
    void GetTextSize(int state, int* width, int* height) override { W::GetTextSize(state, width, height); }
    // Only the classes that copy answer with a new element.
    IUIElement* Duplicate() override { return nullptr; }

protected:
    void ClearContents() override { static_cast<W&>(*this) = W(); }
};
