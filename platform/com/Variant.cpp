/*
 * Implements the life cycle of a VARIANT, its conversions and the owning class on top. A
 * conversion to text formats the source directly; one to a number first brings the source to a
 * double, then rounds or narrows it with a range check. The plain functions report failures as
 * HRESULTs, which _variant_t turns into exceptions. The type code decides which union member is
 * valid and whether it is owned, so a variant must be initialised before it is cleared or copied
 * into.
 */
#include "platform/com/Variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/ComError.h"

namespace {

// Number text as OLE automation writes it, independent of the user's locale.
template <class... Format>
BSTR NumberText(auto value, Format... format) {
    // 64 characters are ample: the longest integer has 20 digits, and the reals are limited to 15
    // significant ones.
    char text[64] = {};
    const auto end = std::to_chars(text, text + sizeof(text), value, format...).ptr;
    wchar_t wide[64];
    const auto length = static_cast<UINT>(end - text);
    for (UINT i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return SysAllocStringLen(wide, length);
}

HRESULT ToText(const VARIANT& src, BSTR& text) {
    switch (src.vt) {
        case VT_EMPTY:
            // An allocated string of length zero, not null, because null means a failed allocation
            // at the end.
            text = SysAllocStringLen(nullptr, 0);
            break;
        case VT_I2:
            text = NumberText(src.iVal);
            break;
        case VT_I4:
            text = NumberText(src.lVal);
            break;
        case VT_INT:
            text = NumberText(src.intVal);
            break;
        case VT_BOOL:
            text = NumberText(src.boolVal);
            break;
        case VT_UI1:
            text = NumberText(src.bVal);
            break;
        case VT_UI8:
            text = NumberText(src.ullVal);
            break;
        case VT_R4:
            // At 7 significant digits 0.1f is written as 0.1, not with the digits of its binary
            // error.
            text = NumberText(src.fltVal, std::chars_format::general, 7);
            break;
        case VT_R8:
            text = NumberText(src.dblVal, std::chars_format::general, 15);
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    return text ? S_OK : E_OUTOFMEMORY;
}

// A number in the C locale: blanks around it, an optional sign, digits with
// an optional decimal point and exponent, and nothing else.
HRESULT ParseNumber(BSTR text, double& number) {
    std::string narrow;
    // A null string has length 0 and fails below as blank. The loop goes by length, so a zero
    // inside the text is kept and makes the parse stop early and fail.
    for (UINT i = 0; i < SysStringLen(text); ++i) {
        if (text[i] > 0x7F)
            return DISP_E_TYPEMISMATCH;
        narrow.push_back(static_cast<char>(text[i]));
    }
    const auto first = narrow.find_first_not_of(" \t");
    if (first == std::string::npos)
        return DISP_E_TYPEMISMATCH;
    const auto last = narrow.find_last_not_of(" \t") + 1;
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last;
    // from_chars accepts no plus sign, so the sign is taken off here and a minus applied at the
    // end. A second sign, as in "+-5", fails the digit check.
    const bool negative = *begin == '-';
    if (*begin == '+' || negative)
        ++begin;
    // from_chars also reads "inf" and "nan", which are no numbers here.
    if (begin == end || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.'))
        return DISP_E_TYPEMISMATCH;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    // Text left over is an error: "12abc" stops at the a, and "1e" at the e.
    if (error != std::errc() || stop != end)
        return DISP_E_TYPEMISMATCH;
    if (negative)
        number = -number;
    return S_OK;
}

HRESULT ToNumber(const VARIANT& src, double& number) {
    switch (src.vt) {
        case VT_EMPTY:
            number = 0;
            return S_OK;
        case VT_I2:
            number = src.iVal;
            return S_OK;
        case VT_I4:
            number = src.lVal;
            return S_OK;
        case VT_INT:
            number = src.intVal;
            return S_OK;
        case VT_BOOL:
            number = src.boolVal;
            return S_OK;
        case VT_UI1:
            number = src.bVal;
            return S_OK;
        case VT_UI8:
            // A double holds integers exactly only up to 2^53; larger values may be rounded here.
            number = static_cast<double>(src.ullVal);
            return S_OK;
        case VT_R4:
            number = src.fltVal;
            return S_OK;
        case VT_R8:
            number = src.dblVal;
            return S_OK;
        case VT_BSTR:
            return ParseNumber(src.bstrVal, number);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Rounds half to even, as OLE automation does, whatever the rounding mode.
template <class Integer>
HRESULT ToInteger(double number, Integer& integer) {
    // 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3 and becomes 4; -2.5 has floor
    // -3 and becomes -2. The range is checked after rounding, so 32767.5 becomes 32768 and
    // overflows a VT_I2.
    double rounded = std::floor(number);
    const double fraction = number - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0))
        rounded += 1;
    // Also false for NaN.
    if (!(rounded >= std::numeric_limits<Integer>::min() && rounded <= std::numeric_limits<Integer>::max()))
        return DISP_E_OVERFLOW;
    integer = static_cast<Integer>(rounded);
    return S_OK;
}

HRESULT Convert(const VARIANT& src, VARTYPE vt, VARIANT& converted) {
    converted.vt = vt;
    if (vt == VT_BSTR)
        return ToText(src, converted.bstrVal);
    // The target is checked before the source is read, so an unsupported target fails whatever the
    // source holds.
    if (vt != VT_I2 && vt != VT_I4 && vt != VT_R4)
        return DISP_E_TYPEMISMATCH;
    double number = 0;
    if (const HRESULT hr = ToNumber(src, number); FAILED(hr))
        return hr;
    if (vt == VT_I2)
        return ToInteger(number, converted.iVal);
    if (vt == VT_I4)
        return ToInteger(number, converted.lVal);
    // Only finite values can overflow: 1e39 fails, while infinity and NaN pass through to the
    // float.
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
        return DISP_E_OVERFLOW;
    converted.fltVal = static_cast<float>(number);
    return S_OK;
}

}  // namespace

// VT_EMPTY is 0, so zeroing the whole structure also sets the type.
void VariantInit(VARIANT* value) { std::memset(value, 0, sizeof(VARIANT)); }

HRESULT VariantClear(VARIANT* value) {
    if (!value)
        return E_INVALIDARG;
    // The type must match exactly. A by-reference string has the VT_BYREF bit as well, so what it
    // points to is not freed.
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if (value->vt == VT_UNKNOWN && value->punkVal)
        value->punkVal->Release();
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
    if (!dst || !src)
        return E_INVALIDARG;
    // Clearing dst first would free the very value to be copied.
    if (dst == src)
        return S_OK;
    VariantClear(dst);
    *dst = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        dst->bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!dst->bstrVal) {
            // dst still holds the string pointer of src from the plain copy; without this reset
            // both would free it.
            VariantInit(dst);
            return E_OUTOFMEMORY;
        }
    } else if (src->vt == VT_UNKNOWN && src->punkVal) {
        src->punkVal->AddRef();
    }
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, uint16_t /*flags*/, VARTYPE vt) {
    if (!dst || !src)
        return E_INVALIDARG;
    // Equal types are copied without a conversion, so this also works for types that Convert
    // refuses, such as VT_UNKNOWN.
    if (src->vt == vt)
        return VariantCopy(dst, src);
    // A plain VARIANT without a destructor: on success its string passes to dst with the
    // assignment, and must not be cleared here.
    VARIANT converted;
    VariantInit(&converted);
    if (const HRESULT hr = Convert(*src, vt, converted); FAILED(hr))
        return hr;
    // Only now, since src may be dst.
    VariantClear(dst);
    *dst = converted;
    return S_OK;
}

_variant_t::_variant_t(const VARIANT& source) {
    // VariantCopy clears its target first, so the type must be valid before the call.
    VariantInit(this);
    CheckHResult(VariantCopy(this, &source));
}

_variant_t::_variant_t(short value) : _variant_t() {
    vt = VT_I2;
    iVal = value;
}

_variant_t::_variant_t(int value) : _variant_t() {
    // An int is stored as VT_I4, not VT_INT, and so does not equal a VT_INT of the same value.
    vt = VT_I4;
    lVal = value;
}

_variant_t::_variant_t(float value) : _variant_t() {
    vt = VT_R4;
    fltVal = value;
}

_variant_t::_variant_t(double value) : _variant_t() {
    vt = VT_R8;
    dblVal = value;
}

_variant_t::_variant_t(bool value) : _variant_t() {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(BYTE value) : _variant_t() {
    vt = VT_UI1;
    bVal = value;
}

_variant_t::_variant_t(ULONGLONG value) : _variant_t() {
    vt = VT_UI8;
    ullVal = value;
}

_variant_t::_variant_t(IUnknown* object, bool addRef) : _variant_t() {
    vt = VT_UNKNOWN;
    // Without addRef the caller's reference becomes this variant's, and the destructor releases
    // it.
    punkVal = object;
    if (object != nullptr && addRef)
        object->AddRef();
}

_variant_t::_variant_t(const wchar_t* text) : _variant_t() {
    bstrVal = SysAllocString(text ? text : L"");
    if (!bstrVal)
        _com_issue_error(E_OUTOFMEMORY);
    // The type is set last. The delegated constructor has finished, so a throw above runs the
    // destructor, which then finds VT_EMPTY and frees nothing.
    vt = VT_BSTR;
}

_variant_t& _variant_t::operator=(const VARIANT& source) {
    CheckHResult(VariantCopy(this, &source));
    return *this;
}

void _variant_t::Clear() { CheckHResult(VariantClear(this)); }

void _variant_t::ChangeType(VARTYPE type, const _variant_t* source) {
    // With no source the variant converts itself, which works because VariantChangeType builds the
    // result before it clears dst.
    CheckHResult(VariantChangeType(this, source ? source : this, 0, type));
}

bool _variant_t::operator==(const VARIANT& other) const {
    // Nothing is converted for the comparison: a VT_I2 of 5 differs from a VT_I4 of 5.
    if (vt != other.vt)
        return false;
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_I2:
            return iVal == other.iVal;
        case VT_I4:
            return lVal == other.lVal;
        case VT_INT:
            return intVal == other.intVal;
        case VT_R4:
            return fltVal == other.fltVal;
        case VT_R8:
            return dblVal == other.dblVal;
        case VT_BOOL:
            return boolVal == other.boolVal;
        case VT_UI1:
            return bVal == other.bVal;
        case VT_UI8:
            return ullVal == other.ullVal;
        case VT_UNKNOWN:
            return punkVal == other.punkVal;
        case VT_BSTR: {
            // A null string and an allocated empty one both have 0 bytes and are equal; memcmp is
            // then skipped, so it gets no null pointer.
            const UINT bytes = SysStringByteLen(bstrVal);
            return bytes == SysStringByteLen(other.bstrVal) &&
                   (bytes == 0 || std::memcmp(bstrVal, other.bstrVal, bytes) == 0);
        }
        default:
            _com_issue_error(E_INVALIDARG);
    }
}
