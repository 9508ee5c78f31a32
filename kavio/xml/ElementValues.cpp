#include "kavio/xml/ElementValues.h"

#include <algorithm>

#include "kavio/xml/XMLDocument.h"
#include "kavio/xml/XMLNarrowText.h"
#include "platform/com/ComError.h"

namespace {

// A child further on than this from the one read last is found by its path
// instead: the list would walk to it one child at a time.
constexpr LONG MAX_CHILD_STEPS = 32;

// A name that a path selects as an element child of that name: an XML name
// without a prefix.
bool IsPlainName(std::string_view name) {
    auto isNameStart = [](unsigned char c) {
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c >= 0x80;
    };
    auto isName = [&](unsigned char c) {
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
    };
    return !name.empty() && isNameStart(name[0]) && std::all_of(name.begin(), name.end(), isName);
}

}  // namespace

void CElementValues::Index(IXMLDOMNode* element) {
    Clear();
    CheckHResult(element->get_itemNamesUTF8(&vAttributeNames, &vChildNames));
    for (const char* name : vAttributeNames)
        vValues.push_back({name, -1});
    for (size_t i = 0; i < vChildNames.size(); ++i) {
        if (vChildNames[i].type == NODE_ELEMENT)
            vValues.push_back({vChildNames[i].name, static_cast<LONG>(i)});
    }
    // Within a name the attributes come first, then the children in document
    // order: the first of a name is what is read.
    std::sort(vValues.begin(), vValues.end(), [](const SValue& a, const SValue& b) {
        const int order = a.name.compare(b.name);
        return order != 0 ? order < 0 : a.nChild < b.nChild;
    });
    pElement = element;
}

void CElementValues::Clear() {
    pElement = nullptr;
    pChildren.Reset();
    nLastChild = 0;
    vValues.clear();
}

CElementValues::EFound CElementValues::Read(const char* name, std::string& text) {
    if (!pElement || !IsPlainName(name))
        return NOT_INDEXED;
    const std::string_view key = name;
    const auto found =
        std::lower_bound(vValues.begin(), vValues.end(), key,
                         [](const SValue& value, std::string_view k) { return value.name < k; });
    if (found == vValues.end() || found->name != key)
        return MISSING;
    if (found->nChild < 0) {
        CheckHResult(pElement->getAttributeUTF8(name, &text));
        NarrowFromUTF8(text);
        return FOUND;
    }
    CComPtr<IXMLDOMNode> child;
    if (found->nChild >= nLastChild && found->nChild - nLastChild <= MAX_CHILD_STEPS) {
        if (!pChildren)
            CheckHResult(pElement->get_childNodes(&pChildren));
        CheckHResult(pChildren->get_item(found->nChild, &child));
        nLastChild = found->nChild;
    } else {
        child = SelectNode(pElement, name);
    }
    NodeText(child.Get(), text);
    return FOUND;
}
