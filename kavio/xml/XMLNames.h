#pragma once
// The characters of element names that a plain path step selects, as the
// DOM reads such steps: XML names without a prefix. A table, since readers
// check every name they look up.

namespace NXMLNames {

inline constexpr unsigned char START = 1;  // may begin a name
inline constexpr unsigned char NAME = 2;   // may follow in a name ('.' included)

struct SCharacterTable {
    unsigned char v[256] = {};
};

inline constexpr SCharacterTable CHARACTERS = [] {
    SCharacterTable table;
    for (int c = 0; c < 256; ++c) {
        const bool start = ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c >= 0x80;
        const bool name = start || (c >= '0' && c <= '9') || c == '.' || c == '-';
        table.v[c] = static_cast<unsigned char>((start ? START : 0) | (name ? NAME : 0));
    }
    return table;
}();

inline bool Is(char c, unsigned char kind) { return CHARACTERS.v[static_cast<unsigned char>(c)] & kind; }

}  // namespace NXMLNames
