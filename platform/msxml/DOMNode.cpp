#include "platform/msxml/DOMNode.h"

#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/com/ComPtr.h"

namespace {

// Beyond this many compiled queries a document starts its cache afresh.
constexpr size_t MAX_CACHED_QUERIES = 256;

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

// Hands out a node object for an item, or S_FALSE and null for none.
HRESULT HandOutNode(const std::shared_ptr<SDocumentData>& data, const NodeRef& item, IXMLDOMNode** result) {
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
    CDOMNodeList(std::shared_ptr<SDocumentData> data, std::vector<NodeRef> items)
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

private:
    std::shared_ptr<SDocumentData> pData;
    std::vector<NodeRef> items;
};

class CDOMNamedNodeMap final : public CTListObject<IXMLDOMNamedNodeMap> {
public:
    CDOMNamedNodeMap(std::shared_ptr<SDocumentData> data, pugi::xml_node element)
        : pData(std::move(data)), element(element) {}

    HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) override {
        const std::string key = ToUTF8(name);
        return HandOutAttribute(element.attribute(key.c_str()), node);
    }
    HRESULT get_item(LONG index, IXMLDOMNode** node) override {
        pugi::xml_attribute attribute = element.first_attribute();
        for (LONG i = 0; i < index && attribute; ++i)
            attribute = attribute.next_attribute();
        return HandOutAttribute(index >= 0 ? attribute : pugi::xml_attribute(), node);
    }
    HRESULT get_length(LONG* length) override {
        if (!length)
            return E_POINTER;
        *length = static_cast<LONG>(std::distance(element.attributes_begin(), element.attributes_end()));
        return S_OK;
    }

private:
    HRESULT HandOutAttribute(pugi::xml_attribute attribute, IXMLDOMNode** node) {
        return HandOutNode(pData, attribute ? NodeRef{element, attribute} : NodeRef{}, node);
    }

