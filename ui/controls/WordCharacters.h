#pragma once
// The classes of characters that Ctrl word jumps in text lines stop at: the
// C locale's, spelled out so that whatever locale the program runs in
// cannot move a jump. A wide character beyond one byte is part of a word.

inline bool IsWordLetter(wchar_t c) {
    if (c > 255)
        return true;
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

inline bool IsWordSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
