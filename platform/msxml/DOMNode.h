#pragma once
// The node objects of the document over pugixml. Nodes share the document's
// data: a node stays usable after its document object is gone, and a load
// gives the document fresh data without disturbing nodes handed out before.

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/msxml/MSXML.h"

// An element child with its name, taken once so that sorting and looking up
// by name compare the text at hand.
struct SNamedChild {
    const char* name;
    pugi::xml_node node;
};

// Counted without atomics, as COM objects are: node objects come and go by
// the thousand, each holding the data.
struct SDocumentData {
    ULONG AddRef() { return ++nRefs; }
    ULONG Release() {
        const ULONG count = --nRefs;
        if (count == 0)
            delete this;
        return count;
    }

    ULONG nRefs = 1;
    // The parsed text: the document's names and values point into it.
    std::string text;
    pugi::xml_document doc;
    // Nodes created and not yet appended wait in this element (with an empty
    // name) at the end of the document; it is never listed, selected or
    // saved, and is removed when it empties.
    pugi::xml_node limbo;
    std::unordered_map<std::string, pugi::xpath_query> queries;
    // Element children per parent with many of them, sorted by name and in
    // document order within a name, for plain paths; dropped whenever the
    // tree changes.
    std::unordered_map<pugi::xml_node_struct*, std::vector<SNamedChild>> childIndex;
    // The parent last found to have few children: lookups come in runs under
    // one parent, which then need not count them again.
    pugi::xml_node_struct* fewChildren = nullptr;

    pugi::xml_node Limbo();
    void DropEmptyLimbo();
    bool IsHidden(pugi::xml_node node) const;
    // The parent's element children sorted as in childIndex, or null for a
    // parent with few of them, which is quicker to walk; valid until the tree
    // changes.
    const std::vector<SNamedChild>* ChildIndex(pugi::xml_node parent);
    // Forgets what ChildIndex found; for every change of the tree.
    void DropChildIndex();
    // A compiled query, or null for one that does not parse.
    const pugi::xpath_query* Query(const char* expression);
};

using DocumentData = CComPtr<SDocumentData>;
// New data, with its one reference.
DocumentData NewDocumentData();

// An XML name: a letter, '_', ':' or a non-ASCII character first, then also
// digits, '.' and '-'.
bool IsXMLName(std::string_view name);

// The node methods, shared by the node and the document objects.
class CDOMNodeBase {
public:
    CDOMNodeBase(DocumentData data, pugi::xml_node node, pugi::xml_attribute attribute = {})
        : pData(std::move(data)), node(node), attribute(attribute) {}
    virtual ~CDOMNodeBase() = default;

    HRESULT GetNodeType(DOMNodeType* type);
    HRESULT GetNodeName(BSTR* name);
    HRESULT GetChildNodes(IXMLDOMNodeList** list);
    HRESULT GetAttributes(IXMLDOMNamedNodeMap** map);
    HRESULT AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild);
    HRESULT GetText(BSTR* text);
    HRESULT SelectNodes(BSTR query, IXMLDOMNodeList** list);
    HRESULT SelectSingleNode(BSTR query, IXMLDOMNode** result);
    HRESULT GetTextUTF8(std::string* text);
    HRESULT SelectNodesUTF8(const char* query, IXMLDOMNodeList** list);
    HRESULT SelectSingleNodeUTF8(const char* query, IXMLDOMNode** result);
    HRESULT GetAttributeUTF8(const char* name, std::string* value);
    HRESULT GetItemNamesUTF8(std::vector<const char*>* attributes, std::vector<SDOMItemName>* children);
    HRESULT GetItemValuesUTF8(std::vector<SDOMItemValue>* attributes, std::vector<SDOMItemValue>* children);

protected:
    pugi::xpath_node Context() const;
    // Whether the node is an element or the document: plain paths start there.
    bool HasElementChildren() const;

    DocumentData pData;
    pugi::xml_node node;
    pugi::xml_attribute attribute;  // set for attribute nodes; node is then the owner element
};

// The IXMLDOMNode methods for an interface I
// derived from IXMLDOMNode.
template <class I>
class CTDOMNode : public CTComObject<I>, public CDOMNodeBase {
public:
    using CDOMNodeBase::CDOMNodeBase;

    HRESULT get_nodeType(DOMNodeType* type) override { return GetNodeType(type); }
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
    HRESULT get_textUTF8(std::string* text) override { return GetTextUTF8(text); }
    HRESULT selectNodesUTF8(const char* query, IXMLDOMNodeList** list) override {
        return SelectNodesUTF8(query, list);
    }
    HRESULT selectSingleNodeUTF8(const char* query, IXMLDOMNode** result) override {
        return SelectSingleNodeUTF8(query, result);
    }
    HRESULT getAttributeUTF8(const char* name, std::string* value) override {
        return GetAttributeUTF8(name, value);
    }
    HRESULT get_itemNamesUTF8(std::vector<const char*>* attributes,
                              std::vector<SDOMItemName>* children) override {
        return GetItemNamesUTF8(attributes, children);
    }
    HRESULT get_itemValuesUTF8(std::vector<SDOMItemValue>* attributes,
                               std::vector<SDOMItemValue>* children) override {
        return GetItemValuesUTF8(attributes, children);
    }
};

// A new node object with one reference.
IXMLDOMNode* CreateNodeObject(const DocumentData& data, pugi::xml_node node,
                              pugi::xml_attribute attribute = {});
