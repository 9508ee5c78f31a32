#include "kavio/xml/DataTableXML.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "kavio/xml/DataTableBuffers.h"
#include "kavio/xml/ElementValues.h"
#include "kavio/xml/XMLDocument.h"
#include "kavio/xml/XMLNames.h"
#include "kavio/xml/XMLNarrowText.h"
#include "kavio/xml/XMLValueText.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace {

std::string DotsToSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// Whether the C string holds the text: compared here, as rows are short and
// every read compares its row with the one read before.
bool IsSameText(const char* text, const std::string& known) {
    for (const char c : known) {
        if (*text++ != c)
            return false;
    }
    return *text == '\0';
}

// Whether the step names an element the way a plain path can: no '.', ':' or
// other XPath syntax.
bool IsPlainStep(std::string_view step) {
    if (step.empty() || !NXMLNames::Is(step[0], NXMLNames::START))
        return false;
    for (const char c : step) {
        if (c == '.' || !NXMLNames::Is(c, NXMLNames::NAME))
            return false;
    }
    return true;
}

// Whether every step between the separators is plain: all the elements such
// a path selects then lie at one depth, none inside another.
bool IsPlainPath(std::string_view path, char separator) {
    bool stepStart = true;
    for (const char c : path) {
        if (c == separator && !stepStart) {
            stepStart = true;
        } else {
            if (c == '.' || !NXMLNames::Is(c, stepStart ? NXMLNames::START : NXMLNames::NAME))
                return false;
            stepStart = false;
        }
    }
    return !stepStart;
}

// The names listed so far, one after another with their zeros, up to the
// room the caller's buffer leaves: the list is cut at the first name that
// does not fit, so listing stops there. Elements nested under repeated names
// would otherwise list exponentially many.
class CNameList {
public:
    // Starts an empty list for a buffer of size bytes, whose final zero takes one.
    void Start(int size) {
        nRoom = static_cast<size_t>(std::max(size - 1, 0));
        bFull = false;
        sBytes.clear();
        vEnds.clear();
    }
    // False, adding nothing, once a name does not fit.
    bool Add(std::string_view prefix, std::string_view name) {
        if (!Take(prefix.size() + name.size() + 1))
            return false;
        sBytes.append(prefix).append(name).push_back('\0');
        vEnds.push_back(sBytes.size());
        return true;
    }
    // Lists again, one by one, the names from index first to index end.
    bool AddAgain(size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            const size_t begin = i ? vEnds[i - 1] : 0;
            if (!Take(vEnds[i] - begin))
                return false;
            sBytes.append(sBytes, begin, vEnds[i] - begin);
            vEnds.push_back(sBytes.size());
        }
        return true;
    }
    size_t Count() const { return vEnds.size(); }
    bool IsFull() const { return bFull; }
    // Writes the double-zero list into the buffer of the size the list was
    // started for; returns the bytes written (0 when that size is below 1).
    int Write(char* buffer, int size) const {
        if (size < 1)
            return 0;
        std::memcpy(buffer, sBytes.data(), sBytes.size());
        buffer[sBytes.size()] = 0;
        return static_cast<int>(sBytes.size() + 1);
    }

private:
    bool Take(size_t length) {
        if (bFull || length > nRoom) {
            bFull = true;
            return false;
        }
        nRoom -= length;
        return true;
    }

    std::string sBytes;
    std::vector<size_t> vEnds;  // where each name's zero ends
    size_t nRoom = 0;
    bool bFull = false;
};

// A child of an element whose entries are being listed.
struct SChildName {
    std::string_view name;  // narrow
    DOMNodeType nType;
    bool bHasItems;  // an element with attributes, or children other than text and comments
    // The first child of the element that bears the same name, and the names
    // listed for it.
    size_t nFirstOfName;
    size_t nFirstListed = 0;
    size_t nListed = 0;
};

// An element whose entries are being listed.
struct SEntryFrame {
    CComPtr<IXMLDOMNode> pElement;
    CComPtr<IXMLDOMNodeList> pChildren;  // taken when a child is first entered
    size_t nFirstChild = 0;              // the element's children in the lister's list of them
    size_t nEndChild = 0;
    size_t nNext = 0;
    size_t nPrefix = 0;     // the prefix's length before the element's name
    size_t nFirstName = 0;  // the list's count before the element's entries
    // The element is the first its path selects, and the path's elements lie
    // at one depth: a child's path then selects the element's own first
    // child of that name.
    bool bFirst = false;
    bool bPlain = false;
};

