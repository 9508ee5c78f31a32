#pragma once
// Text in the system's ANSI code page, whatever code page the game's own
// texts are in: the online service's nicks and lines, and the player name of
// the options. Both stop at the first zero character, and an empty text is
// what a failed conversion gives.

#include <string>

std::string ToAnsiText(const std::wstring& text);
std::wstring FromAnsiText(const std::string& text);
