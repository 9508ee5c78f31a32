#pragma once
// The editor's properties of a window state: its first three appearances as
// an array of nested manipulators, its two sounds and its text.

#include "ui/manipulators/TargetManipulator.h"

class CWindowState;

class CWindowStateManipulator : public CTTargetManipulator<CWindowState> {
public:
    static constexpr const char* TYPE_NAME = "WindowState";

    explicit CWindowStateManipulator(CWindowState* state);
};
