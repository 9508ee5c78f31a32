#pragma once
// The editor's properties of one appearance of a window state: the place and
// size of its first rectangle in its texture, in texels, and the texture.

#include "ui/manipulators/TargetManipulator.h"

class CUIWindowSubState;

class CUIWindowSubStateManipulator : public CTTargetManipulator<CUIWindowSubState> {
public:
    static constexpr const char* TYPE_NAME = "WindowSubState";

    explicit CUIWindowSubStateManipulator(CUIWindowSubState* look);
};