// Lists the entry names under a row: kept by the table, so that its
// buffers serve one listing after another.
class CEntryLister {
public:
    // The row's entries that fit in size bytes: its attributes, then for each
    // child other than a comment or text, the entries of the element the path
    // row/child selects, prefixed with the child's name and '.', or the
    // child's bare name when that element has none (or there is none). Walked
    // with a stack of its own, since data may nest deeper than any call stack
    // holds; the path is queried whole only where the element's own children
    // cannot stand for what it selects. A child name that repeats selects what
    // the first child of that name did: the names listed for it are listed
    // again.
    const CNameList& List(IXMLDOMNode* root, const std::string& row, IXMLDOMNode* element, int size);
    // The names of the node's children, narrow, into the list.
    const CNameList& ListChildren(IXMLDOMNode* node, int size);
    // What the row's element gave of its items in the last List, as its
    // get_itemValuesUTF8 gives them.
    const std::vector<SDOMItemValue>& RowAttributes() const { return vRowAttributes; }
    const std::vector<SDOMItemValue>& RowChildren() const { return vRowChildren; }

private:
    // Lists the element's attributes under the prefix and takes its children;
    // its items go into the vectors.
    void EnterElement(CComPtr<IXMLDOMNode> element, std::vector<SDOMItemValue>& attributes,
                      std::vector<SDOMItemValue>& children);
    // The narrow form of a UTF-8 name; valid until the next listing starts.
    std::string_view Narrow(const char* utf8);
    // The element the frame's child at index selects, or null.
    CComPtr<IXMLDOMNode> SelectChild(SEntryFrame& frame, size_t index);
    void Start(int size);

    CNameList oList;
    IXMLDOMNode* pRoot = nullptr;
    std::string sRowPath;
    std::string sPrefix;  // the dotted names from the row down, each ended by '.'
    std::vector<SEntryFrame> vFrames;
    std::vector<SChildName> vChildren;  // of every element on the stack, in stack order
    std::vector<const char*> vAttributeNames;
    std::vector<SDOMItemName> vChildNames;
    std::vector<SDOMItemValue> vAttributes;
    std::vector<SDOMItemValue> vChildItems;
    std::vector<SDOMItemValue> vRowAttributes;
    std::vector<SDOMItemValue> vRowChildren;
    std::vector<size_t> vByName;
    std::deque<std::string> vNarrowed;
};

void CEntryLister::Start(int size) {
    oList.Start(size);
    sPrefix.clear();
    vFrames.clear();
    vChildren.clear();
    vNarrowed.clear();
}

std::string_view CEntryLister::Narrow(const char* utf8) {
    if (!utf8)
        return {};
    const std::string_view name(utf8);
    if (IsASCIIText(name))
        return name;
    std::string& narrow = vNarrowed.emplace_back(name);
    NarrowOtherFromUTF8(narrow);
    return narrow;
}

void CEntryLister::EnterElement(CComPtr<IXMLDOMNode> element, std::vector<SDOMItemValue>& attributes,
                                std::vector<SDOMItemValue>& children) {
    SEntryFrame frame;
    frame.nFirstName = oList.Count();
    CheckHResult(element->get_itemValuesUTF8(&attributes, &children));
    for (const SDOMItemValue& attribute : attributes) {
        if (!oList.Add(sPrefix, Narrow(attribute.name)))
            break;
    }
    frame.nFirstChild = vChildren.size();
    for (const SDOMItemValue& child : children)
        vChildren.push_back({Narrow(child.name), child.type, child.hasItems, vChildren.size()});
    frame.nEndChild = vChildren.size();
    frame.nNext = frame.nFirstChild;
    // Each child learns the first of its name: ordered by name, then by place.
    if (frame.nEndChild - frame.nFirstChild > 1) {
        vByName.resize(frame.nEndChild - frame.nFirstChild);
        std::iota(vByName.begin(), vByName.end(), frame.nFirstChild);
        std::sort(vByName.begin(), vByName.end(), [&](size_t a, size_t b) {
            const int order = vChildren[a].name.compare(vChildren[b].name);
            return order != 0 ? order < 0 : a < b;
        });
        for (size_t i = 1; i < vByName.size(); ++i) {
            SChildName& child = vChildren[vByName[i]];
            const SChildName& before = vChildren[vByName[i - 1]];
            if (child.name == before.name)
                child.nFirstOfName = before.nFirstOfName;
        }
    }
    frame.pElement = std::move(element);
    vFrames.push_back(std::move(frame));
}

