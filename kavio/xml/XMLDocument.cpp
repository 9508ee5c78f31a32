/*
 * Creates, loads, saves and queries XML documents through the COM document object, with a data
 * stream as their storage. InitXMLCOM has to run before CreateXMLDocument; loading and saving then
 * wrap the stream in an adaptor that the document object can use. Failed calls on the document
 * throw, except in SaveXMLDocumentOnClose, which keeps the COM error to itself. Text is taken from
 * a node as UTF-8 and made narrow in place, while HoldsNoDocument looks at a stream's bytes
 * without a document object.
 */
#include "kavio/xml/XMLDocument.h"

#include <cstdint>
#include <string_view>

#include "base/StringFormat.h"
#include "kavio/streams/StreamCOMAdaptor.h"
#include "kavio/xml/XMLNarrowText.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObjects.h"
#include "platform/com/Variant.h"
#include "platform/win32/CodePage.h"

namespace {

// COM is started by the first tree or table and stopped at unload.
struct SXMLCOM {
    bool bInitialized = false;
    ~SXMLCOM() {
        if (bInitialized)
            CoUninitialize();
    }
} theXMLCOM;

// An adaptor over the stream with one reference, released when it goes.
CComPtr<IStream> AdaptStream(IDataStream* stream) {
    CComPtr<IStream> adaptor;
    *&adaptor = new CStreamCOMAdaptor(stream);
    return adaptor;
}

constexpr int SCAN_CHUNK = 4096;  // even: UTF-16 units never straddle two chunks

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Follows text made of blanks and XML declarations ("<?xml" and a blank or
// "?", up to "?>"), one character at a time.
class CNoDocumentScanner {
public:
    // False once the text is anything more.
    bool Take(char c) {
        static constexpr std::string_view OPENING = "<?xml";
        if (nMatched == 0 && IsBlank(c))
            return true;
        if (nMatched < OPENING.size()) {
            if (c != OPENING[nMatched])
                return false;
            ++nMatched;
            return true;
        }
        if (nMatched == OPENING.size()) {
            if (!IsBlank(c) && c != '?')
                return false;  // "<?xml-stylesheet" and the like are instructions of their own
            // The character still goes on to the tests below, as it may be the "?" of a closing
            // that follows the name at once.
            ++nMatched;
        }
        if (bQuestion && c == '>') {
            nMatched = 0;
            bQuestion = false;
            return true;
        }
        bQuestion = c == '?';
        return true;
    }
    // Whether the text so far ends outside a declaration.
    bool IsComplete() const { return nMatched == 0; }

private:
    // 0 between declarations, 1 to 5 while the opening is matched, 6 inside a declaration until
    // its closing "?>".
    size_t nMatched = 0;
    bool bQuestion = false;
};

}  // namespace

void ReportAnsiCodePageFallback() {
    // The page reported last, so that repeated calls trace it once. It starts as UTF-8 because
    // using UTF-8 is no fallback there.
    static UINT reportedPage = CP_UTF8;
    const UINT page = GetACP();
    if (page == reportedPage || IsCodePageSupported(page))
        return;
    reportedPage = page;
    DebugTrace("ANSI code page %u is unknown to the converter: XML text is read and written as UTF-8\n",
               page);
}

void InitXMLCOM() {
    if (!theXMLCOM.bInitialized) {
        CoInitialize(nullptr);
        theXMLCOM.bInitialized = true;
    }
}

CComPtr<IXMLDOMDocument> CreateXMLDocument() {
    CLSID clsid;
    CheckHResult(CLSIDFromProgID(_bstr_t("Microsoft.XMLDOM").GetBSTR(), &clsid));
    CComPtr<IXMLDOMDocument> document;
    CheckHResult(CoCreateInstance(clsid, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                  IID_IXMLDOMDocument, reinterpret_cast<void**>(&document)));
    if (!document)
        _com_issue_error(E_POINTER);
    // Makes load return only once the document is parsed, so that LoadXMLDocument can go by its
    // answer.
    CheckHResult(document->put_async(VARIANT_FALSE));
    return document;
}

bool LoadXMLDocument(IXMLDOMDocument* document, IDataStream* stream) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CheckHResult(document->load(_variant_t(AdaptStream(stream).Get()), &loaded));
    return loaded == VARIANT_TRUE;
}

