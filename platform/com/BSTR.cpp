/*
 * Allocates, measures and frees length-prefixed strings, and converts between narrow and wide text
 * for the owning class. A BSTR points just past its prefix, so the length functions and the free
 * step back to the start of the block. The conversions try a plain ASCII copy first and use the
 * code page only when that refuses.
 */
#include "platform/com/BSTR.h"

#include "platform/win32/CodePage.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// The prefix before the characters: their length in bytes.
using BSTRPrefix = uint32_t;

BSTRPrefix* PrefixOf(BSTR bstr) { return reinterpret_cast<BSTRPrefix*>(bstr) - 1; }

// ASCII reads the same in every code page the system uses: it skips the
// conversion, which most names and numbers need.
template <class To, class From>
bool WidenOrNarrowASCII(const From* text, std::basic_string<To>& out) {
    // The whole text is checked before anything is appended, so a refusal leaves out untouched. A
    // negative char becomes a huge unsigned value and is refused too.
    for (const From* c = text; *c; ++c) {
        if (static_cast<uint32_t>(*c) >= 0x80)
            return false;
    }
    for (const From* c = text; *c; ++c)
        out.push_back(static_cast<To>(*c));
    return true;
}

std::wstring AnsiToWide(const char* text) {
    if (std::wstring ascii; WidenOrNarrowASCII(text, ascii))
        return ascii;
    // The length -1 makes the size include the terminator: two wide characters give 3, and the
    // resize below cuts back to 2. A failed conversion gives 0 and ends as an empty string.
    const int size = MultiByteToWideChar(CP_ACP, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size : 1, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, text, -1, wide.data(), size);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

std::string WideToAnsi(const wchar_t* text) {
    if (std::string ascii; WidenOrNarrowASCII(text, ascii))
        return ascii;
    const int size = WideCharToMultiByte(CP_ACP, text, -1, nullptr, 0);
    std::string narrow(size > 0 ? size : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, text, -1, narrow.data(), size);
    narrow.resize(std::strlen(narrow.c_str()));
    return narrow;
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
    // With 4-byte characters, "abc" stores 12 in the prefix and takes 4 + 12 + 4 bytes.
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

// The parameter is already a copy or a moved string, so the swap cannot fail, and the old string
// is freed with the parameter.
_bstr_t& _bstr_t::operator=(_bstr_t other) noexcept {
    std::swap(bstr, other.bstr);
    return *this;
}

BSTR* _bstr_t::GetAddress() {
    // The member is null before its address goes out, so a callee that writes nothing leaves the
    // empty string.
    SysFreeString(std::exchange(bstr, nullptr));
    return &bstr;
}

// Like every wide-to-narrow conversion of the system, the text ends at its first zero.
std::string _bstr_t::narrow() const { return WideToAnsi(c_str()); }
