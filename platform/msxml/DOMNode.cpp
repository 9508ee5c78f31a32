#include "platform/msxml/DOMNode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/com/ComPtr.h"

namespace {

// Beyond this many compiled queries a document starts its cache afresh.
constexpr size_t MAX_CACHED_QUERIES = 256;
// A parent with more element children than this has them indexed by name.
constexpr size_t INDEXED_CHILDREN = 32;

using NodeRef = std::pair<pugi::xml_node, pugi::xml_attribute>;

// QueryInterface for the list objects.
template <class I>
class CTListObject : public CTComObject<I> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == ListIID()) {
            *object = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

protected:
    static REFIID ListIID() {
        if constexpr (std::is_same_v<I, IXMLDOMNodeList>)
            return IID_IXMLDOMNodeList;
        else
            return IID_IXMLDOMNamedNodeMap;
    }
};

const char* NodeName(pugi::xml_node node);

// An item of a chain (children, attributes) by its index, walked to from the
// item asked for last: reading a list in order costs one step an item.
template <class Item>
class CTChainCursor {
public:
    // The item at index, or null; first gives the chain's first item and
    // next the item after the one it is given.
    template <class First, class Next>
    Item At(LONG index, First first, Next next) {
        if (index < 0)
            return {};
        if (!item || index < itemIndex) {
            item = first();
            itemIndex = 0;
        }
        for (; item && itemIndex < index; ++itemIndex)
            item = next(item);
        return item;
    }

private:
    Item item;
    LONG itemIndex = 0;
};

// Hands out an item's name, or S_FALSE and null for none.
HRESULT HandOutName(const char* itemName, const char** name) {
    if (!name)
        return E_POINTER;
    *name = itemName;
    return itemName ? S_OK : S_FALSE;
}

// Hands out a node object for an item, or S_FALSE and null for none.
HRESULT HandOutNode(const DocumentData& data, const NodeRef& item, IXMLDOMNode** result) {
    if (!result)
        return E_POINTER;
    if (!item.first && !item.second) {
        *result = nullptr;
        return S_FALSE;
    }
    *result = CreateNodeObject(data, item.first, item.second);
    return S_OK;
}

class CDOMNodeList final : public CTListObject<IXMLDOMNodeList> {
public:
    CDOMNodeList(DocumentData data, std::vector<NodeRef> items)
        : pData(std::move(data)), items(std::move(items)) {}

    HRESULT get_item(LONG index, IXMLDOMNode** node) override {
        const bool inside = index >= 0 && static_cast<size_t>(index) < items.size();
        return HandOutNode(pData, inside ? items[index] : NodeRef{}, node);
    }
    HRESULT get_length(LONG* length) override {
        if (!length)
            return E_POINTER;
        *length = static_cast<LONG>(items.size());
        return S_OK;
    }
    HRESULT get_itemNameUTF8(LONG index, const char** name) override {
        if (index < 0 || static_cast<size_t>(index) >= items.size())
            return HandOutName(nullptr, name);
        const NodeRef& item = items[index];
        return HandOutName(item.second ? item.second.name() : NodeName(item.first), name);
    }

private:
    DocumentData pData;
    std::vector<NodeRef> items;
};

// The children of a node, live as the document changes, each found when it
// is asked for.
class CDOMChildList final : public CTListObject<IXMLDOMNodeList> {
public:
    CDOMChildList(DocumentData data, pugi::xml_node parent) : pData(std::move(data)), parent(parent) {}

    HRESULT get_item(LONG index, IXMLDOMNode** node) override {
        return HandOutNode(pData, {At(index), pugi::xml_attribute()}, node);
    }
    HRESULT get_itemNameUTF8(LONG index, const char** name) override {
        const pugi::xml_node child = At(index);
        return HandOutName(child ? NodeName(child) : nullptr, name);
    }
    HRESULT get_length(LONG* length) override {
        if (!length)
            return E_POINTER;
        *length = 0;
        for (pugi::xml_node child = Visible(parent.first_child()); child;
             child = Visible(child.next_sibling()))
            ++*length;
        return S_OK;
    }

private:
    pugi::xml_node At(LONG index) {
        return cursor.At(
            index, [&] { return Visible(parent.first_child()); },
            [&](pugi::xml_node child) { return Visible(child.next_sibling()); });
    }
    // The child, or the next after it when it is the hidden limbo element.
    pugi::xml_node Visible(pugi::xml_node child) const {
        return child && child == pData->limbo ? child.next_sibling() : child;
    }

