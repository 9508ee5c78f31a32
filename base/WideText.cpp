/*
 * Converts wide text to and from the stored code page through ConvertWhole, which both directions
 * share, and to and from UTF-16LE by hand. The code page is one setting for the whole process
 * image that holds this code, so SetCodePage affects every later ToMBCS and ToUnicode but not the
 * UTF-16LE pair.
 */
#include "base/WideText.h"

#include <vector>

#include "platform/win32/CodePage.h"

namespace {

// CP_ACP stands for the process's ANSI code page at each conversion, so a
// page the converter lacks converts as UTF-8 rather than losing the text.
UINT& StoredCodePage() {
    static UINT codePage = CP_ACP;
    return codePage;
}

constexpr char32_t REPLACEMENT = 0xFFFD;

// Low byte first; `unit` must be below 0x10000, as higher bits would be lost.
void PutUnit(std::string& out, char32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// Converts the whole text, asking first for the size it takes; the result ends
// at the first zero character.
template <class OutString, class InString, class Convert>
void ConvertWhole(OutString& out, const InString& in, Convert convert) {
    out.clear();
    const int count = static_cast<int>(in.size());
    const int size = convert(in.data(), count, nullptr, 0);
    // Empty or unconvertible text leaves `out` empty.
    if (size <= 0)
        return;
    // The extra element holds the terminating zero, which the assignment from a plain pointer
    // below needs to find its end.
    std::vector<typename OutString::value_type> buffer(static_cast<size_t>(size) + 1);
    const int converted = convert(in.data(), count, buffer.data(), size);
    buffer[static_cast<size_t>(converted)] = 0;
    out = buffer.data();
}

}  // namespace

void SetCodePage(UINT codePage) { StoredCodePage() = codePage; }

void ToMBCS(std::string& out, const std::wstring& in) {
    ConvertWhole(out, in, [](const wchar_t* text, int count, char* buffer, int size) {
        return WideCharToMultiByte(StoredCodePage(), text, count, buffer, size);
    });
}

void ToUnicode(std::wstring& out, const std::string& in) {
    ConvertWhole(out, in, [](const char* text, int count, wchar_t* buffer, int size) {
        return MultiByteToWideChar(StoredCodePage(), text, count, buffer, size);
    });
}

std::string ToUtf16Le(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const wchar_t c : text) {
        char32_t code = static_cast<char32_t>(c);
        // A negative wchar_t becomes a huge value in the cast and is caught here too.
        if (code > 0x10FFFF)
            code = REPLACEMENT;
        if (code < 0x10000) {
            PutUnit(out, code);
        } else {
            // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
            code -= 0x10000;
            PutUnit(out, 0xD800 + (code >> 10));
            PutUnit(out, 0xDC00 + (code & 0x3FF));
        }
    }
    return out;
}

std::wstring FromUtf16Le(const void* bytes, size_t byteCount) {
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    const size_t units = byteCount / 2;
    auto unit = [in](size_t i) { return static_cast<char32_t>(in[2 * i] | (in[2 * i + 1] << 8)); };
    std::wstring out;
    // An upper bound, since a surrogate pair becomes one character.
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        char32_t code = unit(i);
        // A high surrogate joins only a low one right after it, and ++i then skips that second
        // unit: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The bound on i + 1 keeps
        // the look-ahead inside the text.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(++i) - 0xDC00);
        out += static_cast<wchar_t>(code);
    }
    return out;
}