void SaveXMLDocument(IXMLDOMDocument* document, IDataStream* stream) {
    CheckHResult(document->save(_variant_t(AdaptStream(stream).Get())));
    // A shorter document leaves the tail of an older one behind it: when 600 bytes are written
    // over 900, the last 300 are cut, as they would make the file unreadable.
    if (stream->GetSize() > stream->GetPos())
        stream->SetSize(stream->GetPos());
}

// Meant for destructors, which must not throw: a save that fails with a COM error is dropped, and
// the caller is not told.
void SaveXMLDocumentOnClose(IXMLDOMDocument* document, IDataStream* stream) noexcept {
    try {
        SaveXMLDocument(document, stream);
    } catch (const _com_error&) {
    }
}

// True for an empty stream and for one with only blanks and whole declarations. Reading moves the
// stream, so a caller that wants the text afterwards has to move it back.
bool HoldsNoDocument(IDataStream* stream) {
    // Bytes the stream holds but does not give (it was opened only for
    // writing) may be anything.
    int64_t unseen = static_cast<int64_t>(stream->GetSize()) - stream->GetPos();
    CNoDocumentScanner scanner;
    char chunk[SCAN_CHUNK];
    bool first = true;
    size_t step = 1;   // UTF-16 text: the ASCII byte of each two-byte unit, the other zero
    size_t ascii = 0;  // where in a unit that byte is
    for (;;) {
        const int read = stream->Read(chunk, SCAN_CHUNK);
        if (read <= 0)
            break;
        unseen -= read;
        std::string_view bytes(chunk, static_cast<size_t>(read));
        if (first) {
            first = false;
            if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
                step = 2;
                ascii = bytes[0] == '\xFF' ? 0 : 1;
                bytes.remove_prefix(2);
            }
        }
        if (bytes.size() % step != 0)
            return false;
        for (size_t i = 0; i < bytes.size(); i += step) {
            // A "<" in little-endian UTF-16 is the bytes 3C 00: ascii is 0, so the second byte has
            // to be zero and the first goes to the scanner. Big-endian swaps the two.
            if ((step == 2 && bytes[i + 1 - ascii] != 0) || !scanner.Take(bytes[i + ascii]))
                return false;
        }
    }
    // Bytes never given count as a document: with size 100 and nothing read, unseen stays 100 and
    // the answer is false.
    return scanner.IsComplete() && unseen <= 0;
}

void NodeText(IXMLDOMNode* node, std::string& text) {
    text.clear();
    if (node)
        CheckHResult(node->get_textUTF8(&text));
    NarrowFromUTF8(text);
}

CComPtr<IXMLDOMNode> SelectNode(IXMLDOMNode* from, const char* query) {
    CComPtr<IXMLDOMNode> node;
    CheckHResult(from->selectSingleNodeUTF8(CUTF8Text(query).Get(), &node));
    return node;
}

CComPtr<IXMLDOMNode> SelectNode(IXMLDOMNode* from, const std::string& query) {
    return SelectNode(from, query.c_str());
}

bool ValueText(IXMLDOMNode* node, const char* name, std::string& text) {
    const CUTF8Text utf8(name);
    // A missing attribute gives a success code other than S_OK, which passes the check; the name
    // is then tried as a path.
    if (CheckHResult(node->getAttributeUTF8(utf8.Get(), &text)) == S_OK) {
        NarrowFromUTF8(text);
        return true;
    }
    CComPtr<IXMLDOMNode> value;
    CheckHResult(node->selectSingleNodeUTF8(utf8.Get(), &value));
    if (!value)
        return false;
    NodeText(value.Get(), text);
    return true;
}

void AppendDeclaration(IXMLDOMDocument* document) {
    CComPtr<IXMLDOMProcessingInstruction> declaration;
    CheckHResult(document->createProcessingInstruction(_bstr_t("xml").GetBSTR(),
                                                       _bstr_t("version=\"1.0\"").GetBSTR(), &declaration));
    CheckHResult(document->appendChild(declaration.Get(), nullptr));
}

CComPtr<IXMLDOMElement> AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent,
                                      const std::string& name) {
    CComPtr<IXMLDOMElement> element;
    CheckHResult(document->createElement(_bstr_t(name).GetBSTR(), &element));
    // Without a parent the element becomes the root of the document.
    CheckHResult((parent ? parent : document)->appendChild(element.Get(), nullptr));
    return element;
}
