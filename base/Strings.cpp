/*
 * Splits, trims, lower-cases and hex-codes narrow strings by character code alone, without the
 * locale. Both splitters append to the caller's vector without clearing it. The bracket splitter
 * and IsOpeningBracket share one table, ClosingBracket, and both hexadecimal decoders meet in the
 * bounded overload, which builds each byte from two Nibble values.
 */
#include "base/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The closing character of an opening one; 0 for any other character.
char ClosingBracket(char c) {
    switch (c) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        // A quote closes itself, which works because SplitStringWithBrackets tests for the
        // expected character before it looks for an opening one.
        case '"':
            return '"';
        default:
            return 0;
    }
}

// The value of a hexadecimal digit by the character code alone: lower-case
// letters, digits (and anything below them), the rest as upper-case letters.
int Nibble(char c) {
    const int code = static_cast<unsigned char>(c);
    // 'a' is 97 and gives 10, 'A' is 65 and gives 10, '7' is 55 and gives 7.
    if (code > 96)
        return code - 87;
    if (code <= 64)
        return code - 48;
    return code - 55;
}

}  // namespace

void SplitString(const std::string& source, std::vector<std::string>& out, char separator) {
    size_t start = 0;
    while (true) {
        const size_t end = source.find(separator, start);
        out.push_back(source.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return;
        // After a trailing separator this equals the source's size, where substr still gives an
        // empty string instead of throwing.
        start = end + 1;
    }
}

void SplitStringWithBrackets(const std::string& source, std::vector<std::string>& out, char separator) {
    // Holds one character at most, since an opening one is looked for only while it is empty:
    // "a(b,c),d" gives "a(b,c)" and "d".
    std::vector<char> expected;
    size_t fieldStart = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (!expected.empty()) {
            if (c == expected.back())
                expected.pop_back();
        } else if (IsOpeningBracket(c)) {
            expected.push_back(ClosingBracket(c));
        } else if (c == separator) {
            out.push_back(source.substr(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        }
    }
    // Nothing is left after a trailing separator, nor in an empty source, which gives no field at
    // all.
    if (fieldStart < source.size())
        out.push_back(source.substr(fieldStart));
}

bool IsOpeningBracket(char c) { return ClosingBracket(c) != 0; }

void TrimChar(std::string& text, char c) {
    const char set[] = {c, '\0'};
    TrimChars(text, set);
}

void TrimChars(std::string& text, const char* set) {
    const size_t last = text.find_last_not_of(set);
    // Erasing from the text's size is allowed, so a text with nothing to trim, or an empty one,
    // passes through unchanged.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void ToLower(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

char* BinToHex(const void* bytes, size_t count, char* out) {
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = HEX_DIGITS[in[i] >> 4];
        out[2 * i + 1] = HEX_DIGITS[in[i] & 0xF];
    }
    return out;
}

void HexToBin(const char* text, void* out, int* count) {
    // A lone last digit would pair with the terminating zero: stop before it.
    const size_t written = HexToBin(text, std::strlen(text), out, SIZE_MAX);
    if (count != nullptr)
        *count = static_cast<int>(written);
}

size_t HexToBin(const char* text, size_t length, void* out, size_t capacity) {
    unsigned char* bytes = static_cast<unsigned char*>(out);
    // Halving rounds down, so five characters give two bytes.
    const size_t count = std::min(length / 2, capacity);
    // "4f" gives 4 * 16 + 15 = 79; a result above 255, as from 'G' (16), keeps its low eight bits.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(Nibble(text[2 * i]) * 16 + Nibble(text[2 * i + 1]));
    return count;
}
