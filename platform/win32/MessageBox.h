#pragma once
// MessageBoxA: there is no one to answer a box here, so the box becomes one
// line on stderr, "<caption>: <text>", and the call answers at once with the
// box's default button, as a player pressing Enter would. Kept: the button
// sets, the default-button choice and the caption's default ("Error" for a
// null caption). The text is taken in the ANSI code page and written as
// UTF-8; line breaks and other control characters become blanks, so the box
// stays on one line and cannot steer a terminal. Dropped: the owner window,
// the icon (it only picks a picture) and modality.

#include "platform/win32/Types.h"

// Button sets (the low four bits of the type).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
// Icons.
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
// The default button, first unless one of these says otherwise.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Writes the line and returns the default button's answer; a default button
// beyond the set's last one answers the first button, as Windows does.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
