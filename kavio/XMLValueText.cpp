/*
 * Converts numbers and byte blocks to text and back with from_chars and to_chars, which ignore the
 * locale. Both integer readers share ScanInteger and differ in whether a prefix may choose the
 * base and in what they answer when there is no number.
 */
#include "kavio/XMLValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

namespace {

const char* SkipSpace(const char* text) {
    // The test for the terminator must come first: strchr also finds the closing zero of its set,
    // and the loop would run past the end of the text.
    while (*text && std::strchr(" \t\n\v\f\r", *text))
        ++text;
    return text;
}

// Reads digits of the base after an optional sign, saturating to int.
std::optional<int> ScanInteger(const char* text, bool detectBase) {
    text = SkipSpace(text);
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int base = 10;
    if (detectBase && text[0] == '0') {
        // The prefix counts only when a hexadecimal digit follows: "0x1F" gives 31, while "0xg" is
        // read as octal and gives 0. "010" gives 8.
        const bool hex =
            (text[1] == 'x' || text[1] == 'X') && std::isxdigit(static_cast<unsigned char>(text[2]));
        base = hex ? 16 : 8;
        text += hex ? 2 : 0;
    }
    // An unsigned target makes from_chars refuse a second sign, so "+-5" holds no number.
    unsigned long long magnitude = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, magnitude, base);
    if (stop == text)
        return std::nullopt;
    // The limit is widened before negation because 2147483648 does not fit an int; "-3000000000"
    // thus ends at -2147483648.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    // On overflow from_chars leaves magnitude at 0, so the error has to be checked or a huge
    // number would read as 0.
    const long long value = error == std::errc::result_out_of_range
                                ? limit
                                : static_cast<long long>(std::min<unsigned long long>(magnitude, limit));
    return static_cast<int>(negative ? -value : value);
}

template <class... Options>
std::string Format(auto value, Options... format) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof(text), value, format...).ptr);
}

}  // namespace

std::optional<int> ScanInt(const char* text) { return ScanInteger(text, true); }

int ScanDecimal(const char* text) { return ScanInteger(text, false).value_or(0); }

std::optional<double> ScanDouble(const char* text) {
    text = SkipSpace(text);
    // from_chars takes no leading plus, so it is skipped here, except before a minus, where it
    // stays and makes the scan fail.
    if (*text == '+' && text[1] != '-')
        ++text;
    double value = 0;
    const auto [stop, error] = std::from_chars(text, text + std::strlen(text), value);
    if (stop == text)
        return std::nullopt;
    return value;
}

std::string FormatInt(int value) { return Format(value); }

// Six significant digits: 0.1234567 becomes "0.123457" and 1000000 becomes "1e+06".
std::string FormatDouble(double value) { return Format(value, std::chars_format::general, 6); }

std::string BytesToHex(const void* data, int size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

int HexToBytes(const std::string& text, void* out, int capacity) {
    // Digits are not checked: upper- and lower-case letters and digits map as
    // hexadecimal, anything else gives some nibble.
    auto nibble = [](unsigned char c) { return c > 96 ? c - 87 : c <= 64 ? c - 48 : c - 55; };
    // A negative capacity counts as 0, and five digits give two bytes.
    const int count = std::min(static_cast<int>(text.size() / 2), std::max(capacity, 0));
    auto* bytes = static_cast<unsigned char*>(out);
    // The first digit is the high half: "3f" gives 3 * 16 + 15 = 63.
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(nibble(text[2 * i]) * 16 + nibble(text[2 * i + 1]));
    return count;
}
