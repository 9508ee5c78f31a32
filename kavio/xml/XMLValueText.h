#pragma once
// Values as the XML table reads them from text, always as in the C locale
// whatever the user's locale is, and raw bytes as hexadecimal text. Integers
// with "%i" and formatting are in base/StringFormat.h.

#include <string>

// As atoi: decimal only, 0 when the text holds no number. Out-of-range
// values saturate.
int ScanDecimal(const char* text);
// As atof and "%lg" (ParseDouble); 0 when the text holds no number.
double ScanDouble(const char* text);

// Two lower-case hexadecimal digits per byte.
std::string BytesToHex(const void* data, int size);
// Turns pairs of hexadecimal digits into bytes, at most capacity of them; a
// lone last digit is ignored. Returns the number of bytes written.
int HexToBytes(const std::string& text, void* out, int capacity);
