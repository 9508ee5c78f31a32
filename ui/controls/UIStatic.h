#pragma once
// A plain window for labels and pictures: its background is off unless its
// screen file turns it on.

#include "ui/window/SimpleWindow.h"

class CUIStatic : public CSimpleWindow {
public:
    CUIStatic() { bBackground = false; }
};
