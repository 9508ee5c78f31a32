#include "platform/com/Variant.h"

#include <charconv>
#include <cstring>

namespace {

// Number text as OLE automation writes it, independent of the user's locale.
template <class... Format>
BSTR NumberText(auto value, Format... format) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof(text), value, format...).ptr;
    wchar_t wide[64];
    const auto length = static_cast<UINT>(end - text);
    for (UINT i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return SysAllocStringLen(wide, length);
}

}  // namespace

void VariantInit(VARIANT* value) { std::memset(value, 0, sizeof(VARIANT)); }

HRESULT VariantClear(VARIANT* value) {
    if (!value)
        return E_INVALIDARG;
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
    if (dst == src)
        return S_OK;
    VariantClear(dst);
    *dst = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        dst->bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!dst->bstrVal) {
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
    if (src->vt == vt)
        return VariantCopy(dst, src);
    if (vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    BSTR text = nullptr;
    switch (src->vt) {
        case VT_I4:
            text = NumberText(src->lVal);
            break;
        case VT_R8:
            text = NumberText(src->dblVal, std::chars_format::general, 15);
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    if (!text)
        return E_OUTOFMEMORY;
    VARIANT converted;
    VariantInit(&converted);
    converted.vt = VT_BSTR;
    converted.bstrVal = text;
    VariantClear(dst);
    *dst = converted;
    return S_OK;
}
