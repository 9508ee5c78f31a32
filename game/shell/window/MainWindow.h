#pragma once
// The program's one top-level window, a borderless popup the graphics engine
// draws into, and the splash dialog shown while the data loads. The window
// procedure turns activation into the game's pause and gamma, the close box
// into a quit request, and mouse buttons and the wheel into input events of
// the input module; it swallows the system commands that would move, size
// or menu the window or let the screen sleep. The main loop pumps the
// window's messages once per pass, never blocking.

#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

// Registers the window class and creates the hidden window, unless another
// window of this class and title exists: that one is brought forward
// (restored when minimised) and false is returned, for the caller to end.
bool CreateMainWindow(HINSTANCE instance, const char* title, const char* className, int width, int height);
void ShowMainWindow(bool show);
// Stores the flag, then restores (active) or minimises (inactive) the window.
void SetAppActive(bool active);
// Dispatches every queued message and returns once the queue is empty; a
// WM_QUIT sets the quit request. An end signal noted since the last pump
// (platform/win32/EndSignals.h) closes the window first.
void PumpMessages();
bool IsAppActive();
bool IsQuitRequested();
void ClearQuitRequest();
// Null before CreateMainWindow.
HWND GetMainWindow();
// Shows the splash dialog (made on the first show) or destroys it.
void ShowSplashScreen(HINSTANCE instance, bool show);
// The splash dialog, or null when none is shown.
HWND GetSplashScreen();
// A mouse message's position as the input module takes it: x in bits 0-14,
// y in bits 15-29, bit 30 set.
int PackMousePosition(LPARAM lParam);

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
