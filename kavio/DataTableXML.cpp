/*
 * Presents an XML document in a stream as a table of rows and entries. The constructor parses the
 * stream or starts a new document, reads and writes then work on the document in memory, and the
 * destructor writes it back if a setter was called. Rows are elements below the root node; an
 * entry is written as an attribute of its row, and nested elements are reached by dotted names.
 * Typed setters meet in SetValue and typed getters in ReadEntry. Failures travel as _com_error,
 * which the name lists turn into 0.
 */
#include "kavio/DataTableXML.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kavio/DataTableBuffers.h"
#include "kavio/XMLDocument.h"
#include "kavio/XMLValueText.h"
#include "platform/com/ComError.h"

namespace {

// Turns a dotted name into the path SelectNode takes: "a.b" becomes "a/b".
std::string DotsToSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// The caller fills in the member that matches the type. Nothing clears the variant later, so
// whatever it points to stays the caller's.
VARIANT TypedVariant(VARTYPE type) {
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

class CDataTableXML final : public CTRefCount<IDataTable> {
public:
    CDataTableXML(IDataStream* stream, const char* rootName);
    ~CDataTableXML() override;

    int GetRowNames(char* buffer, int size) override;
    int GetEntryNames(const char* row, char* buffer, int size) override;
    void ClearRow(const char* /*row*/) override {}
    int GetInt(const char* row, const char* entry, int defaultValue) override;
    double GetDouble(const char* row, const char* entry, double defaultValue) override;
    const char* GetString(const char* row, const char* entry, const char* defaultValue, char* buffer,
                          int size) override;
    int GetRawData(const char* row, const char* entry, void* buffer, int size) override;
    void SetInt(const char* row, const char* entry, int value) override;
    void SetDouble(const char* row, const char* entry, double value) override;
    void SetString(const char* row, const char* entry, const char* value) override;
    void SetRawData(const char* row, const char* entry, const void* data, int size) override;

private:
    IXMLDOMNode* Root() const;
    // The text of the entry's node; false when there is none.
    bool ReadEntry(const char* row, const char* entry, std::string& text);
    std::vector<std::string> EntryNames(const std::string& rowPath);
    void SetValue(const char* row, const char* entry, VARIANT value);

    CRefPtr<IDataStream> pStream;
    CComPtr<IXMLDOMDocument> pDocument;
    // Null when the constructor found or made no root; Root() then raises an error for each
    // access.
    CComPtr<IXMLDOMNode> pRoot;
    // Set by SetValue alone, so a table that was only read leaves its stream unwritten.
    bool bModified = false;
    bool bCanSave = true;
};

CDataTableXML::CDataTableXML(IDataStream* stream, const char* rootName)
    : pStream(stream), pDocument(CreateXMLDocument()) {
    if (!pStream)
        return;
    try {
        const int position = pStream->GetPos();
        // Measured from the starting position, since the stream may hold other data before the
        // document.
        const bool empty = pStream->GetSize() <= position;
        if (LoadXMLDocument(pDocument.Get(), pStream)) {
            // Text that parses but has no such node leaves pRoot null, and no root is added to it.
            pRoot = SelectNode(pDocument.Get(), rootName);
            // Loading moved the position. Going back lets the destructor write the document over
            // the text it was read from.
            pStream->Seek(position, SEEK_ORIGIN_BASE);
        } else {
            // Text that does not parse is kept as it is: the new document
            // would land behind it.
            bCanSave = empty;
            AppendDeclaration(pDocument.Get());
            pRoot = AppendElement(pDocument.Get(), nullptr, rootName).As<IXMLDOMNode>(IID_IXMLDOMNode);
        }
    } catch (const _com_error&) {
        // The object is still constructed after a failure, and the error shows when the table is
        // used.
        pRoot.Reset();
    }
}

// Changes reach the stream only here, so it must not be read for them while the table lives. The
// error is swallowed because an exception leaving a destructor ends the program.
CDataTableXML::~CDataTableXML() {
    if (!bModified || !pStream || !bCanSave)
        return;
    try {
        SaveXMLDocument(pDocument.Get(), pStream);
    } catch (const _com_error&) {
    }
}

// Raises _com_error instead of returning null, so callers use the result unchecked.
IXMLDOMNode* CDataTableXML::Root() const {
    if (!pRoot)
        _com_issue_error(E_POINTER);
    return pRoot.Get();
}

bool CDataTableXML::ReadEntry(const char* row, const char* entry, std::string& text) {
    IXMLDOMNode* root = Root();
    // Joined first and split at the last separator, so dots in the entry lead into nested
    // elements: row "a" with entry "b.c" gives "a/b/c", which is element "a/b" and value "c". The
    // added dot guarantees that a separator is found.
    const std::string path = DotsToSlashes(std::string(row) + "." + entry);
    const size_t slash = path.rfind('/');
    CComPtr<IXMLDOMNode> element = SelectNode(root, path.substr(0, slash));
    if (!element)
        return false;
    CComPtr<IXMLDOMNode> value = ValueNode(element.Get(), path.substr(slash + 1));
    if (!value)
        return false;
    text = NodeText(value.Get());
    return true;
}

// The default stands in only for a missing entry. Text that is present goes to the scanner,
// whatever it holds.
int CDataTableXML::GetInt(const char* row, const char* entry, int defaultValue) {
    std::string text;
    return ReadEntry(row, entry, text) ? ScanDecimal(text.c_str()) : defaultValue;
}

double CDataTableXML::GetDouble(const char* row, const char* entry, double defaultValue) {
    std::string text;
    return ReadEntry(row, entry, text) ? ScanDouble(text.c_str()) : defaultValue;
}

const char* CDataTableXML::GetString(const char* row, const char* entry, const char* defaultValue,
                                     char* buffer, int size) {
    std::string text;
    if (!ReadEntry(row, entry, text))
        text = defaultValue ? defaultValue : "";
    // The default takes the same way through the buffer as a found value, so its size limit
    // applies to both.
    return CopyToBuffer(text, buffer, size);
}

int CDataTableXML::GetRawData(const char* row, const char* entry, void* buffer, int size) {
    std::string text;
    return ReadEntry(row, entry, text) ? HexToBytes(text, buffer, size) : 0;
}

int CDataTableXML::GetRowNames(char* buffer, int size) {
    try {
        CComPtr<IXMLDOMNodeList> children;
        CheckHResult(Root()->get_childNodes(&children));
        LONG length = 0;
        CheckHResult(children->get_length(&length));
        std::vector<std::string> names;
        for (LONG i = 0; i < length; ++i) {
            CComPtr<IXMLDOMNode> child;
            CheckHResult(children->get_item(i, &child));
            names.push_back(NodeName(child.Get()));
        }
        // The names are gathered in full before the buffer is written, so an error halfway through
        // the children leaves it untouched.
        return WriteNameList(names, buffer, size);
    } catch (...) {
        return 0;
    }
}

// Lists attributes first, then child elements, calling itself for each child and putting the
// child's name before what it finds. A row with attribute x, a child B with attribute y and an
// empty child D gives "x", "B.y", "D".
std::vector<std::string> CDataTableXML::EntryNames(const std::string& rowPath) {
    CComPtr<IXMLDOMNode> element = SelectNode(Root(), rowPath);
    std::vector<std::string> names;
    if (!element)
        return names;
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    LONG length = 0;
    // S_OK alone is not relied on: the map is tested too, since a node that is no element has no
    // attributes.
    if (CheckHResult(element->get_attributes(&attributes)) == S_OK && attributes) {
        CheckHResult(attributes->get_length(&length));
        for (LONG i = 0; i < length; ++i) {
            CComPtr<IXMLDOMNode> attribute;
            CheckHResult(attributes->get_item(i, &attribute));
            names.push_back(NodeName(attribute.Get()));
        }
    }
    CComPtr<IXMLDOMNodeList> children;
    CheckHResult(element->get_childNodes(&children));
    CheckHResult(children->get_length(&length));
    for (LONG i = 0; i < length; ++i) {
        CComPtr<IXMLDOMNode> child;
        CheckHResult(children->get_item(i, &child));
        const std::string name = NodeName(child.Get());
        // Text and comments are nodes of their own in the DOM but no entries.
        if (name == "#comment" || name == "#text")
            continue;
        const std::vector<std::string> nested = EntryNames(DotsToSlashes(rowPath) + "/" + name);
        // A child with neither attributes nor child elements is itself the value, so its own name
        // is listed.
        if (nested.empty())
            names.push_back(name);
        for (const std::string& entry : nested)
            names.push_back(name + "." + entry);
    }
    return names;
}

int CDataTableXML::GetEntryNames(const char* row, char* buffer, int size) {
    try {
        CComPtr<IXMLDOMNode> element = SelectNode(Root(), row);
        // A missing row returns 0 without touching the buffer, whereas a row without entries still
        // goes through WriteNameList.
        return element ? WriteNameList(EntryNames(row), buffer, size) : 0;
    } catch (...) {
        return 0;
    }
}

// Creates the row when it is missing, then sets the attribute; setAttribute replaces a value
// already there, so an entry is not doubled.
void CDataTableXML::SetValue(const char* row, const char* entry, VARIANT value) {
    // Fetched before the table is marked as modified, so a table without a root raises its error
    // here and is never saved.
    IXMLDOMNode* root = Root();
    bModified = true;
    CComPtr<IXMLDOMNode> rowNode = SelectNode(root, row);
    CComPtr<IXMLDOMElement> element =
        rowNode ? rowNode.As<IXMLDOMElement>(IID_IXMLDOMElement) : AppendElement(pDocument.Get(), root, row);
    // Null when the path led to a node that is no element and so cannot carry attributes.
    if (!element)
        _com_issue_error(E_NOINTERFACE);
    CheckHResult(element->setAttribute(_bstr_t(entry).GetBSTR(), value));
}

void CDataTableXML::SetInt(const char* row, const char* entry, int value) {
    VARIANT variant = TypedVariant(VT_I4);
    variant.lVal = value;
    SetValue(row, entry, variant);
}

void CDataTableXML::SetDouble(const char* row, const char* entry, double value) {
    VARIANT variant = TypedVariant(VT_R8);
    variant.dblVal = value;
    SetValue(row, entry, variant);
}

void CDataTableXML::SetString(const char* row, const char* entry, const char* value) {
    // This object owns the string and the variant only borrows it, so it must live until SetValue
    // returns. A null value is stored as empty text.
    _bstr_t text(value ? value : "");
    VARIANT variant = TypedVariant(VT_BSTR);
    variant.bstrVal = text.GetBSTR();
    SetValue(row, entry, variant);
}

void CDataTableXML::SetRawData(const char* row, const char* entry, const void* data, int size) {
    // Stored as hex text, the form GetRawData decodes. The temporary string lasts until the call
    // ends.
    SetString(row, entry, BytesToHex(data, size).c_str());
}

}  // namespace

IDataTable* CreateDataTableXML(IDataStream* stream, const char* rootName) {
    // Must run before the constructor, which creates the XML document in its initializer list.
    InitXMLCOM();
    return new CDataTableXML(stream, rootName);
}
