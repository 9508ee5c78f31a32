#pragma once
// Values as the XML tree and table write them into text and read them back,
// always as in the C locale whatever the user's locale is.
// TODO(files): numbers and hexadecimal bytes move to the base string
// utilities (ParseInt, BinToHex, HexToBin) once they land.

#include <optional>
#include <string>

// "%i": optional sign, 0x hexadecimal, leading-zero octal, else decimal;
// nullopt when the text holds no number. Out-of-range values saturate.
std::optional<int> ScanInt(const char* text);
// As atoi: decimal only, 0 when the text holds no number.
int ScanDecimal(const char* text);
// "%lg" (as atof); nullopt when the text holds no number.
std::optional<double> ScanDouble(const char* text);

// "%d" and "%lg" (six significant digits).
std::string FormatInt(int value);
std::string FormatDouble(double value);

// Two lower-case hexadecimal digits per byte.
std::string BytesToHex(const void* data, int size);
// Turns pairs of hexadecimal digits into bytes, at most capacity of them; a
// lone last digit is ignored. Returns the number of bytes written.
int HexToBytes(const std::string& text, void* out, int capacity);
