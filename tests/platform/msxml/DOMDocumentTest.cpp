/*
 * Checks an XML document object through its COM interfaces: parsing bytes, selecting nodes by
 * path, building and editing trees, and saving back to bytes. The fixture makes a new document for
 * each test and hands it text through an in-memory stream, so a load and a save run the same
 * IStream path without touching a disk. Tests then read the result through small helpers that
 * select, count and name nodes. The UTF-8 calls are mostly checked against the wide or
 * item-by-item calls on the same tree, so the two forms must agree. The last tests cover extreme
 * nesting, output near the 32-bit write limit, and nodes kept after their document has gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/ComObjects.h"
#include "platform/com/ComPtr.h"
#include "platform/msxml/DocumentEncoding.h"
#include "platform/msxml/MSXML.h"
#include "tests/support/NestedXML.h"

namespace {

// An IStream that lives on the test's stack; the operations a document does
// not use answer E_NOTIMPL.
class CTestStream : public IStream {
public:
    // Answers for IUnknown and IStream alone; any other interface gets a null pointer and
    // E_NOINTERFACE. Success adds a reference, as COM requires, so the caller owes a Release.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown || iid == IID_IStream ? this : nullptr;
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++nRefs; }
    // Only counts. Reaching zero deletes nothing, because the object belongs to the test's stack
    // frame and must outlive its users there.
    ULONG Release() override { return --nRefs; }
    HRESULT Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    // Writes reach the test's object at once, so there is nothing left to commit and success is
    // the true answer.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

protected:
    // Protected and not virtual: nobody can delete a stream through this base, which fits objects
    // that live on the stack.
    ~CTestStream() = default;

private:
    // Starts at 1 for the test that declares the object, so balanced AddRef and Release calls
    // bring it back to 1, not to 0.
    ULONG nRefs = 1;
};

// The bytes a document is loaded from or saved to.
class CStringStream final : public CTestStream {
public:
    std::string bytes;
    // One position shared by reads and writes. It stays within 0 and the size of the bytes, which
    // keeps the subtractions below from wrapping around.
    size_t nPos = 0;

    explicit CStringStream(std::string text = {}) : bytes(std::move(text)) {}

    // Gives what is left when less than the asked size remains. At the end that is 0 bytes, still
    // with S_OK, so a reader must tell the end by the count and not by the result.
    HRESULT Read(void* data, ULONG size, ULONG* read) override {
        const size_t n = std::min<size_t>(size, bytes.size() - nPos);
        std::copy_n(bytes.data() + nPos, n, static_cast<char*>(data));
        nPos += n;
        *read = static_cast<ULONG>(n);
        return S_OK;
    }
    HRESULT Write(const void* data, ULONG size, ULONG* written) override {
        // Overwrites from the position and grows the string where the data runs past its end. With
        // 4 bytes held and the position at 2, a write of 3 replaces the last 2 and leaves 5 bytes.
        bytes.replace(nPos, std::min<size_t>(size, bytes.size() - nPos), static_cast<const char*>(data),
                      size);
        nPos += size;
        *written = size;
        return S_OK;
    }
};

// Counts the bytes it is given and keeps none.
class CCountingStream final : public CTestStream {
public:
    // Never looks at the data pointer, so a test may claim a size far larger than the buffer
    // behind it.
    HRESULT Write(const void*, ULONG size, ULONG* written) override {
        nWrites += 1;
        nBytes += size;
        *written = size;
        return S_OK;
    }

    int nWrites = 0;
    // 64 bits wide, so that adding up 32-bit write sizes does not wrap and hide an oversized
    // output.
    uint64_t nBytes = 0;
};

// Needs a node that is not null. A failing call is recorded as a test failure but does not stop
// the test, since a helper that returns a value cannot use the ASSERT forms.
std::wstring Text(IXMLDOMNode* node) {
    _bstr_t text;
    EXPECT_EQ(node->get_text(text.GetAddress()), S_OK);
    return text.c_str();
}

std::wstring Name(IXMLDOMNode* node) {
    _bstr_t name;
    EXPECT_EQ(node->get_nodeName(name.GetAddress()), S_OK);
    return name.c_str();
}

// COM is initialised before the document is created and closed after it is released, once for each
// test, so no document state passes from one test to the next.
class DOMDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"Microsoft.XMLDOM", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                   IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc)),
                  S_OK);
        // With asynchronous loading off, load returns only when parsing is over, so its result and
        // the tree can be read straight after the call.
        ASSERT_EQ(doc->put_async(VARIANT_FALSE), S_OK);
    }
    void TearDown() override {
        // The document must be released while COM is still initialised, so this comes before
        // CoUninitialize.
        doc.Reset();
        CoUninitialize();
    }

    // Loads the text as raw bytes, so its encoding is for the document to find out. Text that does
    // not parse is not a COM error: the call answers S_FALSE and sets the flag to false, and the
    // two must agree. The flag starts as true, so an S_FALSE that leaves it unwritten is caught.
    bool Load(const std::string& text) {
        CStringStream stream(text);
        VARIANT_BOOL ok = VARIANT_TRUE;
        const HRESULT hr = doc->load(_variant_t(&stream), &ok);
        EXPECT_EQ(hr, ok ? S_OK : S_FALSE);
        return ok == VARIANT_TRUE;
    }

    // Returns the exact bytes written, in the document's own encoding, so tests can compare the
    // output byte for byte.
    std::string Save() {
        CStringStream stream;
        EXPECT_EQ(doc->save(_variant_t(&stream)), S_OK);
        return stream.bytes;
    }

    // Gives a null pointer when nothing matches. That case answers with a success code, so only a
    // failing call, such as one for a malformed path, is recorded as a test failure here.
    CComPtr<IXMLDOMNode> Select(IXMLDOMNode* from, const wchar_t* query) {
        CComPtr<IXMLDOMNode> node;
        EXPECT_TRUE(SUCCEEDED(from->selectSingleNode(_bstr_t(query).GetBSTR(), &node)));
        return node;
    }

    LONG Count(IXMLDOMNode* from, const wchar_t* query) {
        CComPtr<IXMLDOMNodeList> list;
        EXPECT_EQ(from->selectNodes(_bstr_t(query).GetBSTR(), &list), S_OK);
        // Starts at -1 so that a length which was never written cannot pass for an empty list.
        LONG length = -1;
        list->get_length(&length);
        return length;
    }

    CComPtr<IXMLDOMDocument> doc;
};

// Covers reading by path, by child index and by attribute name, together with the answers for
// things that are not there.
TEST_F(DOMDocumentTest, ReadsTextAttributesAndNamesOfALoadedDocument) {
    ASSERT_TRUE(
        Load("<?xml version=\"1.0\"?>\n<base>\n  <!-- note -->\n  <AI Speed=\"5\">\n    <Engineers>\n"
             "      <Repair>  1.5 \n </Repair>\n    </Engineers>\n  </AI>\n  <Text>a &amp; "
             "<![CDATA[<b>]]></Text>\n"
             "</base>\n"));
    CComPtr<IXMLDOMNode> base = Select(doc.Get(), L"base");
    ASSERT_TRUE(base);

    CComPtr<IXMLDOMNodeList> children;
    ASSERT_EQ(base->get_childNodes(&children), S_OK);
    LONG length = 0;
    children->get_length(&length);
    ASSERT_EQ(length, 3);  // whitespace-only text is dropped
    CComPtr<IXMLDOMNode> comment;
    children->get_item(0, &comment);
    EXPECT_EQ(Name(comment.Get()), L"#comment");
    // Index 3 is one past the last of three children. It answers S_FALSE and gives no node,
    // although the pointer held one before.
    EXPECT_EQ(children->get_item(3, &comment), S_FALSE);
    EXPECT_FALSE(comment);

    // Text is trimmed at both ends: "  1.5 \n " reads as "1.5".
    EXPECT_EQ(Text(Select(base.Get(), L"AI/Engineers/Repair").Get()), L"1.5");
    // The entity and the CDATA section join the plain text around them: "a ", "&", " " and "<b>"
    // read as one string.
    EXPECT_EQ(Text(Select(base.Get(), L"Text").Get()), L"a & <b>");
    EXPECT_EQ(Text(Select(base.Get(), L"AI/@Speed").Get()), L"5");
    EXPECT_EQ(Name(Select(base.Get(), L"AI/@Speed").Get()), L"Speed");

    CComPtr<IXMLDOMNode> ai = Select(base.Get(), L"AI");
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    ASSERT_EQ(ai->get_attributes(&attributes), S_OK);
    CComPtr<IXMLDOMNode> speed;
    ASSERT_EQ(attributes->getNamedItem(_bstr_t(L"Speed").GetBSTR(), &speed), S_OK);
    EXPECT_EQ(Text(speed.Get()), L"5");
    // A missing name is S_FALSE with a null node, not an error code.
    EXPECT_EQ(attributes->getNamedItem(_bstr_t(L"None").GetBSTR(), &speed), S_FALSE);
    EXPECT_FALSE(speed);
    CComPtr<IXMLDOMNamedNodeMap> none;
    ASSERT_EQ(children->get_item(0, &comment), S_OK);
    // A comment cannot have attributes, so it answers S_FALSE where an element answers S_OK with a
    // map.
    EXPECT_EQ(comment->get_attributes(&none), S_FALSE);

    EXPECT_FALSE(Select(base.Get(), L"Missing"));
    CComPtr<IXMLDOMNode> bad;
    // A path that does not parse fails with E_FAIL, which sets it apart from a valid path that
    // finds nothing.
    EXPECT_EQ(base->selectSingleNode(_bstr_t(L"a[").GetBSTR(), &bad), E_FAIL);
    EXPECT_EQ(Name(doc.Get()), L"#document");
}

// Builds a tree node by node, checks what is refused, then compares the saved bytes. The refused
// calls come before the save, so the comparison also shows that they left no trace in the tree.
TEST_F(DOMDocumentTest, BuildsAndSavesADocument) {
    CComPtr<IXMLDOMProcessingInstruction> pi;
    ASSERT_EQ(doc->createProcessingInstruction(_bstr_t(L"xml").GetBSTR(),
                                               _bstr_t(L"version=\"1.0\"").GetBSTR(), &pi),
              S_OK);
    // The null second argument says that the caller does not want the appended node back.
    ASSERT_EQ(doc->appendChild(pi.Get(), nullptr), S_OK);
    CComPtr<IXMLDOMElement> root, size, unused;
    ASSERT_EQ(doc->createElement(_bstr_t(L"base").GetBSTR(), &root), S_OK);
    ASSERT_EQ(doc->appendChild(root.Get(), nullptr), S_OK);
    ASSERT_EQ(doc->createElement(_bstr_t(L"Size").GetBSTR(), &size), S_OK);
    ASSERT_EQ(doc->createElement(_bstr_t(L"Unused").GetBSTR(), &unused), S_OK);
    CComPtr<IXMLDOMNode> appended;
    ASSERT_EQ(root->appendChild(size.Get(), &appended), S_OK);
    // The node handed back is the very object that was passed in, not a new wrapper around it.
    EXPECT_EQ(appended.Get(), static_cast<IXMLDOMNode*>(size.Get()));
    // Numbers passed as variants are stored as text: the integer 5 saves as "5" and the double 0.5
    // as "0.5".
    ASSERT_EQ(size->setAttribute(_bstr_t(L"x").GetBSTR(), _variant_t(5)), S_OK);
    ASSERT_EQ(size->setAttribute(_bstr_t(L"y").GetBSTR(), _variant_t(0.5)), S_OK);
    CComPtr<IXMLDOMText> text;
    // Holds two characters that must be escaped when saved and one outside ASCII, which shows the
    // output encoding.
    ASSERT_EQ(doc->createTextNode(_bstr_t(L"a<b & \u0416").GetBSTR(), &text), S_OK);
    ASSERT_EQ(size->appendChild(text.Get(), nullptr), S_OK);

    // A document has one element; invalid names are refused.
    CComPtr<IXMLDOMElement> second;
    ASSERT_EQ(doc->createElement(_bstr_t(L"second").GetBSTR(), &second), S_OK);
    EXPECT_EQ(doc->appendChild(second.Get(), nullptr), E_FAIL);
    // A name may not begin with a digit, nor, in the next check, contain a space. Both answer
    // E_INVALIDARG, while a second root element is E_FAIL.
    EXPECT_EQ(doc->createElement(_bstr_t(L"1bad").GetBSTR(), &second), E_INVALIDARG);
    EXPECT_EQ(size->setAttribute(_bstr_t(L"a b").GetBSTR(), _variant_t(1)), E_INVALIDARG);

    // Nodes not appended are neither selected nor saved.
    EXPECT_EQ(Count(doc.Get(), L"*"), 1);
    // The element was created by this document but never appended, so even a search of the whole
    // tree must miss it.
    EXPECT_EQ(Count(doc.Get(), L"//Unused"), 0);
    // The declaration names no encoding, so the output is UTF-8 and U+0416 becomes the two bytes
    // D0 96.
    EXPECT_EQ(Save(),
              "<?xml version=\"1.0\"?>\n<base><Size x=\"5\" y=\"0.5\">a&lt;b &amp; \xD0\x96</Size></base>\n");
}

// The encoding named in the declaration governs both directions: bytes are decoded by it on load
// and encoded by it again on save.
TEST_F(DOMDocumentTest, LegacyEncodingsAreReadAndWrittenBack) {
    // "Ж" in windows-1251 is 0xC6.
    ASSERT_TRUE(Load("<?xml version=\"1.0\" encoding=\"windows-1251\"?><base><Name>\xC6</Name></base>"));
    CComPtr<IXMLDOMNode> name = Select(doc.Get(), L"base/Name");
    EXPECT_EQ(Text(name.Get()), L"\u0416");
    CComPtr<IXMLDOMText> text;
    ASSERT_EQ(doc->createTextNode(_bstr_t(L"\u00E9").GetBSTR(), &text), S_OK);  // not in windows-1251
    ASSERT_EQ(name->appendChild(text.Get(), nullptr), S_OK);
    // U+0416 goes back to its single byte C6. U+00E9 has no byte in this encoding, so it is
    // written as a decimal character reference, 0xE9 being 233.
    EXPECT_EQ(Save(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<base><Name>\xC6&#233;</Name></base>\n");

    ASSERT_TRUE(Load("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>"));
    EXPECT_EQ(Text(Select(doc.Get(), L"a").Get()), L"\u00E9");

    // UTF-16 little-endian, recognised by its FF FE mark with no declaration: 2 bytes of mark and
    // 4 characters of 2 bytes make 10. The length is given because the string constructor would
    // otherwise stop at the first zero byte.
    ASSERT_TRUE(Load(std::string("\xFF\xFE<\0a\0/\0>\0", 10)));
    EXPECT_TRUE(Select(doc.Get(), L"a"));
}

TEST_F(DOMDocumentTest, UnparsableTextLeavesAnEmptyDocument) {
    // Among the plain cases are no input at all, mismatched tags, two root elements, a declaration
    // without a root, and an encoding name that is not known.
    const char* cases[] = {
        "",
        "<base><a></base>",
        "<a/><b/>",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>\xFF",
        // Bytes that are not UTF-8: an overlong zero, a lone continuation
        // byte, a surrogate, a cut sequence.
        "<a>\xC0\x80</a>",
        "\xEF\xBB\xBF<a>\x80</a>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xED\xA0\x80</a>",
        "<a>\xE2\x82</a>",
    };
    for (const char* text : cases) {
        // A good document is loaded before each case, so finding no element afterwards proves that
        // the failed load dropped the old tree instead of keeping it.
        ASSERT_TRUE(Load("<old/>"));
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_FALSE(Select(doc.Get(), L"*")) << text;
    }
}

// The first "a" is empty on purpose: a path must pass over it to find the "b" in the second, and
// it is where a new "b" is put later.
TEST_F(DOMDocumentTest, PathsSelectInDocumentOrderAndSeeChanges) {
    ASSERT_TRUE(Load("<r><a/><a><b>1</b><c/></a><a><b>2</b></a></r>"));
    CComPtr<IXMLDOMNode> r = Select(doc.Get(), L"r");
    EXPECT_EQ(Text(Select(r.Get(), L"a/b").Get()), L"1");
    EXPECT_EQ(Count(r.Get(), L"a/b"), 2);
    EXPECT_EQ(Count(r.Get(), L"a[b]/b"), 2);  // through the XPath engine
    EXPECT_EQ(Count(r.Get(), L"a/@x"), 0);

    CComPtr<IXMLDOMElement> b;
    ASSERT_EQ(doc->createElement(_bstr_t(L"b").GetBSTR(), &b), S_OK);
    CComPtr<IXMLDOMText> text;
    ASSERT_EQ(doc->createTextNode(_bstr_t(L"0").GetBSTR(), &text), S_OK);
    ASSERT_EQ(b->appendChild(text.Get(), nullptr), S_OK);
    // Select gives the first match, so the new "b" goes into the empty first "a". It now precedes
    // the others in document order, which turns the first result from "1" into "0" and the count
    // from 2 into 3.
    ASSERT_EQ(Select(r.Get(), L"a")->appendChild(b.Get(), nullptr), S_OK);
    EXPECT_EQ(Text(Select(r.Get(), L"a/b").Get()), L"0");
    EXPECT_EQ(Count(r.Get(), L"a/b"), 3);
}

// The UTF-8 forms answer what the BSTR calls answer, without wide text.
TEST_F(DOMDocumentTest, UTF8FormsAnswerAsTheWideCalls) {
    ASSERT_TRUE(
        Load("<base a=\"\xD0\x96 1\" b=\"2\"><!--c--><Row x=\"5\">  \xD0\x96 text <i>in</i> </Row>"
             "<Row x=\"6\"/><?pi data?></base>"));
    CComPtr<IXMLDOMNode> base = Select(doc.Get(), L"base");
    // The queries range from plain child names to attributes, predicates and a path without a
    // match, from both an element and the document. The last one picks the processing instruction,
    // the final child of the base element.
    const struct {
        IXMLDOMNode* context;
        const char* query;
    } cases[] = {{base.Get(), "Row"},    {doc.Get(), "base/Row"},       {base.Get(), "Row[2]"},
                 {base.Get(), "Row/@x"}, {base.Get(), "Row/i"},         {base.Get(), "Missing"},
                 {doc.Get(), "*"},       {base.Get(), "node()[last()]"}};
    for (const auto& [context, query] : cases) {
        SCOPED_TRACE(query);
        CComPtr<IXMLDOMNode> wide, utf8;
        // Compares the result codes as well, so a path that finds nothing must give the same code
        // in both forms.
        EXPECT_EQ(context->selectSingleNodeUTF8(query, &utf8),
                  context->selectSingleNode(_bstr_t(query).GetBSTR(), &wide));
        ASSERT_EQ(static_cast<bool>(utf8), static_cast<bool>(wide));
        if (!wide)
            continue;
        // Starts with old content to show that the call replaces the string and does not append to
        // it.
        std::string text = "old";
        EXPECT_EQ(utf8->get_textUTF8(&text), S_OK);
        EXPECT_EQ(text, ToUTF8(_bstr_t(Text(wide.Get()).c_str()).GetBSTR()));
        CComPtr<IXMLDOMNodeList> wideList, utf8List;
        ASSERT_EQ(context->selectNodesUTF8(query, &utf8List), S_OK);
        ASSERT_EQ(context->selectNodes(_bstr_t(query).GetBSTR(), &wideList), S_OK);
        // The two lengths start different, so a pair of calls that wrote neither could not look
        // equal.
        LONG wideLength = -1, utf8Length = -2;
        wideList->get_length(&wideLength);
        utf8List->get_length(&utf8Length);
        EXPECT_EQ(utf8Length, wideLength);
    }
    CComPtr<IXMLDOMNode> bad;
    EXPECT_EQ(base->selectSingleNodeUTF8("a[", &bad), E_FAIL);

    // Attribute values: S_FALSE for none and for nodes other than elements,
    // leaving the string as it was.
    std::string value = "old";
    EXPECT_EQ(base->getAttributeUTF8("a", &value), S_OK);
    EXPECT_EQ(value, "\xD0\x96 1");
    EXPECT_EQ(base->getAttributeUTF8("none", &value), S_FALSE);
    EXPECT_EQ(doc->getAttributeUTF8("a", &value), S_FALSE);
    // Even an attribute node with the requested name answers S_FALSE, because only elements have
    // attributes.
    EXPECT_EQ(Select(base.Get(), L"Row/@x")->getAttributeUTF8("x", &value), S_FALSE);
    // Still the value of the first call: the three S_FALSE answers in between did not touch it.
    EXPECT_EQ(value, "\xD0\x96 1");
}

// Item names and node types, read along the live child list and the
// attribute map in any order.
TEST_F(DOMDocumentTest, ListsNameTheirItemsWithoutNodes) {
    ASSERT_TRUE(Load("<base a=\"1\" b=\"2\"><!--c-->text<![CDATA[d]]><Row/><?pi data?></base>"));
    CComPtr<IXMLDOMNode> base = Select(doc.Get(), L"base");
    CComPtr<IXMLDOMNodeList> children;
    ASSERT_EQ(base->get_childNodes(&children), S_OK);
    const struct {
        const char* name;
        DOMNodeType type;
    } items[] = {{"#comment", NODE_COMMENT},
                 {"#text", NODE_TEXT},
                 {"#cdata-section", NODE_CDATA_SECTION},
                 {"Row", NODE_ELEMENT},
                 {"pi", NODE_PROCESSING_INSTRUCTION}};
    // Jumps forwards and backwards and repeats the first index, so a position remembered from the
    // previous call must not lead to a wrong item.
    for (LONG i : {0, 3, 1, 4, 2, 0}) {
        const char* name = nullptr;
        ASSERT_EQ(children->get_itemNameUTF8(i, &name), S_OK);
        EXPECT_STREQ(name, items[i].name);
        CComPtr<IXMLDOMNode> item;
        ASSERT_EQ(children->get_item(i, &item), S_OK);
        // Starts as a type that none of the items has, so a call that leaves it unwritten is
        // noticed.
        DOMNodeType type = NODE_DOCUMENT;
        EXPECT_EQ(item->get_nodeType(&type), S_OK);
        EXPECT_EQ(type, items[i].type);
    }
    const char* none = "old";
    // Five items end at index 4. One past the end answers S_FALSE and sets the name to null, so no
    // old pointer is left to be used.
    EXPECT_EQ(children->get_itemNameUTF8(5, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    CComPtr<IXMLDOMNamedNodeMap> attributes;
    ASSERT_EQ(base->get_attributes(&attributes), S_OK);
    for (LONG i : {1, 0, 1}) {
        const char* name = nullptr;
        ASSERT_EQ(attributes->get_itemNameUTF8(i, &name), S_OK);
        EXPECT_STREQ(name, i ? "b" : "a");
        CComPtr<IXMLDOMNode> attribute;
        ASSERT_EQ(attributes->get_item(i, &attribute), S_OK);
        DOMNodeType type = NODE_DOCUMENT;
        attribute->get_nodeType(&type);
        EXPECT_EQ(type, NODE_ATTRIBUTE);
    }
    // A negative index is out of range like one past the end, and is answered the same way.
    EXPECT_EQ(attributes->get_itemNameUTF8(-1, &none), S_FALSE);
    DOMNodeType type = NODE_ELEMENT;
    doc->get_nodeType(&type);
    EXPECT_EQ(type, NODE_DOCUMENT);

    // The child list follows what is appended after it was taken.
    LONG length = 0;
    children->get_length(&length);
    CComPtr<IXMLDOMElement> added;
    ASSERT_EQ(doc->createElement(_bstr_t(L"Added").GetBSTR(), &added), S_OK);
    ASSERT_EQ(base->appendChild(added.Get(), nullptr), S_OK);
    LONG longer = 0;
    children->get_length(&longer);
    EXPECT_EQ(longer, length + 1);
    const char* name = nullptr;
    // The old length is the index of the element appended last, read through the list taken before
    // it was added.
    ASSERT_EQ(children->get_itemNameUTF8(length, &name), S_OK);
    EXPECT_STREQ(name, "Added");
}

// The names of one call are what the attribute map and the child list give
// item by item, for every kind of node, and a created element that waits to
// be appended is in neither.
TEST_F(DOMDocumentTest, NamesInOneCallAreTheListsNames) {
    ASSERT_TRUE(
        Load("<?xml version=\"1.0\"?><!--top--><base a=\"1\" b=\"2\" a2=\"\xC3\xA9\">"
             "<!--c-->text<![CDATA[d]]><Row x=\"1\"/><?pi data?><\xC3\xA9l/></base>"));
    // Held until the test ends, so the element exists but has no place in the tree during all the
    // comparisons.
    CComPtr<IXMLDOMElement> waiting;
    ASSERT_EQ(doc->createElement(_bstr_t(L"Waiting").GetBSTR(), &waiting), S_OK);
    CComPtr<IXMLDOMNode> base = Select(doc.Get(), L"base");
    const wchar_t* const queries[] = {L"base", L"base/Row", L"base/Row/@x", L"base/text()",
                                      L"base/comment()"};
    // The document comes first, then one node for each query, which adds an element with children,
    // a childless one, an attribute, a text and a comment.
    std::vector<CComPtr<IXMLDOMNode>> nodes{doc.As<IXMLDOMNode>(IID_IXMLDOMNode)};
    for (const wchar_t* query : queries)
        nodes.push_back(Select(doc.Get(), query));
    for (const CComPtr<IXMLDOMNode>& node : nodes) {
        ASSERT_TRUE(node);
        SCOPED_TRACE(testing::Message() << Name(node.Get()));
        // Both lists start with a stale entry: the call must replace their contents, also for
        // nodes that have nothing to list.
        std::vector<const char*> attributes{"stale"};
        std::vector<SDOMItemName> children{{"stale", NODE_TEXT}};
        ASSERT_EQ(node->get_itemNamesUTF8(&attributes, &children), S_OK);

        std::vector<std::string> expected;
        CComPtr<IXMLDOMNamedNodeMap> map;
        // Nodes without an attribute map leave the expected list empty, so the single call must
        // give them no names.
        if (node->get_attributes(&map) == S_OK) {
            LONG length = 0;
            map->get_length(&length);
            for (LONG i = 0; i < length; ++i) {
                const char* name = nullptr;
                map->get_itemNameUTF8(i, &name);
                expected.push_back(name);
            }
        }
        // Copied into strings so that the names are compared by content; comparing the pointers
        // would ask for the same storage.
        EXPECT_EQ(std::vector<std::string>(attributes.begin(), attributes.end()), expected);

        CComPtr<IXMLDOMNodeList> list;
        ASSERT_EQ(node->get_childNodes(&list), S_OK);
        LONG length = 0;
        list->get_length(&length);
        ASSERT_EQ(children.size(), static_cast<size_t>(length));
        for (LONG i = 0; i < length; ++i) {
            const char* name = nullptr;
            list->get_itemNameUTF8(i, &name);
            EXPECT_STREQ(children[i].name, name);
            CComPtr<IXMLDOMNode> item;
            list->get_item(i, &item);
            DOMNodeType type = NODE_DOCUMENT;
            item->get_nodeType(&type);
            EXPECT_EQ(children[i].type, type);
        }
    }
    std::vector<const char*> attributes;
    std::vector<SDOMItemName> children;
    ASSERT_EQ(base->get_itemNamesUTF8(&attributes, &children), S_OK);
    EXPECT_EQ(attributes.size(), 3u);
    // Comment, text, CDATA section, "Row", the processing instruction and the element with the
    // accented name make six. The waiting element would make seven.
    EXPECT_EQ(children.size(), 6u);
    EXPECT_STREQ(children.back().name, "\xC3\xA9l");
    // Both lists are required: a null for either one is refused with E_POINTER, even if the other
    // is valid.
    EXPECT_EQ(base->get_itemNamesUTF8(nullptr, &children), E_POINTER);
    EXPECT_EQ(base->get_itemNamesUTF8(&attributes, nullptr), E_POINTER);
}

// The values of one call are the names of the names call, the attributes'
// values, and the texts the children give; a text that needs gathering is
// not given, and an element lists items when it has attributes or children
// other than text and comments.
TEST_F(DOMDocumentTest, ValuesInOneCallAreWhatTheNodesGive) {
    ASSERT_TRUE(
        Load("<base a=\"1\" b=\" 2 \" e=\"\">"
             "<plain>  x y  </plain><empty/><cdata><![CDATA[ c ]]></cdata><mixed>a<!--c-->b</mixed>"
             "<noted><!--c--></noted><attributed k=\"v\">t</attributed><nested><n>1</n></nested>"
             "<pi><?p d?></pi><!--top-->loose<?q?></base>"));
    CComPtr<IXMLDOMElement> waiting;
    ASSERT_EQ(doc->createElement(_bstr_t(L"Waiting").GetBSTR(), &waiting), S_OK);
    CComPtr<IXMLDOMNode> base = Select(doc.Get(), L"base");
    // What each child of the base element must report. "mixed" has its text split by a comment, so
    // it would need gathering and is not given. "cdata" gives its text and still counts as having
    // items, because a CDATA section is neither text nor comment. Children that are not elements
    // report neither.
    const struct {
        const char* name;
        bool textAtHand;
        bool hasItems;
    } expected[] = {
        {"plain", true, false},  {"empty", true, false},  {"cdata", true, true},
        {"mixed", false, false}, {"noted", false, false}, {"attributed", true, true},
        {"nested", false, true}, {"pi", false, true},     {"#comment", false, false},
        {"#text", false, false}, {"q", false, false},
    };
    for (IXMLDOMNode* node : {base.Get(), static_cast<IXMLDOMNode*>(doc.Get())}) {
        std::vector<const char*> names;
        std::vector<SDOMItemName> childNames;
        ASSERT_EQ(node->get_itemNamesUTF8(&names, &childNames), S_OK);
        std::vector<SDOMItemValue> attributes{{"stale", NODE_TEXT, "x", true}};
        std::vector<SDOMItemValue> children = attributes;
        ASSERT_EQ(node->get_itemValuesUTF8(&attributes, &children), S_OK);
        ASSERT_EQ(attributes.size(), names.size());
        for (size_t i = 0; i < attributes.size(); ++i) {
            EXPECT_STREQ(attributes[i].name, names[i]);
            std::string value;
            ASSERT_EQ(node->getAttributeUTF8(names[i], &value), S_OK);
            EXPECT_EQ(attributes[i].text, value);
        }
        CComPtr<IXMLDOMNodeList> list;
        ASSERT_EQ(node->get_childNodes(&list), S_OK);
        ASSERT_EQ(children.size(), childNames.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(children[i].name);
            EXPECT_STREQ(children[i].name, childNames[i].name);
            EXPECT_EQ(children[i].type, childNames[i].type);
            // A null data pointer means the text was not given. This differs from an empty text,
            // which has a pointer and length 0, as the "empty" element shows.
            if (children[i].text.data()) {
                CComPtr<IXMLDOMNode> item;
                ASSERT_EQ(list->get_item(static_cast<LONG>(i), &item), S_OK);
                std::string text;
                ASSERT_EQ(item->get_textUTF8(&text), S_OK);
                EXPECT_EQ(children[i].text, text);
            }
        }
        // The table describes the children of the base element, so the document stops after the
        // general comparisons.
        if (node != base.Get())
            continue;
        // Attribute values keep their outer spaces, while element text is trimmed: "  x y  " is
        // given as "x y" below.
        EXPECT_EQ(attributes[1].text, " 2 ");
        ASSERT_EQ(children.size(), std::size(expected));
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(children[i].name);
            EXPECT_STREQ(children[i].name, expected[i].name);
            EXPECT_EQ(children[i].text.data() != nullptr, expected[i].textAtHand);
            EXPECT_EQ(children[i].hasItems, expected[i].hasItems);
        }
        EXPECT_EQ(children[0].text, "x y");
    }
    std::vector<SDOMItemValue> items;
    EXPECT_EQ(base->get_itemValuesUTF8(nullptr, &items), E_POINTER);
    EXPECT_EQ(base->get_itemValuesUTF8(&items, nullptr), E_POINTER);
    CComPtr<IXMLDOMNode> attribute = Select(base.Get(), L"@a");
    std::vector<SDOMItemValue> children{{"stale", NODE_TEXT, "x", true}};
    // An attribute node has neither attributes nor children. The call still succeeds and empties
    // both lists.
    ASSERT_EQ(attribute->get_itemValuesUTF8(&items, &children), S_OK);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(children.empty());
}

// A parent with many children has them indexed by name: paths through it
// still select in document order, and see children appended later.
TEST_F(DOMDocumentTest, PathsThroughManyChildrenSelectInDocumentOrder) {
    std::string text = "<r>";
    // Odd numbers make a "b" holding its number and even ones an empty "a", so there are 50 of
    // each and the "b" elements run from 1 to 99.
    for (int i = 0; i < 100; ++i)
        text += i % 2 ? "<b n=\"" + std::to_string(i) + "\"><c>" + std::to_string(i) + "</c></b>" : "<a/>";
    ASSERT_TRUE(Load(text + "</r>"));
    CComPtr<IXMLDOMNode> r = Select(doc.Get(), L"r");
    EXPECT_EQ(Count(r.Get(), L"b"), 50);
    EXPECT_EQ(Count(r.Get(), L"b/c"), 50);
    EXPECT_EQ(Text(Select(r.Get(), L"b/c").Get()), L"1");
    EXPECT_EQ(Text(Select(r.Get(), L"b[last()]/c").Get()), L"99");
    // No child has this name, although both of its letters occur as names of their own.
    EXPECT_FALSE(Select(r.Get(), L"ab"));

    CComPtr<IXMLDOMElement> b;
    ASSERT_EQ(doc->createElement(_bstr_t(L"b").GetBSTR(), &b), S_OK);
    ASSERT_EQ(r->appendChild(b.Get(), nullptr), S_OK);
    CComPtr<IXMLDOMNodeList> list;
    ASSERT_EQ(r->selectNodes(_bstr_t(L"b").GetBSTR(), &list), S_OK);
    LONG length = 0;
    list->get_length(&length);
    // The 50 loaded elements and the appended one. The new one must come last, at index 50, and is
    // known by its missing number attribute.
    ASSERT_EQ(length, 51);
    CComPtr<IXMLDOMNode> last;
    ASSERT_EQ(list->get_item(50, &last), S_OK);
    std::string n;
    EXPECT_EQ(last->getAttributeUTF8("n", &n), S_FALSE);  // the one appended, with no number
}

// Nesting far deeper than any call stack would hold loads, reads in document
// order, selects by a path as deep and saves.
TEST_F(DOMDocumentTest, DeepNestingNeedsNoDeepStack) {
    // Recursion with one call per level would exhaust an ordinary thread stack at this depth, so
    // parsing, reading, selecting, saving and freeing the tree must all manage without it.
    constexpr int DEPTH = 200000;
    std::string text = "<r>";
    std::wstring path;
    for (int i = 0; i < DEPTH; ++i) {
        // Each level has text before and after its child, which makes the reading order visible.
        // Two levels would give <r><a>1<a>12</a>3</a>3</r>, whose text is "11233".
        text += "<a>1";
        path += i ? L"/a" : L"a";
    }
    text += "2";
    for (int i = 0; i < DEPTH; ++i)
        text += "</a>3";
    ASSERT_TRUE(Load(text + "</r>"));
    CComPtr<IXMLDOMNode> r = Select(doc.Get(), L"r");
    EXPECT_EQ(Text(r.Get()), std::wstring(DEPTH, L'1') + L"2" + std::wstring(DEPTH, L'3'));
    CComPtr<IXMLDOMNode> innermost = Select(r.Get(), path.c_str());
    ASSERT_TRUE(innermost);
    // The innermost element holds its own "1" and the single "2"; the "3" after its end tag
    // belongs to its parent.
    EXPECT_EQ(Text(innermost.Get()), L"12");
    EXPECT_EQ(Count(r.Get(), path.c_str()), 1);
    // One step more than the nesting has must find nothing.
    EXPECT_EQ(Count(r.Get(), (path + L"/a").c_str()), 0);
    EXPECT_EQ(Save(), text + "</r>\n");
}

// Indentation would give an element n deep n tabs: 30,000 levels of 7 bytes
// would save as some 900 MB.
TEST_F(DOMDocumentTest, SavesDeepNestingAsLongAsItWasRead) {
    // With n tabs before both the start and the end tag at depth n, the tabs alone would add up to
    // about 30,000 squared, or 900 million bytes.
    constexpr int DEPTH = 30000;
    const std::string text =
        "<?xml version=\"1.0\"?>\n<r>" + NestedElements("a", DEPTH, "<b x=\"1\"/>") + "</r>\n";
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(Save(), text);
}

// A save hands its bytes over in one write of a 32-bit count: output of 4 GB
// or more must fail whole, not be cut to its size modulo 2^32.
TEST_F(DOMDocumentTest, OutputBeyondOneWriteCountFailsUnwritten) {
    const char bytes[8] = "0123456";
    // The sizes sit on both sides of the 32-bit limit. The last one, cut to 32 bits, would be 7
    // and look just like the first case, so only the result and the write count tell them apart.
    const struct {
        uint64_t size;
        HRESULT result;
        int writes;
    } cases[] = {
        {7, S_OK, 1},
        {0xFFFFFFFFull, S_OK, 1},  // never read: the stream only counts
        {0x100000000ull, STG_E_MEDIUMFULL, 0},
        {0x100000007ull, STG_E_MEDIUMFULL, 0},
    };
    for (const auto& c : cases) {
        CCountingStream stream;
        EXPECT_EQ(WriteDocumentBytes(&stream, bytes, static_cast<size_t>(c.size)), c.result) << c.size;
        EXPECT_EQ(stream.nWrites, c.writes) << c.size;
        // A refused output must leave the stream untouched, with no partial write before the
        // failure.
        EXPECT_EQ(stream.nBytes, c.writes ? c.size : 0) << c.size;
    }
}

// A node keeps what it needs alive by itself. It is read once after its tree has been replaced by
// another load, and again after the document object has been released.
TEST_F(DOMDocumentTest, NodesOutliveTheirDocumentAndItsReloads) {
    ASSERT_TRUE(Load("<a><b>one</b></a>"));
    CComPtr<IXMLDOMNode> b = Select(doc.Get(), L"a/b");
    ASSERT_TRUE(Load("<c/>"));
    EXPECT_EQ(Text(b.Get()), L"one");
    // The fixture's own reset in TearDown then finds an empty pointer and has nothing to release.
    doc.Reset();
    EXPECT_EQ(Name(b.Get()), L"b");
}

}  // namespace
