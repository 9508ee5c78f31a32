#pragma once
// The node objects of the document over pugixml. Nodes share the document's
// data: a node stays usable after its document object is gone, and a load
// gives the document fresh data without disturbing nodes handed out before.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/msxml/MSXML.h"

struct SDocumentData {
    pugi::xml_document doc;
    // Nodes created and not yet appended wait in this element (with an empty
    // name) at the end of the document; it is never listed, selected or
    // saved, and is removed when it empties.
    pugi::xml_node limbo;
    std::unordered_map<std::string, pugi::xpath_query> queries;
    // Element children by name, per parent, for plain paths; dropped whenever
    // the tree changes.
    std::unordered_map<pugi::xml_node_struct*, std::unordered_map<std::string, std::vector<pugi::xml_node>>>
        childIndex;

    pugi::xml_node Limbo();
    void DropEmptyLimbo();
    bool IsHidden(pugi::xml_node node) const;
    // The element children of that name in order; the list stays valid until
    // the tree changes.
    const std::vector<pugi::xml_node>& ChildrenNamed(pugi::xml_node parent, const std::string& name);
    // A compiled query, or null for one that does not parse.
    const pugi::xpath_query* Query(const std::string& expression);
};

std::wstring ToWide(const char* utf8);
std::string ToUTF8(BSTR text);
// Null when text is too long to allocate.
BSTR ToBSTR(const std::string& utf8);

// An XML name: a letter, '_', ':' or a non-ASCII character first, then also
// digits, '.' and '-'.
bool IsXMLName(const std::string& name);

// The node methods, shared by the node and the document objects.
class CDOMNodeBase {
public:
    CDOMNodeBase(std::shared_ptr<SDocumentData> data, pugi::xml_node node, pugi::xml_attribute attribute = {})
        : pData(std::move(data)), node(node), attribute(attribute) {}
    virtual ~CDOMNodeBase() = default;

    HRESULT GetNodeName(BSTR* name);
    HRESULT GetChildNodes(IXMLDOMNodeList** list);
    HRESULT GetAttributes(IXMLDOMNamedNodeMap** map);
    HRESULT AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild);
    HRESULT GetText(BSTR* text);
    HRESULT SelectNodes(BSTR query, IXMLDOMNodeList** list);
    HRESULT SelectSingleNode(BSTR query, IXMLDOMNode** result);

protected:
    pugi::xpath_node Context() const;
    // Answers a plain path of element names (a/b/c) without the XPath engine:
    // the matches in document order, at most limit of them. False for any
    // other expression.
    bool SelectPlainPath(const std::string& query, size_t limit, std::vector<pugi::xml_node>& found);

    std::shared_ptr<SDocumentData> pData;
    pugi::xml_node node;
    pugi::xml_attribute attribute;  // set for attribute nodes; node is then the owner element
};

// The IXMLDOMNode methods for an interface I
// derived from IXMLDOMNode.
template <class I>
class CTDOMNode : public CTComObject<I>, public CDOMNodeBase {
public:
    using CDOMNodeBase::CDOMNodeBase;

    HRESULT get_nodeName(BSTR* name) override { return GetNodeName(name); }
    HRESULT get_childNodes(IXMLDOMNodeList** list) override { return GetChildNodes(list); }
    HRESULT get_attributes(IXMLDOMNamedNodeMap** map) override { return GetAttributes(map); }
    HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override {
        return AppendChild(newChild, outNewChild);
    }
    HRESULT get_text(BSTR* text) override { return GetText(text); }
    HRESULT selectNodes(BSTR query, IXMLDOMNodeList** list) override { return SelectNodes(query, list); }
    HRESULT selectSingleNode(BSTR query, IXMLDOMNode** result) override {
        return SelectSingleNode(query, result);
    }
};

// A new node object with one reference.
IXMLDOMNode* CreateNodeObject(const std::shared_ptr<SDocumentData>& data, pugi::xml_node node,
                              pugi::xml_attribute attribute = {});
