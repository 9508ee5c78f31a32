#include "platform/com/BSTR.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// The prefix before the characters: their length in bytes.
using BSTRPrefix = uint32_t;

BSTRPrefix* PrefixOf(BSTR bstr) { return reinterpret_cast<BSTRPrefix*>(bstr) - 1; }

// The ANSI code page is UTF-8 by default.
// TODO(files): convert through the ANSI code page of platform/win32 once it lands.
std::wstring AnsiToWide(const char* text) {
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= 0x3F >> extra;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
            c = (c << 6) | (*p++ & 0x3F);
        out.push_back(extra == 0 ? static_cast<wchar_t>(c) : L'\uFFFD');
    }
    return out;
}

std::string WideToAnsi(const wchar_t* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        out.push_back(static_cast<char>(((0xFF00 >> (extra + 1)) & 0xFF) | (c >> (6 * extra))));
        for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
            out.push_back(static_cast<char>(0x80 | ((c >> shift) & 0x3F)));
    }
    return out;
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
    return text ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
    const size_t bytes = size_t{length} * sizeof(OLECHAR);
    auto* prefix = static_cast<BSTRPrefix*>(std::malloc(sizeof(BSTRPrefix) + bytes + sizeof(OLECHAR)));
    if (!prefix)
        return nullptr;
    *prefix = static_cast<BSTRPrefix>(bytes);
    BSTR bstr = reinterpret_cast<BSTR>(prefix + 1);
    if (text)
        std::memcpy(bstr, text, bytes);
    else
        std::memset(bstr, 0, bytes);
    bstr[length] = 0;
    return bstr;
}

void SysFreeString(BSTR bstr) {
    if (bstr)
        std::free(PrefixOf(bstr));
}

UINT SysStringLen(BSTR bstr) { return bstr ? *PrefixOf(bstr) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR bstr) { return bstr ? *PrefixOf(bstr) : 0; }

_bstr_t::_bstr_t(const char* narrow) {
    if (narrow) {
        const std::wstring wide = AnsiToWide(narrow);
        bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
}

_bstr_t::_bstr_t(_bstr_t&& other) noexcept : bstr(std::exchange(other.bstr, nullptr)) {}

_bstr_t& _bstr_t::operator=(_bstr_t other) noexcept {
    std::swap(bstr, other.bstr);
    return *this;
}

BSTR* _bstr_t::GetAddress() {
    SysFreeString(std::exchange(bstr, nullptr));
    return &bstr;
}

// Like every wide-to-narrow conversion of the system, the text ends at its first zero.
std::string _bstr_t::narrow() const { return WideToAnsi(c_str(), std::wcslen(c_str())); }
