#pragma once
// A plain window used as a button: hover and pressed looks, sounds, a
// state advance on every click and messages to its parent.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_BUTTON = 0x10001103;

class __attribute__((visibility("default"))) IUIButton : public IUIElement {
protected:
    ~IUIButton() = default;
};
