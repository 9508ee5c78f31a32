#pragma once
// Small helpers on narrow strings: splitting (plainly, or outside brackets and
// quotes), trimming a trailing run of characters, lower-casing, and byte
// buffers to and from hexadecimal text. Formatting and number parsing are in
// StringFormat.h, wide text in WideText.h.

#include <cstddef>
#include <string>
#include <vector>

// Appends every field between separators, empty ones included: an empty
// source gives one empty field, a trailing separator an empty last field.
void SplitString(const std::string& source, std::vector<std::string>& out, char separator);

// As SplitString, but a separator inside (), [], {} or "" does not split; only
// the closing character of the outermost bracket is tracked, so "[(]" is
// closed by its ']'. No empty last field is added; an unclosed bracket keeps
// the rest of the source in the last field.
void SplitStringWithBrackets(const std::string& source, std::vector<std::string>& out, char separator);

// True for '(', '[', '{' and '"'.
bool IsOpeningBracket(char c);

// Removes the trailing run of `c` (or of the characters of `set`); leading
// ones stay. A string made only of them becomes empty.
void TrimChar(std::string& text, char c);
void TrimChars(std::string& text, const char* set);

// Lower-cases the ASCII letters, as the C locale's tolower does.
void ToLower(std::string& text);

// Writes two lower-case digits per byte, high nibble first, and no
// terminating zero; returns `out`, which must hold 2 * count characters.
char* BinToHex(const void* bytes, size_t count, char* out);

// Decodes pairs of hexadecimal digits into `out` up to the terminating zero;
// a lone last digit is ignored. Other characters than digits are not checked
// (they give some byte). The byte count goes to `count` when it is given.
void HexToBin(const char* text, void* out, int* count);
// The same over the first `length` characters of `text` (a zero among them is
// decoded like any other character), writing at most `capacity` bytes;
// returns the byte count.
size_t HexToBin(const char* text, size_t length, void* out, size_t capacity);
