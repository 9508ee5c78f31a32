#pragma once
// A container that only groups its children.

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_DIALOG = 0x10001107;

class __attribute__((visibility("default"))) IUIDialog : public IUIContainer {
protected:
    ~IUIDialog() = default;
};
