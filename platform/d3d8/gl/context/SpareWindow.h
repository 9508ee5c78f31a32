#pragma once
// The adapter probe's hidden window, kept for the next probe and until a
// device has a window of its own. SDL takes the GL driver's display down
// with the last window it closes, and the next window starts the driver
// afresh: its worker threads and its shader cache all over again.

#include <memory>

#include "platform/d3d8/gl/context/GLWindow.h"

// Keeps `window` for the next taker, in place of any kept before (null lets
// the kept one go).
void KeepSpareWindow(std::unique_ptr<CGLWindow> window);
// The kept window, still hidden, with its context current; null when none is
// kept or, given a size, when its drawable is not of that size: some drivers
// (SDL's offscreen one) keep a drawable at the size it was made with.
std::unique_ptr<CGLWindow> TakeSpareWindow();
std::unique_ptr<CGLWindow> TakeSpareWindow(int width, int height);
