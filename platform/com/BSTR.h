#pragma once
// BSTR: length-prefixed wide strings that may hold zeros; null is the empty
// string. Keeps the 32-bit byte-length prefix and the terminating zero behind
// the characters; drops 16-bit characters (OLECHAR is wchar_t, the wide
// character of this system) and the allocator's cache.

#include <string>

#include "platform/win32/Types.h"

using OLECHAR = wchar_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// Null when text is null.
BSTR SysAllocString(LPCOLESTR text);
// length characters of text (zeros when text is null), then a terminating zero.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR bstr);
// Characters, not counting the terminator; 0 for null.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// An owned BSTR, as the COM support library's string class holds it; narrow
// text converts through the ANSI code page.
class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const char* narrow);
    _bstr_t(const std::string& narrow) : _bstr_t(narrow.c_str()) {}
    _bstr_t(const wchar_t* wide) : bstr(SysAllocString(wide)) {}
    // Copies bstr, or takes it over when copy is false.
    _bstr_t(BSTR source, bool copy) : bstr(copy ? SysAllocStringLen(source, SysStringLen(source)) : source) {}
    _bstr_t(const _bstr_t& other) : _bstr_t(other.bstr, true) {}
    _bstr_t(_bstr_t&& other) noexcept;
    ~_bstr_t() { SysFreeString(bstr); }
    _bstr_t& operator=(_bstr_t other) noexcept;

    BSTR GetBSTR() const { return bstr; }
    // Frees the string and gives its address to an out-parameter.
    BSTR* GetAddress();
    UINT length() const { return SysStringLen(bstr); }
    // The characters, never null.
    const wchar_t* c_str() const { return bstr ? bstr : L""; }
    // The text in the ANSI code page.
    std::string narrow() const;

private:
    BSTR bstr = nullptr;
};
