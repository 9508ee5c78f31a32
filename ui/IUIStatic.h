#pragma once
// A plain window for labels and pictures; unlike a button it draws no state
// rectangles unless its screen file asks for its background.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_STATIC = 0x10001105;

class __attribute__((visibility("default"))) IUIStatic : public IUIElement {
protected:
    ~IUIStatic() = default;
};
