#pragma once
// The message box's bridge: other modules see the box as a container, and
// the screen reaches its two operations through this type. They sit in the
// table directly after the container's slots, which is where the modules
// built with this one call them.

#include "ui/IUIContainer.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/UIMessageBox.h"

// Declares the two operations above the reference count, whose own
// operations would otherwise come between them and the container's.
class __attribute__((visibility("default"))) IUIMessageBoxOperations : public IUIContainer {
public:
    // 0 OK, 1 OK and Cancel, 2 Yes and No; labels the buttons.
    virtual void SetType(int type) = 0;
    // The result of the last press: 0 OK, 1 Cancel, 2 Yes, 3 No.
    virtual int GetResult() = 0;

protected:
    ~IUIMessageBoxOperations() = default;
};

class CUIMessageBoxBridge : public CTUIContainerBridge<IUIMessageBoxOperations, CUIMessageBox> {
public:
    void SetType(int type) override { CUIMessageBox::SetType(type); }
    int GetResult() override { return CUIMessageBox::GetResult(); }
};
