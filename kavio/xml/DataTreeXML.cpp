/*
 * Writes nested chunks of numbers, strings and raw bytes as an XML document, or reads them back,
 * through one set of calls whose mode is fixed at creation. Reading moves a current node through
 * the loaded document; writing grows the document under a current element. StartChunk and
 * StartContainerChunk save the place on the stack of the mode in use, and FinishChunk and
 * FinishContainerChunk go back to it, so the calls have to pair up. New elements join the document
 * at once, and the destructor of a writing tree saves it.
 */
#include "kavio/xml/DataTreeXML.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "kavio/xml/XMLDocument.h"
#include "kavio/xml/XMLNarrowText.h"
#include "kavio/xml/XMLValueText.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace {

const char* ContainerName(const char* name) { return name && *name ? name : "data"; }

// The path from the holder of a container to its entries: "units" gives "units/item", a null name
// "data/item".
std::string ItemsOf(const char* container) { return std::string(ContainerName(container)) + "/item"; }

// The text with each character that XML cannot hold, even as a reference
// (the controls other than tab, line feed and carriage return, surrogates,
// U+FFFE and U+FFFF), replaced by U+FFFD: what outside data put into a value,
// such as a player's name, cannot make the written file unreadable.
_bstr_t XmlCharacters(const _bstr_t& text) {
    std::wstring characters(text.c_str(), text.length());
    for (wchar_t& c : characters) {
        const bool control = c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r';
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        // With a 16-bit wchar_t the last test never holds; with a 32-bit one it catches values
        // past the end of Unicode.
        if (control || surrogate || c == 0xFFFE || c == 0xFFFF || static_cast<uint32_t>(c) > 0x10FFFF)
            c = 0xFFFD;
    }
    // The false hands the new string over without a second copy; its length is that of the input.
    return _bstr_t(SysAllocStringLen(characters.data(), static_cast<UINT>(characters.size())), false);
}

// The narrow form of a text, cut to what a string length (an int) can count.
std::string NarrowText(const _bstr_t& text) {
    std::string narrow = text.narrow();
    if (narrow.size() > INT_MAX)
        narrow.resize(INT_MAX);
    return narrow;
}

// A container open for reading: its list is taken once, and StartContainerElement picks entries
// from it by index.
struct SReadContainer {
    CComPtr<IXMLDOMNodeList> pItems;
    int nIndex;
};

class CDataTreeXML final : public CTRefCount<IDataTree> {
public:
    CDataTreeXML(IDataStream* stream, int mode, const char* rootName);
    ~CDataTreeXML() override;

    bool IsReading() override { return nMode == DTM_READ; }
    int StartChunk(const char* name) override;
    void FinishChunk() override;
    int GetStringLength() override;
    bool DataChunkRaw(void* data, int length) override;
    bool DataChunkWString(wchar_t* buffer) override;
    bool DataChunkString(char* buffer) override;
    bool DataChunkDouble(const char* name, double* value) override;
    bool DataChunkInt(const char* name, int* value) override;
    int CountContainerElements(const char* name) override;
    bool StartContainerElement(int index) override;
    bool StartContainerChunk(const char* name) override;
    void FinishContainerChunk() override;

private:
    // Reading: the current node, or the COM error exception when there is none.
    IXMLDOMNode* Current() const;
    // Reading: the text of the named attribute of the current node or, when
    // there is none, of the first node the name selects under it.
    bool ReadValue(const char* name, std::string& text);
    bool WriteValue(const char* name, const char* text);
    bool WriteText(const _bstr_t& text);
    // Reading, with a current node: its text, and the narrow form whose
    // length GetStringLength answers.
    _bstr_t CurrentWideText() const;
    std::string CurrentText() const;
    void ReportMissingDocument(const char* chunk);

    CRefPtr<IDataStream> pStream;
    CComPtr<IXMLDOMDocument> pDocument;

    std::vector<CComPtr<IXMLDOMNode>> vNodeStack;
    std::vector<SReadContainer> vReadContainers;
    CComPtr<IXMLDOMNode> pCurrentNode;

    std::vector<CComPtr<IXMLDOMElement>> vElementStack;
    std::vector<CComPtr<IXMLDOMElement>> vWriteContainers;
    CComPtr<IXMLDOMElement> pCurrentElement;

    int nMode;
};

CDataTreeXML::CDataTreeXML(IDataStream* stream, int mode, const char* rootName)
    : pStream(stream), pDocument(CreateXMLDocument()), nMode(mode) {
    if (IsReading()) {
        if (!pStream || !LoadXMLDocument(pDocument.Get(), pStream))
            return;
        // The document itself is the first current node, so that the root element is found by name
        // like any other chunk.
        pCurrentNode = pDocument.As<IXMLDOMNode>(IID_IXMLDOMNode);
        vNodeStack.push_back(pCurrentNode);
    } else {
        // Has to come before StartChunk appends the root, since a declaration may stand only at
        // the start of a document.
        AppendDeclaration(pDocument.Get());
    }
    StartChunk(rootName);
}

