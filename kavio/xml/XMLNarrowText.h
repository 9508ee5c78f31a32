#pragma once
// Between the callers' narrow text, in the ANSI code page, and the DOM's
// UTF-8. ASCII reads the same in both and passes as it stands, which names
// and numbers nearly always are; other text converts through wide text with
// the DOM's own conversions, exactly as through its BSTR calls.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A narrow name, query or text as UTF-8; Get() stays valid as long as both
// this object and the narrow text given to it.
class CUTF8Text {
public:
    explicit CUTF8Text(const char* narrow);
    CUTF8Text(const CUTF8Text&) = delete;
    CUTF8Text& operator=(const CUTF8Text&) = delete;

    const char* Get() const { return pText; }

private:
    std::string sConverted;
    const char* pText;
};

// Whether the text is all ASCII, eight bytes at a time: values are short, and
// readers check every one they hand out.
inline bool IsASCIIText(std::string_view text) {
    constexpr uint64_t HIGH_BITS = 0x8080808080808080ull;
    uint64_t all = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        all |= word;
    }
    for (; i < text.size(); ++i)
        all |= static_cast<unsigned char>(text[i]);
    return (all & HIGH_BITS) == 0;
}

// The conversion itself, for text that is not all ASCII.
void NarrowOtherFromUTF8(std::string& text);

// Turns the DOM's UTF-8 text into the narrow text of the ANSI code page.
inline void NarrowFromUTF8(std::string& text) {
    if (!IsASCIIText(text))
        NarrowOtherFromUTF8(text);
}
