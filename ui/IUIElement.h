#pragma once
// The interface of every window of the interface module, as its bridge hands
// it out: the screens module, the program and one window talking to another
// reach windows only through it. Each operation forwards to the window's own
// operation in the same place. Points and rectangles are in screen points;
// texts shown to the player are wide and zero-terminated.

#include <cstdint>

#include "base/Rect.h"
#include "base/RefCount.h"
#include "base/Vectors.h"
#include "platform/win32/Types.h"

class IDataTree;
class IGFX;
class IGFXTexture;
class IManipulator;
class IText;
class IUIContainer;
class IUIVisitor;

// The flag of a message code that passes it straight up the window tree.
constexpr int32_t UI_MESSAGE_PASS_UP = 0x40000000;
// Notifications to a window's parent; the parameter is the window's state
// (the new one for a change).
constexpr int32_t UI_NOTIFY_STATE_CHANGED = 0x20010000;
constexpr int32_t UI_NOTIFY_PUSHED = 0x20010002;
constexpr int32_t UI_NOTIFY_RIGHT_PRESSED = 0x20010024;

// A message between windows.
struct SUIMessage {
    int32_t code;
    // The element identifier of the sender.
    int32_t param1;
    int32_t param2;
};

// A container answers to both interfaces, and one module's element is cast to
// a container in another, so every module must agree on their types.
class __attribute__((visibility("default"))) IUIElement : public IRefCount {
public:
    // The window's form in screen files; 0.
    virtual int SerializeTree(IDataTree* tree) = 0;
    // The per-frame step at `time` milliseconds; true while a slide moves the window.
    virtual bool Update(const unsigned* time) = 0;
    // The screen rectangle anew inside the parent's.
    virtual void Reposition(const CTRect<float>* parent) = 0;
    // The direct drawing pass, for the windows that draw there.
    virtual void Draw(IGFX* gfx) = 0;
    // Hands what the window shows to the visitor.
    virtual void Visit(IUIVisitor* visitor) = 0;
    virtual void SetTexture(IGFXTexture* texture) = 0;
    virtual IGFXTexture* GetTexture() = 0;
    virtual void SetTextureCoords(const CTRect<float>* coords) = 0;
    // Either pointer may be null.
    virtual void SetPlacement(const CVec2* position, const CVec2* size) = 0;
    virtual void SetElementID(int id) = 0;
    // The clipping rectangle; switches clipping on.
    virtual void SetBoundRect(const CTRect<float>* rect) = 0;
    virtual bool OnMouseOver(const CVec2* point) = 0;
    virtual bool OnMouseMove(const CVec2* point, int buttons) = 0;
    virtual bool OnButtonDown(const CVec2* point, int buttons) = 0;
    virtual bool OnButtonUp(const CVec2* point, int buttons) = 0;
    virtual bool OnRightButtonDown(const CVec2* point, int buttons) = 0;
    virtual bool OnRightButtonUp(const CVec2* point, int buttons) = 0;
    virtual bool OnMouseWheel(const CVec2* point, int buttons, float delta) = 0;
    virtual bool IsInside(const CVec2* point) = 0;
    virtual bool OnKey(int character, int key, bool down, int flags) = 0;
    virtual void SetParent(IUIContainer* parent) = 0;
    virtual IUIContainer* GetParent() = 0;
    // State -1 sets every state's text.
    virtual void SetStateText(int state, const wchar_t* text) = 0;
    virtual const wchar_t* GetStateText(int state) = 0;
    virtual void SetTextColor(DWORD colour) = 0;
    // `rect`, when not null, receives the screen rectangle.
    virtual IText* GetToolTip(const CVec2* point, CTRect<float>* rect) = 0;
    virtual void SetStateToolTip(int state, const wchar_t* text) = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsModal() = 0;
    virtual void SetState(int index, bool notify) = 0;
    virtual int GetCurrentState() = 0;
    virtual bool IsVisible() = 0;
    virtual int GetVisibleFlag() = 0;
    virtual void ShowWindow(int flag) = 0;
    virtual int GetElementID() = 0;
    // Each pointer may be null; answers the position flags.
    virtual int GetPlacement(CVec2* position, CVec2* size, CTRect<float>* screenRect) = 0;
    virtual int GetPositionFlag() = 0;
    virtual int ProcessMessage(SUIMessage* message) = 0;
    // The window or descendant under the point, searched `depth` levels down.
    virtual IUIElement* Pick(const CVec2* point, int depth) = 0;
    virtual IManipulator* GetManipulator() = 0;
    virtual void GetTextSize(int state, int* width, int* height) = 0;
    // A new element of the same class holding a copy of this window; null
    // for the classes that do not copy.
    virtual IUIElement* Duplicate() = 0;

protected:
    ~IUIElement() = default;
};
