#pragma once
// VARIANT: a type code and a value. Keeps the value types that our data
// carries, copying and clearing with string and interface ownership, the
// conversions between numbers and text that the data and the settings
// perform, and the COM support library's owning _variant_t; drops arrays,
// dates, currency, decimals and the locale (text is written and read as in
// the C locale). A by-reference value is a bare pointer that copying copies
// and clearing forgets.

#include "platform/com/BSTR.h"
#include "platform/com/Unknown.h"

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_BYREF = 0x4000,
};

constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        int16_t iVal;
        LONG lVal;
        INT intVal;
        float fltVal;
        double dblVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        IUnknown* punkVal;
        BYTE bVal;
        ULONGLONG ullVal;
        void* byref;
    };
};

void VariantInit(VARIANT* value);
// Frees a string, releases an interface; leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
// Clears dst, then copies src into it (strings duplicated, interfaces referenced).
HRESULT VariantCopy(VARIANT* dst, const VARIANT* src);
// Converts src into dst (the same variant allowed); any type converts to
// itself. Targets VT_BSTR, VT_I2, VT_I4 and VT_R4, from VT_EMPTY (0 or the
// empty string), the numbers, VT_BOOL (-1 or 0) and, for the numbers, a text
// holding one. Text is written in the C locale: up to 7 significant digits
// for a VT_R4, 15 for a VT_R8. Reals become integers rounded half to even.
// DISP_E_TYPEMISMATCH for another pair of types or a text that is no number,
// DISP_E_OVERFLOW for a value outside the target's range; dst is left as it
// was on failure. The flags are not used.
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, uint16_t flags, VARTYPE vt);

// An owned VARIANT, as the COM support library holds it. Every failure of
// the calls above is thrown as the COM error exception.
class _variant_t : public VARIANT {
public:
    _variant_t() { VariantInit(this); }
    _variant_t(const VARIANT& source);
    _variant_t(const _variant_t& other) : _variant_t(static_cast<const VARIANT&>(other)) {}
    _variant_t(short value);
    _variant_t(int value);
    _variant_t(float value);
    _variant_t(double value);
    _variant_t(bool value);
    _variant_t(BYTE value);
    _variant_t(ULONGLONG value);
    _variant_t(const wchar_t* text);
    // VT_UNKNOWN holding the object (null allowed), referenced unless the
    // caller hands over its own reference.
    _variant_t(IUnknown* object, bool addRef = true);
    _variant_t(const _bstr_t& text) : _variant_t(text.c_str()) {}
    ~_variant_t() { VariantClear(this); }

    _variant_t& operator=(const VARIANT& source);
    _variant_t& operator=(const _variant_t& other) { return *this = static_cast<const VARIANT&>(other); }

    // Leaves VT_EMPTY.
    void Clear();
    // Converts source (this value when null) to vt in place.
    void ChangeType(VARTYPE vt, const _variant_t* source = nullptr);

    // Same type and same value: VT_EMPTY and VT_NULL are always equal,
    // strings by byte length and bytes, reals as their own type, interfaces
    // by identity. Throws E_INVALIDARG for a type it does not carry.
    bool operator==(const VARIANT& other) const;
    // The same comparison between two owned variants, whichever side stands
    // first.
    bool operator==(const _variant_t& other) const { return operator==(static_cast<const VARIANT&>(other)); }
};