CComPtr<IXMLDOMNode> CEntryLister::SelectChild(SEntryFrame& frame, size_t index) {
    const SChildName& child = vChildren[index];
    CComPtr<IXMLDOMNode> selected;
    try {
        // No element before it bears its name (that would be listed): an
        // element the name selects plainly is then what its path selects.
        if (frame.bFirst && child.nType == NODE_ELEMENT && IsPlainStep(child.name)) {
            if (!frame.pChildren)
                CheckHResult(frame.pElement->get_childNodes(&frame.pChildren));
            CheckHResult(frame.pChildren->get_item(static_cast<LONG>(index - frame.nFirstChild), &selected));
        } else if (frame.bFirst) {
            selected = SelectNode(frame.pElement.Get(), std::string(child.name));
        }
        if (!selected) {
            const std::string path = sRowPath + "/" + DotsToSlashes(sPrefix) + std::string(child.name);
            selected = SelectNode(pRoot, path);
        }
    } catch (const _com_error&) {
        // No path names this child ("#cdata-section"): it has no entries
        // of its own and is listed by its name.
        selected.Reset();
    }
    return selected;
}

const CNameList& CEntryLister::List(IXMLDOMNode* root, const std::string& row, IXMLDOMNode* element,
                                    int size) {
    Start(size);
    pRoot = root;
    sRowPath = DotsToSlashes(row);
    vRowAttributes.clear();
    vRowChildren.clear();
    EnterElement(CComPtr<IXMLDOMNode>(element), vRowAttributes, vRowChildren);
    vFrames.back().bPlain = IsPlainPath(sRowPath, '/');
    vFrames.back().bFirst = vFrames.back().bPlain && row.find('.') == std::string::npos;
    while (!vFrames.empty() && !oList.IsFull()) {
        SEntryFrame& frame = vFrames.back();
        if (frame.nNext == frame.nEndChild) {
            if (vFrames.size() > 1) {
                if (oList.Count() == frame.nFirstName &&
                    !oList.Add(std::string_view(sPrefix).substr(0, sPrefix.size() - 1), {}))
                    break;
                // The frame's element is what the parent's current child selected.
                SChildName& child = vChildren[vFrames[vFrames.size() - 2].nNext - 1];
                child.nFirstListed = frame.nFirstName;
                child.nListed = oList.Count() - frame.nFirstName;
            }
            sPrefix.resize(frame.nPrefix);
            vChildren.resize(frame.nFirstChild);
            vFrames.pop_back();
            continue;
        }
        const size_t index = frame.nNext++;
        SChildName& child = vChildren[index];
        if (child.name == "#comment" || child.name == "#text")
            continue;
        if (child.nFirstOfName != index) {
            const SChildName& first = vChildren[child.nFirstOfName];
            oList.AddAgain(first.nFirstListed, first.nFirstListed + first.nListed);
            continue;
        }
        // The child itself is what its path selects (see SelectChild), and
        // it lists no entries of its own: its bare name stands, as entering
        // it would list.
        const bool bare =
            frame.bFirst && child.nType == NODE_ELEMENT && !child.bHasItems && IsPlainStep(child.name);
        CComPtr<IXMLDOMNode> selected = bare ? CComPtr<IXMLDOMNode>() : SelectChild(frame, index);
        if (!selected) {
            if (oList.Add(sPrefix, child.name)) {
                child.nFirstListed = oList.Count() - 1;
                child.nListed = 1;
            }
            continue;
        }
        const bool plain = frame.bPlain && IsPlainPath(child.name, '.');
        const bool first = plain && child.name.find('.') == std::string_view::npos;
        const size_t before = sPrefix.size();
        sPrefix.append(child.name).push_back('.');
        // Entering moves the frames and the children: frame and child are
        // not used past this point.
        EnterElement(std::move(selected), vAttributes, vChildItems);
        vFrames.back().nPrefix = before;
        vFrames.back().bPlain = plain;
        vFrames.back().bFirst = first;
    }
    return oList;
}

