/*
 * Checks a tree of named chunks that is written to, or read from, an XML stream through one
 * interface. A caller opens a chunk, moves values in or out by pointer and finishes the chunk;
 * containers hold numbered elements in the same way. The written document is looked for in the
 * stream once the tree is released, so the writing trees live in blocks of their own. Other tests
 * feed hand-made XML to pin number parsing, buffer limits, code pages, and the difference between
 * a foreign root and text that does not parse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "kavio/streams/FileStream.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "platform/com/Unknown.h"
#include "tests/support/AnsiCodePage.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TempFolder.h"

namespace {

CRefPtr<IDataTree> OpenTree(IDataStream* stream, int mode) { return CreateDataTreeXML(stream, mode, "base"); }

// Reads the current chunk's narrow text, sized as the callers size it.
std::string ReadString(IDataTree* tree) {
    // The length leaves out the terminating zero, hence the one more. The fill is not zero, so the
    // end of the returned string has to come from the call itself.
    std::vector<char> buffer(tree->GetStringLength() + 1, '#');
    EXPECT_TRUE(tree->DataChunkString(buffer.data()));
    return buffer.data();
}

// One element of the "Units" container: hp becomes an attribute of its item, name a child chunk.
struct SUnit {
    int hp;
    std::string name;
};

// One serialiser for both directions, as the system's records have.
void Exchange(IDataTree* tree, int& x, double& d, std::string& file, std::wstring& title,
              std::vector<unsigned char>& raw, int& inner, std::vector<SUnit>& units) {
    // StartChunk has three answers: 1 for an opened chunk, which needs a FinishChunk; 0 for a
    // missing one; -1 for an empty name, which opens nothing. The last two must not be followed by
    // FinishChunk.
    EXPECT_EQ(tree->StartChunk(""), -1);
    if (tree->StartChunk("Size") == 1) {
        tree->DataChunkInt("x", &x);
        tree->DataChunkDouble("d", &d);
        tree->FinishChunk();
    }
    if (tree->StartChunk("FileName") == 1) {
        // The direction decides who owns the size: a reader needs a buffer made to fit the stored
        // text, while a writer hands over its own zero-terminated one.
        if (tree->IsReading())
            file = ReadString(tree);
        else
            tree->DataChunkString(file.data());
        tree->FinishChunk();
    }
    if (tree->StartChunk("Title") == 1) {
        // The string is made as long as the tree says, then cut at the terminator the call wrote,
        // since the length can exceed the count of wide characters. When writing, the cut leaves
        // the title as it was.
        if (tree->IsReading())
            title.assign(tree->GetStringLength(), L'#');
        tree->DataChunkWString(title.data());
        title.resize(std::wcslen(title.c_str()));
        tree->FinishChunk();
    }
    if (tree->StartChunk("Raw") == 1) {
        // The caller sizes raw before the call in both directions; no length comes back from the
        // tree here.
        tree->DataChunkRaw(raw.data(), static_cast<int>(raw.size()));
        tree->FinishChunk();
    }
    if (tree->StartChunk("Outer") == 1) {
        // Chunks nest, and each FinishChunk closes the innermost open one, so Inner is finished
        // before Outer.
        if (tree->StartChunk("Inner") == 1) {
            tree->DataChunkInt("value", &inner);
            tree->FinishChunk();
        }
        tree->FinishChunk();
    }
    ASSERT_TRUE(tree->StartContainerChunk("Units"));
    // A writing tree counts 0 elements even after they are written, so the writer takes the count
    // from its own vector.
    const int count =
        tree->IsReading() ? tree->CountContainerElements("Units") : static_cast<int>(units.size());
    units.resize(count);
    for (int i = 0; i < count; ++i) {
        // An element has no finishing call: the next index, or FinishContainerChunk after the last
        // one, ends it.
        ASSERT_TRUE(tree->StartContainerElement(i));
        // An element with an empty chunk name puts its fields into "item".
        EXPECT_EQ(tree->StartChunk(""), -1);
        tree->DataChunkInt("hp", &units[i].hp);
        if (tree->StartChunk("Name") == 1) {
            if (tree->IsReading())
                units[i].name = ReadString(tree);
            else
                tree->DataChunkString(units[i].name.data());
            tree->FinishChunk();
        }
    }
    tree->FinishContainerChunk();
    // A container without elements is still written, as "<Empty/>", so the reader can open it and
    // count 0; one that was not written fails to open.
    ASSERT_TRUE(tree->StartContainerChunk("Empty"));
    EXPECT_EQ(tree->CountContainerElements("Empty"), 0);
    tree->FinishContainerChunk();
}

TEST(DataTreeXMLTest, EveryValueFormRoundTrips) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    // The values sit at the awkward ends: a negative and the largest int, a letter outside ASCII,
    // characters XML must escape, a zero byte in the raw data and an empty name between two filled
    // ones.
    int x = -12, inner = 0x7FFFFFFF;
    double d = 3.14159265;
    std::string file = "maps\\\xD0\x96 & <one>.xml";
    std::wstring title = L"\u0417\u0430\u0433 \u00E9";
    std::vector<unsigned char> raw = {0x00, 0x01, 0xAB, 0xFF};
    std::vector<SUnit> units = {{100, "first"}, {0, ""}, {-5, "third"}};
    {
        // The block releases the tree before the stream's text is taken below.
        CRefPtr<IDataTree> tree = OpenTree(stream, DTM_WRITE);
        EXPECT_FALSE(tree->IsReading());
        EXPECT_EQ(tree->GetStringLength(), 0);
        Exchange(tree, x, d, file, title, raw, inner, units);
        EXPECT_EQ(tree->CountContainerElements("Units"), 0);
    }
    const std::string text = StreamText(stream);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with these characters.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<base><Size x=\"-12\" d=\"3.14159\"/>", 0), 0u) << text;
    EXPECT_NE(text.find("<FileName>maps\\\xD0\x96 &amp; &lt;one&gt;.xml</FileName>"), std::string::npos);
    EXPECT_NE(text.find("<Raw>0001abff</Raw>"), std::string::npos);
    EXPECT_NE(text.find("<item hp=\"100\">"), std::string::npos);
    EXPECT_NE(text.find("<Empty/>"), std::string::npos);

    // The same stream is read next, so it goes back to the document's start.
    stream->Seek(0, SEEK_ORIGIN_BASE);
    int x2 = 0, inner2 = 0;
    double d2 = 0;
    std::string file2;
    std::wstring title2;
    // Sized up front to the four bytes written, because Exchange reads as many bytes as the vector
    // holds.
    std::vector<unsigned char> raw2(4);
    std::vector<SUnit> units2;
    {
        CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
        EXPECT_TRUE(tree->IsReading());
        Exchange(tree, x2, d2, file2, title2, raw2, inner2, units2);
        EXPECT_FALSE(tree->StartContainerChunk("Missing"));
        ASSERT_TRUE(tree->StartContainerChunk("Units"));
        // Three units have the indexes 0 to 2, so 3 is the first one refused; the container stays
        // open and still needs its finish.
        EXPECT_FALSE(tree->StartContainerElement(3));
        tree->FinishContainerChunk();
    }
    EXPECT_EQ(x2, -12);
    EXPECT_EQ(d2, 3.14159);  // "%lg" keeps six significant digits
    EXPECT_EQ(file2, file);
    EXPECT_EQ(title2, title);
    EXPECT_EQ(raw2, raw);
    EXPECT_EQ(inner2, inner);
    ASSERT_EQ(units2.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(units2[i].hp, units[i].hp);
        EXPECT_EQ(units2[i].name, units[i].name);
    }
    // The reading tree left the stream as it was.
    EXPECT_EQ(StreamText(stream), text);
}

TEST(DataTreeXMLTest, IntegersReadAsPercentIFromAttributesOrChildText) {
    CRefPtr<IDataStream> stream = MemoryStream(
        "<base><Unit octal=\"010\" hex=\"0x10\" bad=\"abc\" d=\" 2.5 \"><Speed> 5 "
        "</Speed><Weight>1e2</Weight></Unit>"
        "</base>");
    CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
    ASSERT_EQ(tree->StartChunk("Unit"), 1);
    // Base prefixes count: "010" is octal 8 and "0x10" is 16. Text that is no number is still
    // found and stores 0, while a missing name returns false and leaves the 77 in place.
    struct {
        const char* name;
        bool found;
        int value;
    } ints[] = {
        {"octal", true, 8}, {"hex", true, 16}, {"bad", true, 0}, {"Speed", true, 5}, {"None", false, 77}};
    for (const auto& c : ints) {
        int value = 77;
        EXPECT_EQ(tree->DataChunkInt(c.name, &value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Blanks around the number are skipped and an exponent is understood, "1e2" giving 100. The
    // missing name afterwards leaves that 100 untouched.
    double d = -1;
    EXPECT_TRUE(tree->DataChunkDouble("d", &d));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(tree->DataChunkDouble("Weight", &d));
    EXPECT_EQ(d, 100);
    EXPECT_FALSE(tree->DataChunkDouble("None", &d));
    EXPECT_EQ(d, 100);
    EXPECT_EQ(tree->StartChunk("Missing"), 0);
    // A missing chunk finished itself: the tree is still in "Unit".
    int speed = 0;
    EXPECT_TRUE(tree->DataChunkInt("Speed", &speed));
    tree->FinishChunk();
}

TEST(DataTreeXMLTest, RawTextLongerThanTheBufferIsCut) {
    CRefPtr<IDataStream> stream = MemoryStream("<base><Raw>0102030405</Raw><Odd>ABC</Odd></base>");
    CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
    unsigned char bytes[4];
    std::memset(bytes, 0xEE, sizeof(bytes));
    ASSERT_EQ(tree->StartChunk("Raw"), 1);
    // The ten digits stand for five bytes, but only the two asked for may be written; the third
    // keeps its 0xEE.
    EXPECT_TRUE(tree->DataChunkRaw(bytes, 2));
    tree->FinishChunk();
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 0xEE);
    ASSERT_EQ(tree->StartChunk("Odd"), 1);
    // Three digits give one whole byte, and the call succeeds although four were asked for. The
    // second byte still holds the 0x02 of the read before.
    EXPECT_TRUE(tree->DataChunkRaw(bytes, 4));
    tree->FinishChunk();
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[1], 0x02);  // the lone last digit gives no byte
}

// A text from outside, such as a player's name, may hold characters that XML
// cannot: the file stays XML, each of them written as U+FFFD.
TEST(DataTreeXMLTest, CharactersXMLCannotHoldAreWrittenAsReplacements) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    std::wstring name = L"Ev\x01il\x1b[31m\x7f\tok\n";
    name += static_cast<wchar_t>(0xD800);
    name += static_cast<wchar_t>(0xFFFF);
    std::string narrow = "a\x02z";
    {
        CRefPtr<IDataTree> tree = OpenTree(stream, DTM_WRITE);
        ASSERT_EQ(tree->StartChunk("Name"), 1);
        tree->DataChunkWString(name.data());
        tree->FinishChunk();
        ASSERT_EQ(tree->StartChunk("Key"), 1);
        tree->DataChunkString(narrow.data());
        tree->FinishChunk();
    }
    const std::string text = StreamText(stream);
    // Taken as unsigned: where char is signed, the UTF-8 bytes from 0x80 up would be negative and
    // fail the comparison with 0x20.
    for (const unsigned char byte : text)
        EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') << static_cast<int>(byte);
    // A numeric reference would be no way out, since XML forbids these characters in that form
    // too.
    EXPECT_EQ(text.find("&#"), std::string::npos) << text;

    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
    ASSERT_EQ(tree->StartChunk("Name"), 1);
    std::wstring read(static_cast<size_t>(tree->GetStringLength()) + 8, L'#');
    ASSERT_TRUE(tree->DataChunkWString(read.data()));
    read.resize(std::wcslen(read.c_str()));
    // Four characters are replaced: 0x01, 0x1B, the surrogate and 0xFFFF. 0x7F, tab and newline
    // are legal in XML and come back unchanged.
    EXPECT_EQ(read, L"Ev\uFFFDil\uFFFD[31m\x7f\tok\n\uFFFD\uFFFD");
    tree->FinishChunk();
    ASSERT_EQ(tree->StartChunk("Key"), 1);
    EXPECT_EQ(ReadString(tree), "a\xEF\xBF\xBDz");
}

TEST(DataTreeXMLTest, TextsFitTheBuffersSizedFromTheStringLength) {
    // Guards behind buffers sized as callers size them must stay untouched,
    // whatever characters the text holds and whatever the ANSI code page,
    // those the converter lacks included.
    CAnsiCodePage codePage;
    const char* texts[] = {
        "<base>a&#xD800;b&#x10FFFF;c\xD0\x96</base>",
        "<base>a\xC0\x80"
        "bcdef</base>",  // not UTF-8: the overlong zero once cut the narrow text short
    };
    for (UINT page : {CP_UTF8, 1251u, 932u, 20866u, 10000u, 54936u}) {
        codePage.Set(page);
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "code page " << page << ": " << text);
            CRefPtr<IDataStream> stream = MemoryStream(text);
            CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
            const size_t length = static_cast<size_t>(tree->GetStringLength());
            // One length has to serve both the narrow and the wide buffer: length + 1 characters
            // belong to the call, and the eight behind them are the guards.
            std::vector<char> narrow(length + 1 + 8, '#');
            std::vector<wchar_t> wide(length + 1 + 8, L'#');
            // A text may be refused, in which case only the guards are checked.
            if (tree->DataChunkString(narrow.data()) && tree->DataChunkWString(wide.data())) {
                EXPECT_EQ(std::wcslen(wide.data()), 6u);
            }
            EXPECT_EQ(std::string(narrow.data() + length + 1, 8), std::string(8, '#'));
            EXPECT_EQ(std::wstring(wide.data() + length + 1, 8), std::wstring(8, L'#'));
        }
    }
}

TEST(DataTreeXMLTest, AnAnsiCodePageTheConverterLacksReadsAsUTF8) {
    // Another unknown page first, so that what earlier tests reported does
    // not decide whether this one is said.
    CAnsiCodePage codePage(10000);
    CDebugOutputCapture output;
    // This tree exists only to draw the report for page 10000, which Clear then drops. The capture
    // must already be running, and page 20866 must be set after the clearing, or the final
    // comparison would see other text.
    OpenTree(MemoryStream("<base/>"), DTM_READ);
    output.Clear();
    codePage.Set(20866);
    for (int i = 0; i < 2; ++i) {
        CRefPtr<IDataStream> stream = MemoryStream("<base>\xD0\x96 \xE4\xB8\xAD</base>");
        CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
        // The six letters' bytes come back as they stand in the document, and the wide read
        // decodes them to U+0416 and U+4E2D.
        EXPECT_EQ(ReadString(tree), "\xD0\x96 \xE4\xB8\xAD");
        std::wstring wide(static_cast<size_t>(tree->GetStringLength()) + 1, L'#');
        EXPECT_TRUE(tree->DataChunkWString(wide.data()));
        EXPECT_STREQ(wide.c_str(), L"\u0416 \u4E2D");
    }
    // Said once, not at every tree.
    EXPECT_EQ(output.Text(),
              "ANSI code page 20866 is unknown to the converter: XML text is read and written as UTF-8\n");
}

// A tree written over a file that held a longer text, opened without
// truncating it, leaves nothing of the old text behind.
TEST(DataTreeXMLTest, WritingOverALongerFileLeavesNoTail) {
    CTempFolder folder;
    folder.Write("unit.xml",
                 "<?xml version=\"1.0\"?>\n<base>\n\t<Size x=\"100000\" y=\"200000\" />\n"
                 "\t<Name>a much longer old name</Name>\n</base>\n");
    {
        CRefPtr<IDataStream> file =
            new CFileStream(folder.Windows("unit.xml").c_str(), STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP);
        // Declared after the file, so it is destroyed first; both references are gone before the
        // file is read back.
        CRefPtr<IDataTree> tree = OpenTree(file, DTM_WRITE);
        int x = 1;
        ASSERT_EQ(tree->StartChunk("Size"), 1);
        tree->DataChunkInt("x", &x);
        tree->FinishChunk();
    }
    EXPECT_EQ(folder.Read("unit.xml"), "<?xml version=\"1.0\"?>\n<base><Size x=\"1\"/></base>\n");
    CRefPtr<IDataStream> file = new CFileStream(folder.Windows("unit.xml").c_str(), STREAM_ACCESS_READ);
    CRefPtr<IDataTree> tree = OpenTree(file, DTM_READ);
    ASSERT_EQ(tree->StartChunk("Size"), 1);
    // The old text had a y and the new one has none: the 7 staying in place shows that nothing of
    // the old element is found.
    int x = 0, y = 7;
    EXPECT_TRUE(tree->DataChunkInt("x", &x));
    EXPECT_FALSE(tree->DataChunkInt("y", &y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 7);
    tree->FinishChunk();
}

TEST(DataTreeXMLTest, AnotherRootFindsNothing) {
    CRefPtr<IDataStream> stream = MemoryStream("<other><Size x=\"1\"/></other>");
    CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
    // A document that parses but has another root answers "not found" throughout and leaves the
    // caller's values alone, unlike the unparsable text in the next test, which throws.
    EXPECT_EQ(tree->StartChunk("Size"), 0);
    int x = 5;
    EXPECT_FALSE(tree->DataChunkInt("x", &x));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(tree->CountContainerElements("Size"), 0);
    EXPECT_FALSE(tree->StartContainerChunk("Size"));
}

TEST(DataTreeXMLTest, AnUnparsableFileThrowsOnChunksNumbersAndContainers) {
    CRefPtr<IDataStream> stream = MemoryStream("<base><Size x=\"1\">");
    // Declared before the tree, so it catches whatever the tree reports from its opening to its
    // release.
    const CDebugOutputCapture output;
    {
        CRefPtr<IDataTree> tree = OpenTree(stream, DTM_READ);
        // Passes only if the call throws a _com_error carrying E_POINTER; a call that returns
        // normally is a failure.
        auto expectPointerError = [](auto&& call) {
            try {
                call();
                ADD_FAILURE() << "no exception";
            } catch (const _com_error& error) {
                EXPECT_EQ(error.Error(), E_POINTER);
            }
        };
        int x = 3;
        double d = 0;
        expectPointerError([&] { tree->StartChunk("Size"); });
        expectPointerError([&] { tree->DataChunkInt("x", &x); });
        expectPointerError([&] { tree->DataChunkDouble("x", &d); });
        expectPointerError([&] { tree->CountContainerElements("Units"); });
        expectPointerError([&] { tree->StartContainerChunk("Units"); });
        // From here on nothing throws: an empty chunk name, the length and the string and raw
        // reads answer as they would for no data.
        EXPECT_EQ(tree->StartChunk(""), -1);
        EXPECT_EQ(tree->GetStringLength(), 0);
        char buffer[4] = "abc";
        EXPECT_FALSE(tree->DataChunkString(buffer));
        unsigned char raw[2] = {};
        EXPECT_FALSE(tree->DataChunkRaw(raw, 2));
    }
    // Of the five throwing calls, only StartChunk leaves a message; the number and container calls
    // throw silently.
    EXPECT_EQ(output.Text(), "Can't start chunk \"Size\" from unknown XML file\n");
    EXPECT_EQ(StreamText(stream), "<base><Size x=\"1\">");
}

}  // namespace
