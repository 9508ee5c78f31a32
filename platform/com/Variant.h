#pragma once
// VARIANT: a type code and a value. Keeps the value types that our data
// carries, copying and clearing with string and interface ownership, and the
// conversions to text that the XML document performs; drops arrays, by-reference
// values, dates, currency and decimals.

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
};

constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        int16_t iVal;
        LONG lVal;
        float fltVal;
        double dblVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        IUnknown* punkVal;
        BYTE bVal;
        ULONGLONG ullVal;
    };
};

void VariantInit(VARIANT* value);
// Frees a string, releases an interface; leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
// Clears dst, then copies src into it (strings duplicated, interfaces referenced).
HRESULT VariantCopy(VARIANT* dst, const VARIANT* src);
// Converts VT_I4 and VT_R8 to VT_BSTR, and any type to itself; anything else
// gives DISP_E_TYPEMISMATCH. Numbers are written in the C locale, a
// double with up to 15 significant digits.
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, uint16_t flags, VARTYPE vt);
