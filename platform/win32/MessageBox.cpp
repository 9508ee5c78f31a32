#include "platform/win32/MessageBox.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/win32/CodePage.h"

namespace {

constexpr UINT BUTTON_SET_MASK = 0xF;
constexpr UINT DEFAULT_BUTTON_MASK = 0xF00;
constexpr UINT DEFAULT_BUTTON_SHIFT = 8;

// The answers of each button set, in the order the buttons stand; 0 ends a
// set of fewer than three.
constexpr std::array<std::array<int, 3>, 7> BUTTON_ANSWERS = {{
    {IDOK, 0, 0},
    {IDOK, IDCANCEL, 0},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO, 0},
    {IDRETRY, IDCANCEL, 0},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
}};

int DefaultAnswer(UINT type) {
    const UINT set = type & BUTTON_SET_MASK;
    if (set >= BUTTON_ANSWERS.size())
        return IDOK;
    const UINT button = (type & DEFAULT_BUTTON_MASK) >> DEFAULT_BUTTON_SHIFT;
    const std::array<int, 3>& answers = BUTTON_ANSWERS[set];
    return button < answers.size() && answers[button] != 0 ? answers[button] : answers[0];
}

// The text in UTF-8; bytes that are no text in the ANSI code page come out
// as U+FFFD, so what reaches the terminal is always valid.
std::string ToUtf8(const char* text) {
    const int wideCount = MultiByteToWideChar(CP_ACP, text, -1, nullptr, 0);
    if (wideCount <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(wideCount), L'\0');
    MultiByteToWideChar(CP_ACP, text, -1, wide.data(), wideCount);
    const int byteCount = WideCharToMultiByte(CP_UTF8, wide.c_str(), -1, nullptr, 0);
    if (byteCount <= 0)
        return {};
    std::string bytes(static_cast<size_t>(byteCount), '\0');
    WideCharToMultiByte(CP_UTF8, wide.c_str(), -1, bytes.data(), byteCount);
    bytes.resize(static_cast<size_t>(byteCount) - 1);
    return bytes;
}

// A "\r\n" pair is one line break, so it becomes one blank.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    return line;
}

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string line = OnOneLine(ToUtf8(caption != nullptr ? caption : "Error")) + ": " +
                             OnOneLine(ToUtf8(text != nullptr ? text : "")) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return DefaultAnswer(type);
}