CDataTreeXML::~CDataTreeXML() {
    // Only lets go of the current place: chunks left open are saved too, as their elements are in
    // the document already.
    FinishChunk();
    // A tree that only read leaves its stream as it found it.
    if (IsReading() || !pStream)
        return;
    SaveXMLDocumentOnClose(pDocument.Get(), pStream);
}

IXMLDOMNode* CDataTreeXML::Current() const {
    if (!pCurrentNode)
        _com_issue_error(E_POINTER);
    return pCurrentNode.Get();
}

void CDataTreeXML::ReportMissingDocument(const char* chunk) {
    SStorageElementStats stats{};
    if (pStream)
        pStream->GetStats(&stats);
    if (stats.pszName && *stats.pszName)
        DebugTrace("Can't start chunk \"%s\" from XML file \"%s\"\n", chunk, stats.pszName);
    else
        DebugTrace("Can't start chunk \"%s\" from unknown XML file\n", chunk);
}

// Answers 1 when the chunk is open, 0 when a reading tree finds no such node, and -1 for a null or
// empty name. Only 1 calls for a FinishChunk: the other two leave the current place as it was.
int CDataTreeXML::StartChunk(const char* name) {
    if (!name || !*name)
        return -1;
    if (IsReading()) {
        if (!pCurrentNode) {
            ReportMissingDocument(name);
            _com_issue_error(E_POINTER);
        }
        // Pushed before the lookup, so that the FinishChunk below can undo a failed one by popping
        // it again.
        vNodeStack.push_back(pCurrentNode);
        pCurrentNode = SelectNode(pCurrentNode.Get(), name);
        if (pCurrentNode)
            return 1;
    } else {
        // Nothing is current before the root is made, so its parent is null and it goes under the
        // document. Later, starting "pos" inside "hero" pushes "hero" and makes it the parent.
        if (pCurrentElement)
            vElementStack.push_back(pCurrentElement);
        IXMLDOMElement* parent = vElementStack.empty() ? nullptr : vElementStack.back().Get();
        pCurrentElement = AppendElement(pDocument.Get(), parent, name);
        if (pCurrentElement)
            return 1;
    }
    FinishChunk();
    return 0;
}

void CDataTreeXML::FinishChunk() {
    if (IsReading()) {
        pCurrentNode.Reset();
        if (!vNodeStack.empty()) {
            pCurrentNode = vNodeStack.back();
            vNodeStack.pop_back();
        }
    } else {
        pCurrentElement.Reset();
        if (!vElementStack.empty()) {
            pCurrentElement = vElementStack.back();
            vElementStack.pop_back();
        }
    }
}

// Leaves out the terminating zero, so the buffer for a string read needs one character more. A
// writing tree answers 0.
int CDataTreeXML::GetStringLength() {
    if (!IsReading() || !pCurrentNode)
        return 0;
    return static_cast<int>(CurrentText().size());
}

_bstr_t CDataTreeXML::CurrentWideText() const {
    _bstr_t text;
    CheckHResult(pCurrentNode->get_text(text.GetAddress()));
    return text;
}

std::string CDataTreeXML::CurrentText() const {
    std::string text;
    NodeText(pCurrentNode.Get(), text);
    if (text.size() > INT_MAX)
        text.resize(INT_MAX);
    return text;
}

// Adds to the text rather than replacing it: "ab" and then "cd" written in one chunk read back as
// "abcd".
bool CDataTreeXML::WriteText(const _bstr_t& text) {
    if (!pCurrentElement)
        return false;
    CComPtr<IXMLDOMText> node;
    CheckHResult(pDocument->createTextNode(XmlCharacters(text).GetBSTR(), &node));
    CheckHResult(pCurrentElement->appendChild(node.Get(), nullptr));
    return true;
}