const CNameList& CEntryLister::ListChildren(IXMLDOMNode* node, int size) {
    Start(size);
    CheckHResult(node->get_itemNamesUTF8(&vAttributeNames, &vChildNames));
    for (const SDOMItemName& child : vChildNames) {
        if (!oList.Add({}, Narrow(child.name)))
            break;
    }
    return oList;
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
    // The element that the row and the entry's path in it (what comes before
    // the entry's last name, with its separator) select, or null.
    IXMLDOMNode* SelectElement(const char* row, std::string_view entryPath);
    // The text of the entry's node into sValue; false when there is none.
    bool ReadEntry(const char* row, const char* entry);
    void SetValue(const char* row, const char* entry, const _variant_t& value);

    CRefPtr<IDataStream> pStream;
    CComPtr<IXMLDOMDocument> pDocument;
    CComPtr<IXMLDOMNode> pRoot;
    bool bModified = false;
    bool bCanSave = true;
    // Reads come row after row: the element of the last row and entry path
    // read, which stands until the next write changes the document; from its
    // second read on, its values by name.
    std::string sSelectedRow;
    std::string sSelectedEntryPath;
    CComPtr<IXMLDOMNode> pSelected;
    bool bSelected = false;
    int nSelectedReads = 0;
    CElementValues oSelectedValues;
    // Kept between reads so that their text needs no new memory.
    std::string sPath;
    std::string sValue;
    CEntryLister oLister;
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

IXMLDOMNode* CDataTableXML::SelectElement(const char* row, std::string_view entryPath) {
    // Row and path as given: a path ending in a separator differs from none.
    if (bSelected && entryPath == sSelectedEntryPath && IsSameText(row, sSelectedRow))
        return pSelected.Get();
    bSelected = false;
    oSelectedValues.Clear();
    nSelectedReads = 0;
    sSelectedRow.assign(row);
    sSelectedEntryPath.assign(entryPath);
    sPath.assign(row);
    if (!entryPath.empty())
        sPath.append(".").append(entryPath.substr(0, entryPath.size() - 1));
    std::replace(sPath.begin(), sPath.end(), '.', '/');
    pSelected = SelectNode(Root(), sPath);
    bSelected = true;
    return pSelected.Get();
}

bool CDataTableXML::ReadEntry(const char* row, const char* entry) {
    Root();
    const char* name = entry;
    unsigned char nameBytes = 0;  // the name's bytes or'ed: it is ASCII below 0x80
    for (const char* c = entry; *c; ++c) {
        if (*c == '.' || *c == '/') {
            name = c + 1;
            nameBytes = 0;
        } else {
            nameBytes |= static_cast<unsigned char>(*c);
        }
    }
    IXMLDOMNode* element = SelectElement(row, std::string_view(entry, name - entry));
    if (!element)
        return false;
    // An ASCII name is its own UTF-8 form.
    const CUTF8Text converted(nameBytes < 0x80 ? nullptr : name);
    const char* utf8 = nameBytes < 0x80 ? name : converted.Get();
    if (!oSelectedValues.IsIndexed() && ++nSelectedReads == 2)
        oSelectedValues.Index(element);
    switch (oSelectedValues.Read(utf8, sValue)) {
        case CElementValues::FOUND:
            return true;
        case CElementValues::MISSING:
            return false;
        default:
            return ValueText(element, name, sValue);
    }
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
        return oLister.ListChildren(Root(), size).Write(buffer, size);
    } catch (...) {
        return 0;
    }
}

int CDataTableXML::GetEntryNames(const char* row, char* buffer, int size) {
    try {
        // A row without dots is the path that reading its entries selects:
        // the reads that follow find it selected.
        CComPtr<IXMLDOMNode> element = !row || std::strchr(row, '.')
                                           ? SelectNode(Root(), row)
                                           : CComPtr<IXMLDOMNode>(SelectElement(row, {}));
        if (!element)
            return 0;
        const CNameList& list = oLister.List(Root(), row, element.Get(), size);
        // The reads that follow find the row's values by the names just listed.
        if (element.Get() == pSelected.Get() && bSelected && !oSelectedValues.IsIndexed())
            oSelectedValues.Index(element.Get(), oLister.RowAttributes(), oLister.RowChildren());
        return list.Write(buffer, size);
    } catch (...) {
        return 0;
    }
}

void CDataTableXML::SetValue(const char* row, const char* entry, const _variant_t& value) {
    IXMLDOMNode* root = Root();
    bModified = true;
    bSelected = false;
    oSelectedValues.Clear();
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