    DocumentData pData;
    pugi::xml_node parent;
    CTChainCursor<pugi::xml_node> cursor;
};

class CDOMNamedNodeMap final : public CTListObject<IXMLDOMNamedNodeMap> {
public:
    CDOMNamedNodeMap(DocumentData data, pugi::xml_node element) : pData(std::move(data)), element(element) {}

    HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) override {
        const std::string key = ToUTF8(name);
        return HandOutAttribute(element.attribute(key.c_str()), node);
    }
    HRESULT get_item(LONG index, IXMLDOMNode** node) override { return HandOutAttribute(At(index), node); }
    HRESULT get_itemNameUTF8(LONG index, const char** name) override {
        const pugi::xml_attribute attribute = At(index);
        return HandOutName(attribute ? attribute.name() : nullptr, name);
    }
    HRESULT get_length(LONG* length) override {
        if (!length)
            return E_POINTER;
        *length = static_cast<LONG>(std::distance(element.attributes_begin(), element.attributes_end()));
        return S_OK;
    }

private:
    pugi::xml_attribute At(LONG index) {
        return cursor.At(
            index, [&] { return element.first_attribute(); },
            [](pugi::xml_attribute attribute) { return attribute.next_attribute(); });
    }
    HRESULT HandOutAttribute(pugi::xml_attribute attribute, IXMLDOMNode** node) {
        return HandOutNode(pData, attribute ? NodeRef{element, attribute} : NodeRef{}, node);
    }

    DocumentData pData;
    pugi::xml_node element;
    CTChainCursor<pugi::xml_attribute> cursor;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void AssignTrimmed(std::string_view text, std::string& out) { out.assign(Trimmed(text)); }

bool IsText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// An element's text when it needs no gathering, as NodeText gives it; a null
// view when it does.
std::string_view PlainElementText(pugi::xml_node element) {
    const pugi::xml_node child = element.first_child();
    if (!child)
        return std::string_view("", 0);
    if (IsText(child) && !child.next_sibling())
        return Trimmed(child.value());
    return {};
}

// Whether an element has attributes, or children other than text and comments.
bool HasItems(pugi::xml_node element) {
    if (element.first_attribute())
        return true;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_comment)
            return true;
    }
    return false;
}

// An element child as the one-call listing of values gives it: its plain
// text and whether it has items, from one look at its first child when that
// is its only text, as values nearly always are.
SDOMItemValue ElementItemValue(pugi::xml_node element) {
    const pugi::xml_node first = element.first_child();
    const pugi::xml_node_type type = first.type();
    if (IsText(first) && !first.next_sibling()) {
        // A CDATA section is an item of its own.
        const bool hasItems = type == pugi::node_cdata || element.first_attribute();
        return {element.name(), NODE_ELEMENT, Trimmed(first.value()), hasItems};
    }
    return {element.name(), NODE_ELEMENT, PlainElementText(element), HasItems(element)};
}

// The text below the node in document order, walked without recursion so
// that no depth of nesting can exhaust the stack.
void CollectText(pugi::xml_node node, const SDocumentData& data, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child;) {
        if (IsText(child))
            out += child.value();
        else if (child.type() == pugi::node_element && child != data.limbo && child.first_child()) {
            child = child.first_child();
            continue;
        }
        for (; !child.next_sibling(); child = child.parent()) {
            if (child.parent() == node)
                return;
        }
        child = child.next_sibling();
    }
}

// The node's text as the DOM gives it.
void NodeText(pugi::xml_node node, const SDocumentData& data, std::string& out) {
    switch (node.type()) {
        case pugi::node_document:
        case pugi::node_element: {
            // An element holding one text, as values do, has nothing to gather.
            if (const std::string_view plain = PlainElementText(node); plain.data()) {
                out.assign(plain);
                return;
            }
            std::string text;
            CollectText(node, data, text);
            return AssignTrimmed(text, out);
        }
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return AssignTrimmed(node.value(), out);
        case pugi::node_declaration:
            out.clear();
            for (pugi::xml_attribute a : node.attributes()) {
                if (!out.empty())
                    out += ' ';
                out.append(a.name()).append("=\"").append(a.value()).append("\"");
            }
            return;
        default:
            out = node.value();
    }
}

