#include <pugixml.hpp>

#include <algorithm>

#include "platform/com/ComObjects.h"
#include "platform/com/ComPtr.h"
#include "platform/msxml/DOMNode.h"
#include "platform/msxml/DocumentEncoding.h"

namespace {

constexpr unsigned PARSE_FLAGS =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
constexpr ULONG READ_CHUNK = 65536;
// Room taken ahead for the bytes a stream says it holds: knowing their count
// saves growing the buffer chunk by chunk. A stream opened only for writing
// may hold far more than it gives.
constexpr ULONGLONG MAX_RESERVED = 256 << 20;

CComPtr<IStream> StreamOf(const VARIANT& variant) {
    if (variant.vt != VT_UNKNOWN || !variant.punkVal)
        return {};
    return CComPtr<IUnknown>(variant.punkVal).As<IStream>(IID_IStream);
}

// What the stream holds past its position, as far as its end can be sought
// and at most MAX_RESERVED; 0 when it cannot tell. Leaves the position as it was.
size_t RemainingBytes(IStream* stream) {
    const LARGE_INTEGER zero{};
    ULARGE_INTEGER position{}, end{};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &position)) ||
        static_cast<LONGLONG>(position.QuadPart) < 0)
        return 0;
    const bool ended = SUCCEEDED(stream->Seek(zero, STREAM_SEEK_END, &end));
    LARGE_INTEGER back{};
    back.QuadPart = static_cast<LONGLONG>(position.QuadPart);
    if (FAILED(stream->Seek(back, STREAM_SEEK_SET, nullptr)) || !ended || end.QuadPart <= position.QuadPart)
        return 0;
    return static_cast<size_t>(std::min<ULONGLONG>(end.QuadPart - position.QuadPart, MAX_RESERVED));
}

// A document holds exactly one element, and no text, at its top level.
bool HasOneRoot(const pugi::xml_document& doc) {
    int elements = 0;
    for (pugi::xml_node child : doc.children()) {
        if (child.type() == pugi::node_element)
            ++elements;
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

// The encoding the document's XML declaration names, or an empty string.
std::string DeclaredEncoding(const pugi::xml_document& doc) {
    const pugi::xml_node first = doc.first_child();
    if (first.type() == pugi::node_declaration)
        return first.attribute("encoding").value();
    if (first.type() == pugi::node_pi && std::string_view(first.name()) == "xml")
        return FindDeclaredEncoding(first.value());
    return {};
}

struct CStringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

class CDOMDocument final : public CTDOMNode<IXMLDOMDocument> {
public:
    CDOMDocument() : CTDOMNode(NewDocumentData(), {}) { node = pData->doc; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IXMLDOMNode || iid == IID_IXMLDOMDocument) {
            *object = static_cast<IXMLDOMDocument*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT put_async(VARIANT_BOOL async) override { return async ? E_NOTIMPL : S_OK; }

    HRESULT createElement(BSTR tagName, IXMLDOMElement** element) override {
        const std::string name = ToUTF8(tagName);
        if (!element)
            return E_POINTER;
        if (!IsXMLName(name))
            return E_INVALIDARG;
        pugi::xml_node created = pData->Limbo().append_child(name.c_str());
        CComPtr<IXMLDOMNode> node;
        *&node = CreateNodeObject(pData, created);
        return node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
    }

    HRESULT createTextNode(BSTR data, IXMLDOMText** text) override {
        if (!text)
            return E_POINTER;
        pugi::xml_node created = pData->Limbo().append_child(pugi::node_pcdata);
        created.set_value(ToUTF8(data).c_str());
        *text = CreateNodeObject(pData, created);
        return S_OK;
    }

    HRESULT createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) override {
        const std::string name = ToUTF8(target);
        if (!pi)
            return E_POINTER;
        if (!IsXMLName(name))
            return E_INVALIDARG;
        pugi::xml_node created = pData->Limbo().append_child(pugi::node_pi);
        created.set_name(name.c_str());
        created.set_value(ToUTF8(data).c_str());
        *pi = CreateNodeObject(pData, created);
        return S_OK;
    }

    HRESULT load(VARIANT source, VARIANT_BOOL* successful) override {
        CComPtr<IStream> stream = StreamOf(source);
        if (!stream)
            return E_INVALIDARG;
        std::string bytes;
        bytes.reserve(RemainingBytes(stream.Get()) + READ_CHUNK);
        for (;;) {
            const size_t size = bytes.size();
            bytes.resize(size + READ_CHUNK);
            ULONG read = 0;
            const HRESULT hr = stream->Read(bytes.data() + size, READ_CHUNK, &read);
            bytes.resize(size + (FAILED(hr) ? 0 : std::min(read, READ_CHUNK)));
            if (FAILED(hr) || read == 0)
                break;
        }
        // Nodes handed out before keep the old data; the document starts afresh.
        pData = NewDocumentData();
        node = pData->doc;
        bool parsed = false;
        if (std::optional<std::string> text = DecodeDocument(std::move(bytes))) {
            // Parsed where it lies: the document's strings point into it.
            pData->text = std::move(*text);
            parsed = pData->doc.load_buffer_inplace(pData->text.data(), pData->text.size(), PARSE_FLAGS,
                                                    pugi::encoding_utf8) &&
                     HasOneRoot(pData->doc);
        }
        if (!parsed) {
            pData->doc.reset();
            pData->text.clear();
        }
        if (successful)
            *successful = parsed ? VARIANT_TRUE : VARIANT_FALSE;
        return parsed ? S_OK : S_FALSE;
    }

    HRESULT save(VARIANT destination) override {
        CComPtr<IStream> stream = StreamOf(destination);
        if (!stream)
            return E_INVALIDARG;
        // No indentation: the text of an element nested n deep would carry
        // n tabs a line, which grows with the square of the depth. Only the
        // nodes at the top stand on lines of their own.
        CStringWriter writer;
        for (pugi::xml_node child : pData->doc.children()) {
            if (child != pData->limbo) {
                child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
                writer.text += '\n';
            }
        }
        const std::optional<std::string> bytes = EncodeDocument(writer.text, DeclaredEncoding(pData->doc));
        if (!bytes)
            return E_FAIL;
        return WriteDocumentBytes(stream.Get(), bytes->data(), bytes->size());
    }
};

HRESULT CreateDOMDocument(REFIID iid, LPVOID* object) {
    CComPtr<IXMLDOMDocument> document;
    *&document = new CDOMDocument;
    return document->QueryInterface(iid, object);
}

}  // namespace

bool RegisterDOMDocumentClass() {
    return CoRegisterClass(L"Microsoft.XMLDOM", CLSID_DOMDocument, CreateDOMDocument);
}
