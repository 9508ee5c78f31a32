#pragma once
// Mesa unloads its driver (.../dri/*_dri.so) when the last display closes, and
// the graphics module's unloading takes SDL, EGL and the GL dispatch libraries
// with it. What they allocated for themselves then stays behind without a
// module to name it: a leak report from "<unknown module>" at exit. Pinned,
// they stay loaded until the process ends, as they would in a running game.

// Pins the GL driver and the libraries that reach it, as far as loaded. Call
// with a context made; more calls change nothing.
void PinGLDriver();
