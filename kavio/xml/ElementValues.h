#pragma once
// The values of one element by name, for a reader that reads several values
// of the element in turn: its attributes' and element children's names and
// values, taken in one call and hashed, so that a value is found at once
// rather than by a scan of the attributes and a path query. What it reads is
// what ValueText reads: the attribute of the name, or else the text of the
// first element child of the name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/msxml/MSXML.h"

class CElementValues {
public:
    // Takes the element's names and values; the element must stay
    // unchanged, and alive, until Clear. Failures throw the COM error
    // exception.
    void Index(IXMLDOMNode* element);
    // The same from what the element's get_itemValuesUTF8 gave, for a caller
    // that has it at hand already.
    void Index(IXMLDOMNode* element, const std::vector<SDOMItemValue>& attributes,
               const std::vector<SDOMItemValue>& children);
    bool IsIndexed() const { return pElement != nullptr; }
    void Clear();

    enum EFound { FOUND, MISSING, NOT_INDEXED };
    // The narrow text of the value of that UTF-8 name into text (FOUND), or
    // MISSING, leaving text as it was; NOT_INDEXED when the element was not
    // indexed or the name is not a plain element name, which ValueText then
    // reads.
    EFound Read(const char* name, std::string& text);

private:
    struct SValue {
        const char* pName;
        size_t nLength;
        uint32_t nHash;
        LONG nChild;             // the index in the element's children, or -1 for an attribute
        std::string_view sText;  // the UTF-8 value where the element gave it; data() null otherwise
    };

    // The value of the name, or null; the first of a name counts.
    const SValue* Find(const char* name, size_t length, uint32_t hash) const;
    void Add(const SDOMItemValue& item, LONG child);

    IXMLDOMNode* pElement = nullptr;
    CComPtr<IXMLDOMNodeList> pChildren;
    // The child read last: the list finds the next ones by walking on from it.
    LONG nLastChild = 0;
    // The value after the one found last.
    size_t nNextValue = 0;
    std::vector<SValue> vValues;  // the attributes, then the element children
    std::vector<int> vSlots;      // open addressing into vValues, -1 for free; a power of two
    std::vector<SDOMItemValue> vAttributes;
    std::vector<SDOMItemValue> vChildren;
};
