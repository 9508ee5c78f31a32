#include "kavio/xml/XMLValueText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "base/StringFormat.h"
#include "base/Strings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipSpace(const char* text) {
    while (*text && std::strchr(" \t\n\v\f\r", *text))
        ++text;
    return text;
}

}  // namespace

int ScanDecimal(const char* text) {
    text = SkipSpace(text);
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    unsigned long long magnitude = 0;
    const auto [stop, error] = std::from_chars(text, text + std::strlen(text), magnitude);
    if (stop == text)
        return 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    const long long value = error == std::errc::result_out_of_range
                                ? limit
                                : static_cast<long long>(std::min<unsigned long long>(magnitude, limit));
    return static_cast<int>(negative ? -value : value);
}

int ScanInteger(const char* text) {
    // Up to nine decimal digits after an optional '-', not starting with
    // zero, cannot overflow and read alike in every base "%i" knows.
    const char* digits = text && *text == '-' ? text + 1 : text;
    if (digits && IsDigit(*digits) && *digits != '0') {
        int value = 0;
        const char* c = digits;
        for (; IsDigit(*c) && c - digits < 9; ++c)
            value = value * 10 + (*c - '0');
        if (!IsDigit(*c))
            return digits == text ? value : -value;
    }
    return ParseInt(text);
}

double ScanDouble(const char* text) {
    // A decimal number at the very start reads to the same nearest double
    // either way; blanks, '+', hexadecimal, infinities and values out of
    // range are left to strtod.
    const char* digits = text && *text == '-' ? text + 1 : text;
    if (digits && IsDigit(*digits) && !(digits[0] == '0' && (digits[1] | 0x20) == 'x')) {
        double value = 0;
        const auto [stop, error] = std::from_chars(text, text + std::strlen(text), value);
        if (error == std::errc())
            return value;
    }
    return ParseDouble(text);
}

std::string BytesToHex(const void* data, int size) {
    std::string text(2 * static_cast<size_t>(std::max(size, 0)), '\0');
    BinToHex(data, text.size() / 2, text.data());
    return text;
}

int HexToBytes(const std::string& text, void* out, int capacity) {
    return static_cast<int>(
        HexToBin(text.data(), text.size(), out, static_cast<size_t>(std::max(capacity, 0))));
}
