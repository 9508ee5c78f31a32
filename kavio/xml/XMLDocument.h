#pragma once
// What the XML data tree and data table share: COM started once for the
// process, the DOM document object, and its loading from and saving to a data
// stream through a CStreamCOMAdaptor. Failures throw the COM error exception.

#include "kavio/IDataStream.h"
#include "platform/com/ComPtr.h"
#include "platform/msxml/MSXML.h"

// Starts COM on the first call; it is stopped when the library is unloaded.
void InitXMLCOM();

// An ANSI code page that the converter lacks converts as UTF-8: says so on the
// debugger output once, when a tree or table is first made under it.
void ReportAnsiCodePageFallback();

// A new document object ("Microsoft.XMLDOM") set to synchronous loading.
CComPtr<IXMLDOMDocument> CreateXMLDocument();

// Reads the document from the stream's current position; false when the text
// does not parse (the document is then empty).
bool LoadXMLDocument(IXMLDOMDocument* document, IDataStream* stream);

// Writes the document at the stream's current position and cuts off whatever
// an earlier, longer text left behind it, where the stream can be cut.
void SaveXMLDocument(IXMLDOMDocument* document, IDataStream* stream);
// The same for a destructor: a failure is dropped, as nobody is left to hear it.
void SaveXMLDocumentOnClose(IXMLDOMDocument* document, IDataStream* stream) noexcept;

// Whether the stream, from its position to its end, holds nothing of a
// document: no more than a byte-order mark, blanks and XML declarations. A new
// document may take the place of such text. Reads no further than the first
// byte that settles it; the position is left where the reading stopped.
bool HoldsNoDocument(IDataStream* stream);

// The narrow text of a node (empty for null), into text.
void NodeText(IXMLDOMNode* node, std::string& text);
// The node selected by an XPath expression, or null.
CComPtr<IXMLDOMNode> SelectNode(IXMLDOMNode* from, const char* query);
CComPtr<IXMLDOMNode> SelectNode(IXMLDOMNode* from, const std::string& query);

// The narrow text of a named value: the node's attribute of that name or,
// when there is none, the first node the name selects under node; false,
// leaving text as it was, when neither exists.
bool ValueText(IXMLDOMNode* node, const char* name, std::string& text);
// Appends the processing instruction "xml" with version="1.0" to the document.
void AppendDeclaration(IXMLDOMDocument* document);
// A new element appended to parent (or to the document when parent is null).
CComPtr<IXMLDOMElement> AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent,
                                      const std::string& name);
