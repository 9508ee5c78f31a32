#include "kavio/xml/DataTableXML.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kavio/xml/DataTableBuffers.h"
#include "kavio/xml/XMLDocument.h"
#include "kavio/xml/XMLValueText.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace {

std::string DotsToSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// Whether the step names an element the way a plain path can: no '.', ':' or
// other XPath syntax.
bool IsPlainStep(std::string_view step) {
    auto isLetter = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    auto isNameStart = [&](unsigned char c) { return isLetter(c) || c == '_' || c >= 0x80; };
    auto isName = [&](unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-'; };
    return !step.empty() && isNameStart(step[0]) && std::all_of(step.begin(), step.end(), isName);
}

// Whether every step between the separators is plain: all the elements such
// a path selects then lie at one depth, none inside another.
bool IsPlainPath(std::string_view path, char separator) {
    for (;;) {
        const size_t end = path.find(separator);
        if (!IsPlainStep(path.substr(0, end)))
            return false;
        if (end == std::string_view::npos)
            return true;
        path.remove_prefix(end + 1);
    }
}

bool IsElement(IXMLDOMNode* node) {
    DOMNodeType type = NODE_ELEMENT;
    CheckHResult(node->get_nodeType(&type));
    return type == NODE_ELEMENT;
}

// The entry names listed so far, up to the room the caller's buffer leaves:
// the list is cut at the first name that does not fit, so listing stops
// there. Elements nested under repeated names would otherwise list
// exponentially many.
class CEntryList {
public:
    // The list's final zero takes one byte of the buffer's size.
    explicit CEntryList(int size) : nRoom(static_cast<size_t>(std::max(size - 1, 0))) {}

    // False, adding nothing, once a name does not fit.
    bool Add(std::string name) {
        if (bFull || name.size() + 1 > nRoom) {
            bFull = true;
            return false;
        }
        nRoom -= name.size() + 1;
        names.push_back(std::move(name));
        return true;
    }
    bool IsFull() const { return bFull; }

    std::vector<std::string> names;

private:
    size_t nRoom;
    bool bFull = false;
};

// The names a child listed: count of them from index first of the list,
// each after the first strip bytes of the prefix they were listed under.
struct SListed {
    size_t nFirst;
    size_t nCount;
    size_t nStrip;
};

// An element whose entries are being listed.
struct SEntryFrame {
    CComPtr<IXMLDOMNode> pElement;
    CComPtr<IXMLDOMNodeList> pChildren;
    LONG nNext = 0;
    LONG nChildren = 0;
    size_t nPrefix = 0;     // the prefix's length before the element's name
    size_t nFirstName = 0;  // the list's length before the element's entries
    // The element is the first its path selects, and the path's elements lie
    // at one depth: a child's path then selects the element's own first
    // child of that name.
    bool bFirst = false;
    bool bPlain = false;
    // A repeated child name selects what the first child of that name did:
    // the names listed for it are listed again, under this element's prefix.
    std::unordered_map<std::string, SListed> listed;
};

// Lists the element's attributes under the prefix and starts on its children.
SEntryFrame EnterElement(CComPtr<IXMLDOMNode> element, const std::string& prefix, CEntryList& list) {
    SEntryFrame frame;
    frame.nFirstName = list.names.size();
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    if (CheckHResult(element->get_attributes(&attributes)) == S_OK && attributes) {
        LONG length = 0;
        CheckHResult(attributes->get_length(&length));
        for (LONG i = 0; i < length; ++i) {
            if (!list.Add(prefix + ItemName(attributes.Get(), i)))
                break;
        }
    }
    CheckHResult(element->get_childNodes(&frame.pChildren));
    CheckHResult(frame.pChildren->get_length(&frame.nChildren));
    frame.pElement = std::move(element);
    return frame;
}

// The row's entries that fit in size bytes as a double-zero list: its
// attributes, then for each child other than a comment or text, the entries
// of the element the path row/child selects, prefixed with the child's name
// and '.', or the child's bare name when that element has none (or there is
// none). Walked with a stack of its own, since data may nest deeper than any
// call stack holds; the path is queried whole only where the element's own
// children cannot stand for what it selects.
std::vector<std::string> ListEntryNames(IXMLDOMNode* root, const std::string& row, IXMLDOMNode* element,
                                        int size) {
    const std::string rowPath = DotsToSlashes(row);
    CEntryList list(size);
    std::string prefix;  // the dotted names from the row down, each ended by '.'
    std::vector<SEntryFrame> frames;
    frames.push_back(EnterElement(CComPtr<IXMLDOMNode>(element), prefix, list));
    frames.back().bPlain = IsPlainPath(rowPath, '/');
    frames.back().bFirst = frames.back().bPlain && row.find('.') == std::string::npos;
    while (!frames.empty() && !list.IsFull()) {
        SEntryFrame& frame = frames.back();
        if (frame.nNext == frame.nChildren) {
            if (frames.size() > 1) {
                if (list.names.size() == frame.nFirstName && !list.Add(prefix.substr(0, prefix.size() - 1)))
                    break;
                const std::string name = prefix.substr(frame.nPrefix, prefix.size() - frame.nPrefix - 1);
                frames[frames.size() - 2].listed[name] = {
                    frame.nFirstName, list.names.size() - frame.nFirstName, frame.nPrefix};
            }
            prefix.resize(frame.nPrefix);
            frames.pop_back();
            continue;
        }
        const LONG index = frame.nNext++;
        const std::string name = ItemName(frame.pChildren.Get(), index);
        if (name == "#comment" || name == "#text")
            continue;
        if (const auto found = frame.listed.find(name); found != frame.listed.end()) {
            const SListed& listed = found->second;
            for (size_t i = listed.nFirst; i < listed.nFirst + listed.nCount; ++i) {
                if (!list.Add(prefix + list.names[i].substr(listed.nStrip)))
                    break;
            }
            continue;
        }
        CComPtr<IXMLDOMNode> child;
        CheckHResult(frame.pChildren->get_item(index, &child));
        CComPtr<IXMLDOMNode> selected;
        try {
            // No element before it bears its name (that would be listed): an
            // element the name selects plainly is then what its path selects.
            if (frame.bFirst && IsPlainStep(name) && IsElement(child.Get()))
                selected = std::move(child);
            else if (frame.bFirst)
                selected = SelectNode(frame.pElement.Get(), name);
            if (!selected)
                selected = SelectNode(root, rowPath + "/" + DotsToSlashes(prefix) + name);
        } catch (const _com_error&) {
            // No path names this child ("#cdata-section"): it has no entries
            // of its own and is listed by its name.
            selected.Reset();
        }
        if (!selected) {
            if (list.Add(prefix + name))
                frame.listed[name] = {list.names.size() - 1, 1, prefix.size()};
            continue;
        }
        const bool plain = frame.bPlain && IsPlainPath(name, '.');
        const size_t before = prefix.size();
        prefix += name + ".";
        frames.push_back(EnterElement(std::move(selected), prefix, list));
        frames.back().nPrefix = before;
        frames.back().bPlain = plain;
        frames.back().bFirst = plain && name.find('.') == std::string::npos;
    }
    return std::move(list.names);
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
    // The element a path from the root selects, or null.
    IXMLDOMNode* SelectElement(std::string_view path);
    // The text of the entry's node into sValue; false when there is none.
    bool ReadEntry(const char* row, const char* entry);
    void SetValue(const char* row, const char* entry, const _variant_t& value);

    CRefPtr<IDataStream> pStream;
    CComPtr<IXMLDOMDocument> pDocument;
    CComPtr<IXMLDOMNode> pRoot;
    bool bModified = false;
    bool bCanSave = true;
    // Reads come row after row: the element of the last path read, which
    // stands until the next write changes the document.
    std::string sSelectedPath;
    CComPtr<IXMLDOMNode> pSelected;
    bool bSelected = false;
    // Kept between reads so that their text needs no new memory.
    std::string sPath;
    std::string sValue;
};

CDataTableXML::CDataTableXML(IDataStream* stream, const char* rootName)
    : pStream(stream), pDocument(CreateXMLDocument()) {
    if (!pStream)
        return;
    try {
        const int position = pStream->GetPos();
        const bool loaded = LoadXMLDocument(pDocument.Get(), pStream);
        pStream->Seek(position, SEEK_ORIGIN_BASE);
        if (loaded) {
            pRoot = SelectNode(pDocument.Get(), rootName);
        } else {
            // Text that does not parse is kept as it is; text that holds
            // nothing of a document (a byte-order mark, blanks, a
            // declaration) gives its place to the new one.
            bCanSave = HoldsNoDocument(pStream);
            pStream->Seek(position, SEEK_ORIGIN_BASE);
            AppendDeclaration(pDocument.Get());
            pRoot = AppendElement(pDocument.Get(), nullptr, rootName).As<IXMLDOMNode>(IID_IXMLDOMNode);
        }
    } catch (const _com_error&) {
        pRoot.Reset();
    }
}

CDataTableXML::~CDataTableXML() {
    if (!bModified || !pStream || !bCanSave)
        return;
    SaveXMLDocumentOnClose(pDocument.Get(), pStream);
}

IXMLDOMNode* CDataTableXML::Root() const {
    if (!pRoot)
        _com_issue_error(E_POINTER);
    return pRoot.Get();
}

IXMLDOMNode* CDataTableXML::SelectElement(std::string_view path) {
    if (!bSelected || path != sSelectedPath) {
        bSelected = false;
        sSelectedPath = path;
        pSelected = SelectNode(Root(), sSelectedPath);
        bSelected = true;
    }
    return pSelected.Get();
}

bool CDataTableXML::ReadEntry(const char* row, const char* entry) {
    Root();
    sPath.assign(row).append(".").append(entry);
    std::replace(sPath.begin(), sPath.end(), '.', '/');
    const size_t slash = sPath.rfind('/');
    IXMLDOMNode* element = SelectElement(std::string_view(sPath).substr(0, slash));
    return element && ValueText(element, sPath.c_str() + slash + 1, sValue);
}

int CDataTableXML::GetInt(const char* row, const char* entry, int defaultValue) {
    return ReadEntry(row, entry) ? ScanDecimal(sValue.c_str()) : defaultValue;
}

double CDataTableXML::GetDouble(const char* row, const char* entry, double defaultValue) {
    return ReadEntry(row, entry) ? ScanDouble(sValue.c_str()) : defaultValue;
}

const char* CDataTableXML::GetString(const char* row, const char* entry, const char* defaultValue,
                                     char* buffer, int size) {
    if (!ReadEntry(row, entry))
        sValue = defaultValue ? defaultValue : "";
    return CopyToBuffer(sValue, buffer, size);
}

int CDataTableXML::GetRawData(const char* row, const char* entry, void* buffer, int size) {
    return ReadEntry(row, entry) ? HexToBytes(sValue, buffer, size) : 0;
}

int CDataTableXML::GetRowNames(char* buffer, int size) {
    try {
        CComPtr<IXMLDOMNodeList> children;
        CheckHResult(Root()->get_childNodes(&children));
        LONG length = 0;
        CheckHResult(children->get_length(&length));
        std::vector<std::string> names;
        for (LONG i = 0; i < length; ++i)
            names.push_back(ItemName(children.Get(), i));
        return WriteNameList(names, buffer, size);
    } catch (...) {
        return 0;
    }
}

int CDataTableXML::GetEntryNames(const char* row, char* buffer, int size) {
    try {
        CComPtr<IXMLDOMNode> element = SelectNode(Root(), row);
        return element ? WriteNameList(ListEntryNames(Root(), row, element.Get(), size), buffer, size) : 0;
    } catch (...) {
        return 0;
    }
}

void CDataTableXML::SetValue(const char* row, const char* entry, const _variant_t& value) {
    IXMLDOMNode* root = Root();
    bModified = true;
    bSelected = false;
    CComPtr<IXMLDOMNode> rowNode = SelectNode(root, row);
    CComPtr<IXMLDOMElement> element =
        rowNode ? rowNode.As<IXMLDOMElement>(IID_IXMLDOMElement) : AppendElement(pDocument.Get(), root, row);
    if (!element)
        _com_issue_error(E_NOINTERFACE);
    CheckHResult(element->setAttribute(_bstr_t(entry).GetBSTR(), value));
}

void CDataTableXML::SetInt(const char* row, const char* entry, int value) {
    SetValue(row, entry, _variant_t(value));
}

void CDataTableXML::SetDouble(const char* row, const char* entry, double value) {
    SetValue(row, entry, _variant_t(value));
}

void CDataTableXML::SetString(const char* row, const char* entry, const char* value) {
    SetValue(row, entry, _variant_t(_bstr_t(value ? value : "")));
}

void CDataTableXML::SetRawData(const char* row, const char* entry, const void* data, int size) {
    SetString(row, entry, BytesToHex(data, size).c_str());
}

}  // namespace

IDataTable* CreateDataTableXML(IDataStream* stream, const char* rootName) {
    InitXMLCOM();
    ReportAnsiCodePageFallback();
    return new CDataTableXML(stream, rootName);
}
