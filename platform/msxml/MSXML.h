#pragma once
// The XML document object model, created by the ProgID "Microsoft.XMLDOM".
// Keeps: load and save through a COM stream (documents that declare an 8-bit
// encoding are transcoded, and saved back in it), element, text and
// processing-instruction creation, child appending, node selection by XPath,
// text, attributes and node names. Whitespace-only text is dropped on load and
// node text is trimmed at both ends, as with whitespace preservation off.
// Drops: asynchronous loading, loading from a URL, the character-data and
// event interfaces (text and processing-instruction nodes are plain nodes),
// schemas and validation.
// Adds: UTF-8 forms of the calls that carry text (texts, queries, attribute
// values, the names of list items), for callers that want narrow text and
// would otherwise convert it twice through wide strings; and the names of a
// node's attributes and children in one call, for callers that walk a whole
// tree by name and would otherwise make a list object and a call per item;
// and the same with the attributes' values and the children's plain texts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Stream.h"
#include "platform/com/Variant.h"

class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;

enum DOMNodeType {
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
};

// A child as the one-call listing of names gives it.
struct SDOMItemName {
    const char* name;  // as the child list's get_itemNameUTF8 gives it
    DOMNodeType type;
};

// An attribute or a child as the one-call listing of values gives it.
struct SDOMItemValue {
    const char* name;  // as get_itemNamesUTF8 gives it
    DOMNodeType type;
    // An attribute's value. An element child's text as get_textUTF8 gives it
    // when no gathering is needed: the element holds nothing, or one text or
    // CDATA node. Otherwise, and for other children, data() is null.
    std::string_view text;
    // An element child has attributes, or children other than text and
    // comments.
    bool hasItems;
};

class IXMLDOMNode : public IUnknown {
public:
    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    // "#document", "#text", "#comment", "#cdata-section", or the element, attribute
    // or processing-instruction name.
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    // Live: the list follows the children as they are appended.
    virtual HRESULT get_childNodes(IXMLDOMNodeList** list) = 0;
    // S_FALSE and null for nodes other than elements.
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** map) = 0;
    // Moves newChild (created by this node's document) to the end of this
    // node's children; a document takes one element only.
    virtual HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) = 0;
    // The text of the node and its descendants, trimmed at both ends.
    virtual HRESULT get_text(BSTR* text) = 0;
    // Nodes in document order; E_FAIL for an expression that does not parse.
    virtual HRESULT selectNodes(BSTR query, IXMLDOMNodeList** list) = 0;
    // The first node in document order, or S_FALSE and null when none matches.
    virtual HRESULT selectSingleNode(BSTR query, IXMLDOMNode** node) = 0;

    // The UTF-8 forms. get_textUTF8 replaces the string's content.
    virtual HRESULT get_textUTF8(std::string* text) = 0;
    virtual HRESULT selectNodesUTF8(const char* query, IXMLDOMNodeList** list) = 0;
    virtual HRESULT selectSingleNodeUTF8(const char* query, IXMLDOMNode** node) = 0;
    // The value of the element's attribute of that name; S_FALSE, leaving the
    // string as it was, when there is none or the node is no element.
    virtual HRESULT getAttributeUTF8(const char* name, std::string* value) = 0;
    // The UTF-8 names of what get_attributes and get_childNodes list, in their
    // order, in one call: the attributes' names (none for nodes other than
    // elements), then the children's names and types. Replaces the vectors'
    // content. The names stay valid as long as this node object does.
    virtual HRESULT get_itemNamesUTF8(std::vector<const char*>* attributes,
                                      std::vector<SDOMItemName>* children) = 0;
    // The same items with their values in one call, for callers that read
    // many values of an element. Names and texts stay valid as long as this
    // node object does and the document does not change.
    virtual HRESULT get_itemValuesUTF8(std::vector<SDOMItemValue>* attributes,
                                       std::vector<SDOMItemValue>* children) = 0;

protected:
    ~IXMLDOMNode() = default;
};

using IXMLDOMText = IXMLDOMNode;
using IXMLDOMProcessingInstruction = IXMLDOMNode;

class IXMLDOMNodeList : public IUnknown {
public:
    // S_FALSE and null for an index outside the list.
    virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
    // The UTF-8 name the item's node would give, without making the node; it
    // stays valid as long as the list object does. S_FALSE and null for an
    // index outside the list.
    virtual HRESULT get_itemNameUTF8(LONG index, const char** name) = 0;

protected:
    ~IXMLDOMNodeList() = default;
};

class IXMLDOMNamedNodeMap : public IUnknown {
public:
    // S_FALSE and null when there is no attribute of that name.
    virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) = 0;
    virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
    // As the node list's.
    virtual HRESULT get_itemNameUTF8(LONG index, const char** name) = 0;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

class IXMLDOMElement : public IXMLDOMNode {
public:
    // The value is converted to text (VariantChangeType).
    virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;

protected:
    ~IXMLDOMElement() = default;
};

class IXMLDOMDocument : public IXMLDOMNode {
public:
    // Only synchronous loading: VARIANT_TRUE gives E_NOTIMPL.
    virtual HRESULT put_async(VARIANT_BOOL async) = 0;
    // Names must be XML names (E_INVALIDARG otherwise).
    virtual HRESULT createElement(BSTR tagName, IXMLDOMElement** element) = 0;
    virtual HRESULT createTextNode(BSTR data, IXMLDOMText** text) = 0;
    virtual HRESULT createProcessingInstruction(BSTR target, BSTR data,
                                                IXMLDOMProcessingInstruction** pi) = 0;
    // Reads a VT_UNKNOWN IStream to its end and replaces the document with it.
    // A text that does not parse leaves the document empty, *successful
    // VARIANT_FALSE and answers S_FALSE.
    virtual HRESULT load(VARIANT source, VARIANT_BOOL* successful) = 0;
    // Writes the document to a VT_UNKNOWN IStream from its current position,
    // without indentation, in one write; STG_E_MEDIUMFULL, writing nothing,
    // when its bytes do not fit that write's 32-bit count.
    virtual HRESULT save(VARIANT destination) = 0;

protected:
    ~IXMLDOMDocument() = default;
};

inline constexpr CLSID CLSID_DOMDocument = {
    0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNode = {
    0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNodeList = {
    0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNamedNodeMap = {
    0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMDocument = {
    0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMElement = {
    0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// The DOM's own conversions between its UTF-8 text and BSTRs: through them a
// caller of the UTF-8 forms gets the very text the BSTR calls give.
std::string ToUTF8(BSTR text);
// Null when text is too long to allocate.
BSTR ToBSTR(const std::string& utf8);

// Windows finds the document class through the system registry; here every
// source that speaks to the DOM includes this header, which registers the
// class with its module's COM layer before main runs.
bool RegisterDOMDocumentClass();
inline const bool bDOMDocumentClassRegistered = RegisterDOMDocumentClass();
