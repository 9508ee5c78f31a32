#pragma once
// A bar that runs from a start length to an end length while a span of game
// time passes, so a paused game holds it still. A screen starts one by
// sending UI_TIME_COUNTER_START {the counter's element identifier, the
// duration in ms} to it; it adds no operations of its own.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_TIME_COUNTER = 0x10001112;

// Starts, or restarts from its start length, the counter whose element
// identifier the message names; a counter whose identifier is -1 is reset
// instead. Either way the counter becomes inactive and draws its bar in its
// disabled colour.
constexpr int32_t UI_TIME_COUNTER_START = 0x10040;

class __attribute__((visibility("default"))) IUITimeCounter : public IUIElement {
protected:
    ~IUITimeCounter() = default;
};
