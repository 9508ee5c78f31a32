#pragma once
// Wide text: std::wstring in memory. Two kinds of conversion meet here: to and
// from narrow text in the deliverable's code page (the ANSI code page, CP_ACP,
// until SetCodePage names another; an ANSI code page the converter lacks
// converts as UTF-8), and to and from UTF-16LE, the form wide
// text takes in every file and packet (two bytes a character, surrogate pairs
// beyond U+FFFF).

#include <cstddef>
#include <string>

#include "platform/win32/Types.h"

void SetCodePage(UINT codePage);

// Converts in the stored code page; characters it cannot hold become '?'.
// The result stops at the first zero character. The whole text is converted
// whatever its converted length.
void ToMBCS(std::string& out, const std::wstring& in);
// Converts in the stored code page; bytes that are no valid text become
// U+FFFD. The result stops at the first zero character.
void ToUnicode(std::wstring& out, const std::string& in);

// The UTF-16LE bytes of a text; a character that Unicode does not have
// becomes U+FFFD.
std::string ToUtf16Le(const std::wstring& text);
// The text of `byteCount` UTF-16LE bytes; a lone surrogate is kept as it is
// and an odd last byte is dropped.
std::wstring FromUtf16Le(const void* bytes, size_t byteCount);
