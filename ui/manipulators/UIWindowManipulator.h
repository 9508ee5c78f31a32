#pragma once
// The editor's properties of a window: its place and size, number,
// visibility, its states as an array of nested manipulators and the sound
// of highlighting it.

#include "ui/manipulators/TargetManipulator.h"

class CSimpleWindow;

class CUIWindowManipulator : public CTTargetManipulator<CSimpleWindow> {
public:
    static constexpr const char* TYPE_NAME = "UIWindow";

    explicit CUIWindowManipulator(CSimpleWindow* window);

private:
    // The property functions, which read the window's fields.
    struct SProperties;
};
