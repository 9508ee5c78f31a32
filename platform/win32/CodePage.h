#pragma once
// Code pages and the conversions between narrow and wide text, over iconv.
// The "ANSI code page" is a setting of this layer, UTF-8 (65001) unless a
// legacy data set asks for another (1251, 1252, ...); it is one for the whole
// process (ProcessSetting.h), so every module converts alike. Wide text is wchar_t
// (UTF-32 here, not UTF-16). Kept: CP_ACP, the counts in and out (-1 for a
// zero-terminated input, whose zero is converted and counted; a zero output
// size asks for the size needed), 0 on failure (a buffer too small, an
// unknown code page). Characters the code page cannot hold become '?', bytes
// that are not valid text become U+FFFD, as with no flags on Windows. CP_ACP
// always converts, as on Windows: an ANSI code page that iconv does not know
// (20866, 10000, 54936 ...) converts as UTF-8.
// Dropped: the flags, the caller's default character and its used-flag.

#include "platform/win32/Types.h"

using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// The ANSI code page of the process; UTF-8 until SetAnsiCodePage changes it.
// CP_ACP given to SetAnsiCodePage restores UTF-8.
UINT GetACP();
void SetAnsiCodePage(UINT codePage);
// Whether the converter knows the code page (CP_ACP: the ANSI code page).
bool IsCodePageSupported(UINT codePage);

int WideCharToMultiByte(UINT codePage, LPCWSTR wideText, int wideCount, LPSTR multiByteText,
                        int multiByteSize);
int MultiByteToWideChar(UINT codePage, LPCSTR multiByteText, int multiByteCount, LPWSTR wideText,
                        int wideSize);
