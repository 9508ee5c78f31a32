#pragma once
// Values as the XML table and tree read them from text, always as in the C
// locale whatever the user's locale is, and raw bytes as hexadecimal text.
// Formatting is in base/StringFormat.h. Plain numbers, which values nearly
// always are, read without the C library's scanners; the scanners read the
// rest, so every text reads as they read it.

#include <string>

// As atoi: decimal only, 0 when the text holds no number. Out-of-range
// values saturate.
int ScanDecimal(const char* text);
// As "%i" (ParseInt): decimal, hexadecimal after 0x, octal after a leading
// zero; 0 when the text holds no number.
int ScanInteger(const char* text);
// As atof and "%lg" (ParseDouble); 0 when the text holds no number.
double ScanDouble(const char* text);

// Two lower-case hexadecimal digits per byte.
std::string BytesToHex(const void* data, int size);
// Turns pairs of hexadecimal digits into bytes, at most capacity of them; a
// lone last digit is ignored. Returns the number of bytes written.
int HexToBytes(const std::string& text, void* out, int capacity);
