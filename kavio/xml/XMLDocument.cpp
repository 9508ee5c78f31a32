#include "kavio/xml/XMLDocument.h"

#include "base/StringFormat.h"
#include "kavio/streams/StreamCOMAdaptor.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObjects.h"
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

VARIANT StreamVariant(IStream* stream) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    value.punkVal = stream;
    return value;
}

// An adaptor over the stream with one reference, released when it goes.
CComPtr<IStream> AdaptStream(IDataStream* stream) {
    CComPtr<IStream> adaptor;
    *&adaptor = new CStreamCOMAdaptor(stream);
    return adaptor;
}

}  // namespace

void ReportAnsiCodePageFallback() {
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
    CheckHResult(document->put_async(VARIANT_FALSE));
    return document;
}

bool LoadXMLDocument(IXMLDOMDocument* document, IDataStream* stream) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CheckHResult(document->load(StreamVariant(AdaptStream(stream).Get()), &loaded));
    return loaded == VARIANT_TRUE;
}

void SaveXMLDocument(IXMLDOMDocument* document, IDataStream* stream) {
    CheckHResult(document->save(StreamVariant(AdaptStream(stream).Get())));
    if (stream->GetSize() > stream->GetPos())
        stream->SetSize(stream->GetPos());
}

void SaveXMLDocumentOnClose(IXMLDOMDocument* document, IDataStream* stream) noexcept {
    try {
        SaveXMLDocument(document, stream);
    } catch (const _com_error&) {
    }
}

std::string NodeText(IXMLDOMNode* node) {
    _bstr_t text;
    if (node)
        CheckHResult(node->get_text(text.GetAddress()));
    return text.narrow();
}

CComPtr<IXMLDOMNode> SelectNode(IXMLDOMNode* from, const std::string& query) {
    CComPtr<IXMLDOMNode> node;
    CheckHResult(from->selectSingleNode(_bstr_t(query).GetBSTR(), &node));
    return node;
}

std::string NodeName(IXMLDOMNode* node) {
    _bstr_t name;
    CheckHResult(node->get_nodeName(name.GetAddress()));
    return name.narrow();
}

CComPtr<IXMLDOMNode> AttributeNode(IXMLDOMNode* node, const std::string& name) {
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    CComPtr<IXMLDOMNode> attribute;
    if (CheckHResult(node->get_attributes(&attributes)) == S_OK && attributes)
        CheckHResult(attributes->getNamedItem(_bstr_t(name).GetBSTR(), &attribute));
    return attribute;
}

CComPtr<IXMLDOMNode> ValueNode(IXMLDOMNode* node, const std::string& name) {
    CComPtr<IXMLDOMNode> value = AttributeNode(node, name);
    return value ? value : SelectNode(node, name);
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
    CheckHResult((parent ? parent : document)->appendChild(element.Get(), nullptr));
    return element;
}
