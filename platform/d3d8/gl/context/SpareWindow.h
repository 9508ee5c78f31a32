#pragma once
// The adapter probe's hidden window, kept for the next probe and until a
// device has a window of its own, while a Direct3D object lives. SDL takes
// the GL driver's display down with the last window it closes, and the next
// window starts the driver afresh: its worker threads and its shader cache
// all over again. No window outlives the last Direct3D object, so none is
// left for the process's exit to close.

#include <memory>

#include "platform/d3d8/gl/context/GLWindow.h"

// Held by each Direct3D object (and by its maker while it probes): while
// one lives a window may be kept; the last to go lets the kept one go.
class CSpareWindowUse {
public:
    CSpareWindowUse();
    ~CSpareWindowUse();
    CSpareWindowUse(const CSpareWindowUse&) = delete;
    CSpareWindowUse& operator=(const CSpareWindowUse&) = delete;
};

// Keeps `window` for the next taker, in place of any kept before, while a
// use lives; otherwise, or given null, lets it go.
void KeepSpareWindow(std::unique_ptr<CGLWindow> window);
// The kept window, still hidden, with its context current; null when none is
// kept or, given a size, when its drawable is not of that size: some drivers
// (SDL's offscreen one) keep a drawable at the size it was made with.
std::unique_ptr<CGLWindow> TakeSpareWindow();
std::unique_ptr<CGLWindow> TakeSpareWindow(int width, int height);