const char* NodeName(pugi::xml_node node, pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_document:
            return "#document";
        case pugi::node_pcdata:
            return "#text";
        case pugi::node_cdata:
            return "#cdata-section";
        case pugi::node_comment:
            return "#comment";
        case pugi::node_doctype:
            return "#document-type";
        default:
            return node.name();
    }
}

const char* NodeName(pugi::xml_node node) { return NodeName(node, node.type()); }

DOMNodeType NodeType(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_document:
            return NODE_DOCUMENT;
        case pugi::node_element:
            return NODE_ELEMENT;
        case pugi::node_pcdata:
            return NODE_TEXT;
        case pugi::node_cdata:
            return NODE_CDATA_SECTION;
        case pugi::node_comment:
            return NODE_COMMENT;
        case pugi::node_doctype:
            return NODE_DOCUMENT_TYPE;
        default:  // the declaration is an instruction too
            return NODE_PROCESSING_INSTRUCTION;
    }
}

HRESULT HandOutText(const std::string& utf8, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = ToBSTR(utf8);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

pugi::xml_node SDocumentData::Limbo() {
    if (!limbo) {
        limbo = doc.append_child(pugi::node_element);
        DropChildIndex();
    }
    return limbo;
}

void SDocumentData::DropEmptyLimbo() {
    if (limbo && !limbo.first_child()) {
        doc.remove_child(limbo);
        limbo = pugi::xml_node();
        DropChildIndex();
    }
}

bool SDocumentData::IsHidden(pugi::xml_node node) const {
    if (!limbo)
        return false;
    for (; node; node = node.parent()) {
        if (node == limbo)
            return true;
    }
    return false;
}

const std::vector<SNamedChild>* SDocumentData::ChildIndex(pugi::xml_node parent) {
    if (parent.internal_object() == fewChildren)
        return nullptr;
    if (const auto found = childIndex.find(parent.internal_object()); found != childIndex.end())
        return &found->second;
    size_t count = 0;
    for (pugi::xml_node child = parent.first_child(); child && count <= INDEXED_CHILDREN;
         child = child.next_sibling())
        count += child.type() == pugi::node_element;
    if (count <= INDEXED_CHILDREN) {
        fewChildren = parent.internal_object();
        return nullptr;
    }
    std::vector<SNamedChild>& children = childIndex[parent.internal_object()];
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            children.push_back({child.name(), child});
    }
    std::stable_sort(children.begin(), children.end(), [](const SNamedChild& a, const SNamedChild& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    return &children;
}

void SDocumentData::DropChildIndex() {
    childIndex.clear();
    fewChildren = nullptr;
}

const pugi::xpath_query* SDocumentData::Query(const char* expression) {
    auto found = queries.find(expression);
    if (found == queries.end()) {
        if (queries.size() >= MAX_CACHED_QUERIES)
            queries.clear();
        try {
            found = queries.emplace(expression, pugi::xpath_query(expression)).first;
        } catch (const pugi::xpath_exception&) {
            return nullptr;
        }
    }
    return &found->second;
}

DocumentData NewDocumentData() {
    DocumentData data;
    *&data = new SDocumentData;
    return data;
}

std::string ToUTF8(BSTR text) { return pugi::as_utf8(std::wstring(text ? text : L"", SysStringLen(text))); }

BSTR ToBSTR(const std::string& utf8) {
    const std::wstring wide = pugi::as_wide(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

namespace {

// Whether the query is a plain path of element names (a/b/c), which the
// children's index answers without the XPath engine.
bool IsPlainPath(std::string_view query) {
    for (;;) {
        const size_t slash = query.find('/');
        const std::string_view step = query.substr(0, slash);
        // Prefixed names need the XPath engine's namespace handling.
        if (!IsXMLName(step) || step.find(':') != std::string_view::npos)
            return false;
        if (slash == std::string_view::npos)
            return true;
        query.remove_prefix(slash + 1);
    }
}

// The name compared with a key, as strcmp would compare it with the key's text.
int CompareName(const char* name, std::string_view key) {
    // Names are short: comparing here is quicker than a call per comparison.
    for (const char k : key) {
        const auto n = static_cast<unsigned char>(*name++);
        const auto c = static_cast<unsigned char>(k);
        if (n != c)
            return n < c ? -1 : 1;
    }
    return *name != '\0';
}

// The element children of a parent that bear a name, in document order: from
// the parent's index, or by walking its children when it has none.
class CNamedChildren {
public:
    CNamedChildren(SDocumentData& data, pugi::xml_node parent, std::string_view name) : name(name) {
        index = data.ChildIndex(parent);
        if (!index) {
            sibling = parent.first_child();
            return;
        }
        next = std::partition_point(
                   index->begin(), index->end(),
                   [&](const SNamedChild& child) { return CompareName(child.name, name) < 0; }) -
               index->begin();
    }

    // The next of them, or null when there are no more.
    pugi::xml_node Next() {
        if (index) {
            const bool more = next < index->size() && CompareName((*index)[next].name, name) == 0;
            return more ? (*index)[next++].node : pugi::xml_node();
        }
        for (; sibling; sibling = sibling.next_sibling()) {
            if (sibling.type() == pugi::node_element && CompareName(sibling.name(), name) == 0) {
                const pugi::xml_node found = sibling;
                sibling = sibling.next_sibling();
                return found;
            }
        }
        return {};
    }

private:
    std::string_view name;
    const std::vector<SNamedChild>* index;
    size_t next = 0;
    pugi::xml_node sibling;
};

// Hands the matches of a plain path under context to take, in document order,
// until take answers false. Depth first through the children in order gives
// document order. The limbo element has no name, so no step ever enters it.
// The walk keeps its own stack, one level per step, however long the path is.
template <class Take>
void SelectPlainPath(SDocumentData& data, pugi::xml_node context, std::string_view query, Take take) {
    const size_t slash = query.find('/');
    if (slash == std::string_view::npos) {
        CNamedChildren children(data, context, query);
        for (pugi::xml_node child = children.Next(); child && take(child); child = children.Next()) {
        }
        return;
    }
    struct SLevel {
        CNamedChildren children;
        std::string_view rest;  // the steps below this level's
    };
    std::vector<SLevel> levels{
        {CNamedChildren(data, context, query.substr(0, slash)), query.substr(slash + 1)}};
    while (!levels.empty()) {
        const pugi::xml_node child = levels.back().children.Next();
        const std::string_view rest = levels.back().rest;
        if (!child) {
            levels.pop_back();
        } else if (rest.empty()) {
            if (!take(child))
                return;
        } else {
            const size_t next = rest.find('/');
            levels.push_back({CNamedChildren(data, child, rest.substr(0, next)),
                              next == std::string_view::npos ? std::string_view() : rest.substr(next + 1)});
        }
    }
}

}  // namespace

HRESULT CDOMNodeBase::GetNodeType(DOMNodeType* type) {
    if (!type)
        return E_POINTER;
    *type = attribute ? NODE_ATTRIBUTE : NodeType(node.type());
    return S_OK;
}

HRESULT CDOMNodeBase::GetNodeName(BSTR* name) {
    return HandOutText(attribute ? attribute.name() : NodeName(node), name);
}

HRESULT CDOMNodeBase::GetChildNodes(IXMLDOMNodeList** list) {
    if (!list)
        return E_POINTER;
    *list = new CDOMChildList(pData, attribute ? pugi::xml_node() : node);
    return S_OK;
}

HRESULT CDOMNodeBase::GetAttributes(IXMLDOMNamedNodeMap** map) {
    if (!map)
        return E_POINTER;
    if (attribute || node.type() != pugi::node_element) {
        *map = nullptr;
        return S_FALSE;
    }
    *map = new CDOMNamedNodeMap(pData, node);
    return S_OK;
}

HRESULT CDOMNodeBase::GetAttributeUTF8(const char* name, std::string* value) {
    if (!name || !value)
        return E_POINTER;
    const pugi::xml_attribute found =
        attribute || node.type() != pugi::node_element ? pugi::xml_attribute() : node.attribute(name);
    if (!found)
        return S_FALSE;
    value->assign(found.value());
    return S_OK;
}

namespace {

// Hands to the visitors what the attribute map and the child list of the node
// (its attribute when that is set) would hold, in their order.
template <class Attribute, class Child>
void ForEachItem(pugi::xml_node node, pugi::xml_attribute attribute, pugi::xml_node limbo,
                 Attribute visitAttribute, Child visitChild) {
    if (attribute)
        return;
    if (node.type() == pugi::node_element) {
        for (pugi::xml_attribute item = node.first_attribute(); item; item = item.next_attribute())
            visitAttribute(item);
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        // Only an element can be the limbo element.
        if (type != pugi::node_element || child != limbo)
            visitChild(child, type);
    }
}

}  // namespace

HRESULT CDOMNodeBase::GetItemNamesUTF8(std::vector<const char*>* attributes,
                                       std::vector<SDOMItemName>* children) {
    if (!attributes || !children)
        return E_POINTER;
    attributes->clear();
    children->clear();
    ForEachItem(
        node, attribute, pData->limbo, [&](pugi::xml_attribute item) { attributes->push_back(item.name()); },
        [&](pugi::xml_node child, pugi::xml_node_type type) {
            children->push_back({NodeName(child, type), NodeType(type)});
        });
    return S_OK;
}

HRESULT CDOMNodeBase::GetItemValuesUTF8(std::vector<SDOMItemValue>* attributes,
                                        std::vector<SDOMItemValue>* children) {
    if (!attributes || !children)
        return E_POINTER;
    attributes->clear();
    children->clear();
    ForEachItem(
        node, attribute, pData->limbo,
        [&](pugi::xml_attribute item) {
            attributes->push_back({item.name(), NODE_ATTRIBUTE, item.value(), false});
        },
        [&](pugi::xml_node child, pugi::xml_node_type type) {
            if (type == pugi::node_element)
                children->push_back(ElementItemValue(child));
            else
                children->push_back({NodeName(child, type), NodeType(type), {}, false});
        });
    return S_OK;
}

HRESULT CDOMNodeBase::AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) {
    auto* child = dynamic_cast<CDOMNodeBase*>(newChild);
    if (!child || child->pData.Get() != pData.Get())
        return E_INVALIDARG;
    if (attribute || child->attribute || child->node.type() == pugi::node_document)
        return E_FAIL;
    if (node.type() == pugi::node_document) {
        const pugi::xml_node_type type = child->node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            return E_FAIL;
        // A document holds one element.
        if (type == pugi::node_element) {
            for (pugi::xml_node other = node.first_child(); other; other = other.next_sibling()) {
                if (other.type() == pugi::node_element && other != pData->limbo && other != child->node)
                    return E_FAIL;
            }
        }
    }
    if (!node.append_move(child->node))
        return E_FAIL;
    pData->DropChildIndex();
    pData->DropEmptyLimbo();
    if (outNewChild) {
        newChild->AddRef();
        *outNewChild = newChild;
    }
    return S_OK;
}

HRESULT CDOMNodeBase::GetText(BSTR* text) {
    std::string utf8;
    GetTextUTF8(&utf8);
    return HandOutText(utf8, text);
}

HRESULT CDOMNodeBase::GetTextUTF8(std::string* text) {
    if (!text)
        return E_POINTER;
    if (attribute)
        text->assign(attribute.value());
    else
        NodeText(node, *pData.Get(), *text);
    return S_OK;
}

HRESULT CDOMNodeBase::SelectNodes(BSTR query, IXMLDOMNodeList** list) {
    return SelectNodesUTF8(ToUTF8(query).c_str(), list);
}

HRESULT CDOMNodeBase::SelectNodesUTF8(const char* query, IXMLDOMNodeList** list) {
    if (!query || !list)
        return E_POINTER;
    *list = nullptr;
    std::vector<NodeRef> items;
    if (HasElementChildren() && IsPlainPath(query)) {
        SelectPlainPath(*pData.Get(), node, query, [&](pugi::xml_node match) {
            items.emplace_back(match, pugi::xml_attribute());
            return true;
        });
        *list = new CDOMNodeList(pData, std::move(items));
        return S_OK;
    }
    const pugi::xpath_query* compiled = pData->Query(query);
    if (!compiled)
        return E_FAIL;
    pugi::xpath_node_set found;
    try {
        found = compiled->evaluate_node_set(Context());
    } catch (const pugi::xpath_exception&) {
        return E_FAIL;
    }
    found.sort();
    for (const pugi::xpath_node& match : found) {
        if (!pData->IsHidden(match.node() ? match.node() : match.parent()))
            items.emplace_back(match.attribute() ? match.parent() : match.node(), match.attribute());
    }
    *list = new CDOMNodeList(pData, std::move(items));
    return S_OK;
}

HRESULT CDOMNodeBase::SelectSingleNode(BSTR query, IXMLDOMNode** result) {
    return SelectSingleNodeUTF8(ToUTF8(query).c_str(), result);
}

HRESULT CDOMNodeBase::SelectSingleNodeUTF8(const char* query, IXMLDOMNode** result) {
    if (!query || !result)
        return E_POINTER;
    *result = nullptr;
    if (HasElementChildren() && IsPlainPath(query)) {
        pugi::xml_node first;
        SelectPlainPath(*pData.Get(), node, query, [&](pugi::xml_node match) {
            first = match;
            return false;
        });
        return HandOutNode(pData, {first, pugi::xml_attribute()}, result);
    }
    if (pData->limbo) {
        // Hidden nodes may come first: take the first of the filtered list.
        CComPtr<IXMLDOMNodeList> list;
        if (HRESULT hr = SelectNodesUTF8(query, &list); FAILED(hr))
            return hr;
        return list->get_item(0, result);
    }
    const pugi::xpath_query* compiled = pData->Query(query);
    if (!compiled)
        return E_FAIL;
    pugi::xpath_node match;
    try {
        match = compiled->evaluate_node(Context());
    } catch (const pugi::xpath_exception&) {
        return E_FAIL;
    }
    return HandOutNode(pData, {match.attribute() ? match.parent() : match.node(), match.attribute()}, result);
}

bool CDOMNodeBase::HasElementChildren() const {
    return !attribute && (node.type() == pugi::node_element || node.type() == pugi::node_document);
}

pugi::xpath_node CDOMNodeBase::Context() const {
    return attribute ? pugi::xpath_node(attribute, node) : pugi::xpath_node(node);
}

namespace {

bool IsNameStart(unsigned char c) {
    return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

#if defined(__SANITIZE_ADDRESS__)
#define OSTENVAL_RECYCLE_NODES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTENVAL_RECYCLE_NODES 0
#endif
#endif
#ifndef OSTENVAL_RECYCLE_NODES
#define OSTENVAL_RECYCLE_NODES 1
#endif

// Readers walk a document through node objects by the thousand, each made
// and dropped within a call or two: dropped ones are kept, a few per thread,
// for the next. Plain data, so that a node dropped while the thread ends
// still finds it; what it keeps then is left to the system. Sanitizer builds
// take every node from the heap, so that a use after release is still caught.
struct SNodeBlocks {
    void* vFree[64];
    size_t nFree;
};
thread_local SNodeBlocks theNodeBlocks;

void* TakeNodeBlock(size_t size) {
    if (OSTENVAL_RECYCLE_NODES && theNodeBlocks.nFree > 0)
        return theNodeBlocks.vFree[--theNodeBlocks.nFree];
    return ::operator new(size);
}

void GiveNodeBlock(void* block) {
    if (OSTENVAL_RECYCLE_NODES && theNodeBlocks.nFree < std::size(theNodeBlocks.vFree))
        theNodeBlocks.vFree[theNodeBlocks.nFree++] = block;
    else
        ::operator delete(block);
}

#undef OSTENVAL_RECYCLE_NODES

// An element of the document, or any other node (the element interface is
// then not given out).
class CDOMNode final : public CTDOMNode<IXMLDOMElement> {
public:
    using CTDOMNode::CTDOMNode;

    // Every block is of this final class's size.
    static void* operator new(size_t size) { return TakeNodeBlock(size); }
    static void operator delete(void* block) { GiveNodeBlock(block); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        const bool element = !attribute && node.type() == pugi::node_element;
        if (iid == IID_IUnknown || iid == IID_IXMLDOMNode || (element && iid == IID_IXMLDOMElement)) {
            *object = static_cast<IXMLDOMElement*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT setAttribute(BSTR name, VARIANT value) override {
        const std::string key = ToUTF8(name);
        if (!IsXMLName(key))
            return E_INVALIDARG;
        VARIANT text;
        VariantInit(&text);
        if (HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR); FAILED(hr))
            return hr;
        const std::string utf8 = ToUTF8(text.bstrVal);
        VariantClear(&text);
        pugi::xml_attribute target = node.attribute(key.c_str());
        if (!target)
            target = node.append_attribute(key.c_str());
        return target.set_value(utf8.c_str()) ? S_OK : E_OUTOFMEMORY;
    }
};

}  // namespace

bool IsXMLName(std::string_view name) {
    if (name.empty() || !IsNameStart(name[0]))
        return false;
    for (unsigned char c : name) {
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '.' && c != '-')
            return false;
    }
    return true;
}

IXMLDOMNode* CreateNodeObject(const DocumentData& data, pugi::xml_node node, pugi::xml_attribute attribute) {
    return new CDOMNode(data, node, attribute);
}
