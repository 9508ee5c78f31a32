#pragma once
// printf-style formatting and number parsing, always in the C locale (a '.'
// decimal point) whatever the user's locale. Settings are text: numbers in
// them are read with "%i" and "%f" and written with "%d" and "%g".

#include <string>

#define STRING_FORMAT_CHECK(format_index) __attribute__((format(printf, format_index, format_index + 1)))

// The formatted text, the caller's own: two results used in one expression
// never share storage. A longer text is cut to 2047 characters.
std::string FormatString(const char* format, ...) STRING_FORMAT_CHECK(1);

// Formats into a second buffer of the calling thread (cut likewise) and sends
// it to the debugger output; no newline is added.
void DebugTrace(const char* format, ...) STRING_FORMAT_CHECK(1);

// The integer read with "%i": decimal, hexadecimal after 0x, octal after a
// leading zero, an optional sign; 0 when the text holds no number. Trailing
// characters are ignored.
int ParseInt(const char* text);

// The float read with "%f"; 0 when the text holds no number.
float ParseFloat(const char* text);

// The double as atof reads it (strtod: decimal or hexadecimal, "inf" and
// "nan", the longest number at the start); 0 when the text holds none.
double ParseDouble(const char* text);