// Both string reads copy no more characters than GetStringLength answered,
// the narrow length the caller sized the buffer from, whatever the code page.
bool CDataTreeXML::DataChunkString(char* buffer) {
    if (!IsReading())
        return WriteText(_bstr_t(buffer));
    if (!pCurrentNode)
        return false;
    const std::string text = CurrentText();
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool CDataTreeXML::DataChunkWString(wchar_t* buffer) {
    if (!IsReading())
        return WriteText(_bstr_t(static_cast<const wchar_t*>(buffer)));
    if (!pCurrentNode)
        return false;
    const _bstr_t text = CurrentWideText();
    // The two lengths can differ: "né" is two wide characters but three bytes where the code page
    // is UTF-8, and two are copied. The smaller keeps within both the text and the length the
    // caller was told.
    const size_t length = std::min<size_t>(text.length(), NarrowText(text).size());
    std::wmemcpy(buffer, text.c_str(), length);
    buffer[length] = 0;
    return true;
}

bool CDataTreeXML::DataChunkRaw(void* data, int length) {
    if (!IsReading())
        return WriteText(_bstr_t(BytesToHex(data, length)));
    if (!pCurrentNode)
        return false;
    HexToBytes(CurrentText(), data, length);
    return true;
}

bool CDataTreeXML::ReadValue(const char* name, std::string& text) { return ValueText(Current(), name, text); }

bool CDataTreeXML::WriteValue(const char* name, const char* text) {
    if (!pCurrentElement)
        return false;
    CheckHResult(
        pCurrentElement->setAttribute(_bstr_t(name).GetBSTR(), _variant_t(XmlCharacters(_bstr_t(text)))));
    return true;
}

// When the value is absent, reading answers false and leaves *value alone, so a default put there
// beforehand stays.
bool CDataTreeXML::DataChunkInt(const char* name, int* value) {
    if (!IsReading())
        return WriteValue(name, FormatString("%d", *value).c_str());
    std::string text;
    if (!ReadValue(name, text))
        return false;
    *value = ScanInteger(text.c_str());
    return true;
}

bool CDataTreeXML::DataChunkDouble(const char* name, double* value) {
    // Six significant digits are kept: 1234567.0 is written as 1.23457e+06.
    if (!IsReading())
        return WriteValue(name, FormatString("%lg", *value).c_str());
    std::string text;
    if (!ReadValue(name, text))
        return false;
    *value = ScanDouble(text.c_str());
    return true;
}

// Looks from the current node and opens nothing, so it can be asked before StartContainerChunk. A
// missing container counts 0.
int CDataTreeXML::CountContainerElements(const char* name) {
    if (!IsReading())
        return 0;
    CComPtr<IXMLDOMNodeList> items;
    CheckHResult(Current()->selectNodesUTF8(CUTF8Text(ItemsOf(name).c_str()).Get(), &items));
    LONG length = 0;
    CheckHResult(items->get_length(&length));
    return length;
}

bool CDataTreeXML::StartContainerChunk(const char* name) {
    if (!IsReading()) {
        if (pCurrentElement)
            vElementStack.push_back(pCurrentElement);
        CComPtr<IXMLDOMElement> container =
            AppendElement(pDocument.Get(), pCurrentElement.Get(), ContainerName(name));
        vWriteContainers.push_back(container);
        return static_cast<bool>(container);
    }
    IXMLDOMNode* current = Current();
    // A missing container is refused before anything is pushed, so no FinishContainerChunk may
    // follow a false answer here.
    if (!SelectNode(current, ContainerName(name)))
        return false;
    vNodeStack.push_back(pCurrentNode);
    SReadContainer container{{}, -1};
    CheckHResult(current->selectNodesUTF8(CUTF8Text(ItemsOf(name).c_str()).Get(), &container.pItems));
    vReadContainers.push_back(std::move(container));
    return true;
}

// Makes the entry current in place of the one before, without a push: StartContainerChunk saved
// the holder of the container, and one FinishContainerChunk returns to it after however many
// entries. The index serves reading only; writing appends in call order.
bool CDataTreeXML::StartContainerElement(int index) {
    if (!IsReading()) {
        if (vWriteContainers.empty())
            return false;
        pCurrentElement = AppendElement(pDocument.Get(), vWriteContainers.back().Get(), "item");
        return static_cast<bool>(pCurrentElement);
    }
    if (vReadContainers.empty())
        _com_issue_error(E_POINTER);
    SReadContainer& container = vReadContainers.back();
    container.nIndex = index;
    CheckHResult(container.pItems->get_item(index, &pCurrentNode));
    return static_cast<bool>(pCurrentNode);
}

// Goes back to the holder of the container, then drops the container, so that an outer one is last
// again.
void CDataTreeXML::FinishContainerChunk() {
    FinishChunk();
    if (IsReading() && !vReadContainers.empty())
        vReadContainers.pop_back();
    else if (!IsReading() && !vWriteContainers.empty())
        vWriteContainers.pop_back();
}

}  // namespace

IDataTree* CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName) {
    // Needed first, because the constructor creates the document through COM.
    InitXMLCOM();
    ReportAnsiCodePageFallback();
    return new CDataTreeXML(stream, mode, rootName);
}
