#include "kavio/xml/ElementValues.h"

#include <cstring>

#include "kavio/xml/XMLDocument.h"
#include "kavio/xml/XMLNames.h"
#include "kavio/xml/XMLNarrowText.h"
#include "platform/com/ComError.h"

namespace {

// A child further on than this from the one read last is found by its path
// instead: the list would walk to it one child at a time.
constexpr LONG MAX_CHILD_STEPS = 32;

constexpr uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;

// Mixes eight bytes at a time: names are short, and a multiplication per
// byte would chain one after another through the whole name.
uint32_t HashName(const char* name, size_t length) {
    uint64_t hash = length * HASH_MULTIPLIER;
    for (; length >= 8; name += 8, length -= 8) {
        uint64_t word;
        std::memcpy(&word, name, 8);
        hash = (hash ^ word) * HASH_MULTIPLIER;
        hash ^= hash >> 29;
    }
    if (length > 0) {
        // Gathered in a register: bytes stored to memory and read back as
        // one word would stall the read.
        uint64_t word = 0;
        for (size_t i = 0; i < length; ++i)
            word |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
        hash = (hash ^ word) * HASH_MULTIPLIER;
        hash ^= hash >> 29;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

void CElementValues::Add(const SDOMItemValue& item, LONG child) {
    const char* name = item.name;
    const size_t length = std::strlen(name);
    const uint32_t hash = HashName(name, length);
    if (Find(name, length, hash))
        return;
    const size_t mask = vSlots.size() - 1;
    size_t slot = hash & mask;
    while (vSlots[slot] >= 0)
        slot = (slot + 1) & mask;
    vSlots[slot] = static_cast<int>(vValues.size());
    vValues.push_back({name, length, hash, child, item.text});
}

const CElementValues::SValue* CElementValues::Find(const char* name, size_t length, uint32_t hash) const {
    const size_t mask = vSlots.size() - 1;
    for (size_t slot = hash & mask; vSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const SValue& value = vValues[static_cast<size_t>(vSlots[slot])];
        if (value.nHash == hash && value.nLength == length && std::memcmp(value.pName, name, length) == 0)
            return &value;
    }
    return nullptr;
}

void CElementValues::Index(IXMLDOMNode* element) {
    Clear();
    CheckHResult(element->get_itemValuesUTF8(&vAttributes, &vChildren));
    Index(element, vAttributes, vChildren);
}

void CElementValues::Index(IXMLDOMNode* element, const std::vector<SDOMItemValue>& attributes,
                           const std::vector<SDOMItemValue>& children) {
    Clear();
    size_t slots = 8;
    while (slots < 2 * (attributes.size() + children.size()))
        slots *= 2;
    vSlots.assign(slots, -1);
    // The attributes first, then the children in document order: the first
    // of a name is what is read.
    for (const SDOMItemValue& item : attributes)
        Add(item, -1);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].type == NODE_ELEMENT)
            Add(children[i], static_cast<LONG>(i));
    }
    pElement = element;
}

void CElementValues::Clear() {
    pElement = nullptr;
    pChildren.Reset();
    nLastChild = 0;
    nNextValue = 0;
    vValues.clear();
}

CElementValues::EFound CElementValues::Read(const char* name, std::string& text) {
    if (!pElement || !NXMLNames::Is(*name, NXMLNames::START))
        return NOT_INDEXED;
    size_t length = 0;
    for (char c; (c = name[length]) != 0; ++length) {
        if (!NXMLNames::Is(c, NXMLNames::NAME))
            return NOT_INDEXED;
    }
    // Values are read mostly in the order they were listed: the value after
    // the one read last is tried first. Each name is held once, so a match
    // there is what the hash would find.
    const SValue* found = nullptr;
    if (nNextValue < vValues.size()) {
        const SValue& next = vValues[nNextValue];
        if (next.nLength == length && std::memcmp(next.pName, name, length) == 0)
            found = &next;
    }
    if (!found)
        found = Find(name, length, HashName(name, length));
    if (!found)
        return MISSING;
    nNextValue = static_cast<size_t>(found - vValues.data()) + 1;
    if (found->sText.data()) {
        text.assign(found->sText);
        NarrowFromUTF8(text);
        return FOUND;
    }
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