    std::shared_ptr<SDocumentData> pData;
    pugi::xml_node element;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The text below the node in document order, walked without recursion so
// that no depth of nesting can exhaust the stack.
void CollectText(pugi::xml_node node, const SDocumentData& data, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child;) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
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
std::string NodeText(pugi::xml_node node, const SDocumentData& data) {
    switch (node.type()) {
        case pugi::node_document:
        case pugi::node_element: {
            std::string text;
            CollectText(node, data, text);
            return Trimmed(text);
        }
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return Trimmed(node.value());
        case pugi::node_declaration: {
            std::string text;
            for (pugi::xml_attribute a : node.attributes()) {
                if (!text.empty())
                    text += ' ';
                text.append(a.name()).append("=\"").append(a.value()).append("\"");
            }
            return text;
        }
        default:
            return node.value();
    }
}

const char* NodeName(pugi::xml_node node) {
    switch (node.type()) {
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
        childIndex.clear();
    }
    return limbo;
}

void SDocumentData::DropEmptyLimbo() {
    if (limbo && !limbo.first_child()) {
        doc.remove_child(limbo);
        limbo = pugi::xml_node();
        childIndex.clear();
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

const std::vector<pugi::xml_node>& SDocumentData::ChildrenNamed(pugi::xml_node parent,
                                                                const std::string& name) {
    auto [entry, added] = childIndex.try_emplace(parent.internal_object());
    if (added) {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                entry->second[child.name()].push_back(child);
        }
    }
    static const std::vector<pugi::xml_node> none;
    const auto found = entry->second.find(name);
    return found == entry->second.end() ? none : found->second;
}

const pugi::xpath_query* SDocumentData::Query(const std::string& expression) {
    auto found = queries.find(expression);
    if (found == queries.end()) {
        if (queries.size() >= MAX_CACHED_QUERIES)
            queries.clear();
        try {
            found = queries.emplace(expression, pugi::xpath_query(expression.c_str())).first;
        } catch (const pugi::xpath_exception&) {
            return nullptr;
        }
    }
    return &found->second;
}

std::wstring ToWide(const char* utf8) { return pugi::as_wide(utf8); }

std::string ToUTF8(BSTR text) { return pugi::as_utf8(std::wstring(text ? text : L"", SysStringLen(text))); }

BSTR ToBSTR(const std::string& utf8) {
    const std::wstring wide = pugi::as_wide(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT CDOMNodeBase::GetNodeName(BSTR* name) {
    return HandOutText(attribute ? attribute.name() : NodeName(node), name);
}

HRESULT CDOMNodeBase::GetChildNodes(IXMLDOMNodeList** list) {
    if (!list)
        return E_POINTER;
    std::vector<NodeRef> items;
    if (!attribute) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child != pData->limbo)
                items.emplace_back(child, pugi::xml_attribute());
        }
    }
    *list = new CDOMNodeList(pData, std::move(items));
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

HRESULT CDOMNodeBase::AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) {
    auto* child = dynamic_cast<CDOMNodeBase*>(newChild);
    if (!child || child->pData != pData)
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
    pData->childIndex.clear();
    pData->DropEmptyLimbo();
    if (outNewChild) {
        newChild->AddRef();
        *outNewChild = newChild;
    }
    return S_OK;
}

HRESULT CDOMNodeBase::GetText(BSTR* text) {
    return HandOutText(attribute ? attribute.value() : NodeText(node, *pData), text);
}

HRESULT CDOMNodeBase::SelectNodes(BSTR query, IXMLDOMNodeList** list) {
    if (!list)
        return E_POINTER;
    *list = nullptr;
    const std::string expression = ToUTF8(query);
    std::vector<NodeRef> items;
    if (std::vector<pugi::xml_node> plain; SelectPlainPath(expression, SIZE_MAX, plain)) {
        for (pugi::xml_node match : plain)
            items.emplace_back(match, pugi::xml_attribute());
        *list = new CDOMNodeList(pData, std::move(items));
        return S_OK;
    }
    const pugi::xpath_query* compiled = pData->Query(expression);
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
    if (!result)
        return E_POINTER;
    *result = nullptr;
    const std::string expression = ToUTF8(query);
    if (std::vector<pugi::xml_node> plain; SelectPlainPath(expression, 1, plain))
        return HandOutNode(pData, {plain.empty() ? pugi::xml_node() : plain[0], pugi::xml_attribute()},
                           result);
    if (pData->limbo) {
        // Hidden nodes may come first: take the first of the filtered list.
        CComPtr<IXMLDOMNodeList> list;
        if (HRESULT hr = SelectNodes(query, &list); FAILED(hr))
            return hr;
        return list->get_item(0, result);
    }
    const pugi::xpath_query* compiled = pData->Query(expression);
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

bool CDOMNodeBase::SelectPlainPath(const std::string& query, size_t limit,
                                   std::vector<pugi::xml_node>& found) {
    if (attribute || (node.type() != pugi::node_element && node.type() != pugi::node_document))
        return false;
    std::vector<std::string> steps;
    for (size_t start = 0;;) {
        const size_t slash = query.find('/', start);
        steps.push_back(query.substr(start, slash - start));
        // Prefixed names need the XPath engine's namespace handling.
        if (!IsXMLName(steps.back()) || steps.back().find(':') != std::string::npos)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // Depth first through the children in order gives document order. The
    // limbo element has no name, so no step ever enters it. The walk keeps
    // its own stack, one level per step, however long the path is.
    struct SLevel {
        const std::vector<pugi::xml_node>* children;
        size_t next;
    };
    std::vector<SLevel> levels{{&pData->ChildrenNamed(node, steps[0]), 0}};
    while (!levels.empty() && found.size() < limit) {
        SLevel& level = levels.back();
        if (level.next == level.children->size()) {
            levels.pop_back();
            continue;
        }
        const pugi::xml_node child = (*level.children)[level.next++];
        if (levels.size() == steps.size())
            found.push_back(child);
        else
            levels.push_back({&pData->ChildrenNamed(child, steps[levels.size()]), 0});
    }
    return true;
}

pugi::xpath_node CDOMNodeBase::Context() const {
    return attribute ? pugi::xpath_node(attribute, node) : pugi::xpath_node(node);
}

namespace {

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }

// An element of the document, or any other node (the element interface is
// then not given out).
class CDOMNode final : public CTDOMNode<IXMLDOMElement> {
public:
    using CTDOMNode::CTDOMNode;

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

bool IsXMLName(const std::string& name) {
    if (name.empty() || !IsNameStart(name[0]))
        return false;
    for (unsigned char c : name) {
        if (!IsNameStart(c) && !std::isdigit(c) && c != '.' && c != '-')
            return false;
    }
    return true;
}

IXMLDOMNode* CreateNodeObject(const std::shared_ptr<SDocumentData>& data, pugi::xml_node node,
                              pugi::xml_attribute attribute) {
    return new CDOMNode(data, node, attribute);
}
