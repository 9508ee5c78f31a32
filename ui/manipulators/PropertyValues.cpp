/*
 * Converts between VARIANTs and the plain integers, texts and manipulator pointers that property
 * functions work with. The readers check the type tag first and report a mismatch by returning
 * false; the writers set the tag and the matching member together.
 */
#include "ui/manipulators/PropertyValues.h"

#include "base/WideText.h"
#include "platform/com/ComError.h"

// On failure the number is left untouched, so a caller may pass a live field directly.
bool ReadIntValue(const VARIANT& value, int& number) {
    if (value.vt == VT_INT) {
        number = value.intVal;
        return true;
    }
    if (value.vt == VT_I4) {
        number = value.lVal;
        return true;
    }
    return false;
}

namespace {

bool ReadTextValue(const VARIANT& value, std::string& text) {
    if (value.vt != VT_BSTR)
        return false;
    // A null BSTR is a valid empty text: SysStringLen gives 0 for it, and the literal keeps a null
    // pointer out of the string's constructor.
    const std::wstring wide(value.bstrVal != nullptr ? value.bstrVal : L"", SysStringLen(value.bstrVal));
    ToMBCS(text, wide);
    return true;
}

}  // namespace

bool ReadDataFileName(const VARIANT& value, std::string& name) {
    std::string text;
    // A text of exactly 11 characters passes and gives an empty name; one of 10 is refused.
    if (!ReadTextValue(value, text) || text.size() < DATA_FOLDER_PREFIX_LENGTH)
        return false;
    name = text.substr(DATA_FOLDER_PREFIX_LENGTH);
    return true;
}

void PutIntValue(VARIANT& value, int number) {
    value.vt = VT_INT;
    value.intVal = number;
}

void PutTextValue(VARIANT& value, const std::wstring& text) {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (value.bstrVal == nullptr) {
        // The tag is reset before the throw, so the value does not claim a text that was never
        // allocated.
        value.vt = VT_EMPTY;
        _com_issue_error(E_OUTOFMEMORY);
    }
}

void PutTextValue(VARIANT& value, const std::string& text) {
    std::wstring wide;
    ToUnicode(wide, text);
    PutTextValue(value, wide);
}

void PutNestedValue(VARIANT& value, IManipulator* nested) {
    value.vt = VT_BYREF;
    value.byref = nested;
}
