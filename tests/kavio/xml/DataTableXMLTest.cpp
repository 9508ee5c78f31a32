#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kavio/xml/DataTableXML.h"
#include "platform/com/ComError.h"
#include "platform/com/Unknown.h"
#include "platform/win32/CodePage.h"
#include "tests/support/AnsiCodePage.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/NestedXML.h"
#include "tests/support/StreamTestKinds.h"
#include "tests/support/TempFolder.h"

namespace {

// A constants file as the game ships it, in its legacy 8-bit encoding.
const char* const CONSTS =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<base>\n"
    "  <!-- tuning -->\n"
    "  <AI>\n"
    "    <Engineers RepairCostAdjust=\"1.5\"><RepairCostAdjust>9</RepairCostAdjust></Engineers>\n"
    "    <Weather><TimeToFadeOff> 7 </TimeToFadeOff></Weather>\n"
    "  </AI>\n"
    "  <Scene FadeOutTime=\"0x10\">\n"
    "    <Haze Enable=\"0\" Height=\"0.25\"><TopColor A=\"10\" R=\"20\"/></Haze>\n"
    "    <Greeting>  Hello world  </Greeting>\n"
    "    loose text\n"
    "    <!-- inside -->\n"
    "  </Scene>\n"
    "  <Empty/>\n"
    "  <Name>\xC6</Name>\n"
    "</base>\n";

std::string NameList(const char* buffer, int size) { return std::string(buffer, size > 0 ? size : 0); }

// The double-zero list of the names.
std::string Names(std::initializer_list<const char*> names) {
    std::string list;
    for (const char* name : names)
        list.append(name).push_back('\0');
    list.push_back('\0');
    return list;
}

class DataTableXMLTest : public ::testing::Test {
protected:
    CRefPtr<IDataTable> Open(IDataStream* stream, const char* root = "base") {
        return CreateDataTableXML(stream, root);
    }
};

TEST_F(DataTableXMLTest, ReadsEntriesFromAttributesAndChildText) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    CRefPtr<IDataTable> table = Open(stream);
    // The attribute wins over a child element of the same name.
    EXPECT_DOUBLE_EQ(table->GetDouble("AI", "Engineers.RepairCostAdjust", 100), 1.5);
    EXPECT_DOUBLE_EQ(table->GetDouble("AI", "Weather.TimeToFadeOff", 5), 7);
    EXPECT_EQ(table->GetInt("Scene", "Haze.TopColor.R", 255), 20);
    EXPECT_EQ(table->GetInt("Scene", "FadeOutTime", 1000), 0);  // decimal only
    char buffer[64];
    EXPECT_STREQ(table->GetString("Scene", "Greeting", "", buffer, sizeof(buffer)), "Hello world");
    // An empty entry name makes no XPath expression.
    EXPECT_THROW(table->GetString("Name", "", "", buffer, sizeof(buffer)), _com_error);
}

// A row read entry after entry, in any order and again, answers each read as
// a single read of that entry would: the attribute before a child of the
// same name, the first of repeated children, elements only, and paths.
TEST_F(DataTableXMLTest, ReadsOfOneRowInAnyOrderAnswerAlike) {
    std::string text =
        "<base><R a=\"1\" b=\"2\" a=\"3\"><b>child b</b><c>first c</c><!--x--><?d pi?>"
        "<c>second c</c><e><f>nested</f></e><g k=\"5\"/>";
    for (int i = 0; i < 40; ++i)
        text += "<n" + std::to_string(i) + ">" + std::to_string(i) + "</n" + std::to_string(i) + ">";
    text += "<\xC3\xA9>accent</\xC3\xA9><h>  spaced  </h></R></base>";
    const struct {
        const char* entry;
        const char* value;
    } cases[] = {
        {"a", "1"},        {"b", "2"},        {"c", "first c"}, {"d", "-"},  {"e", "nested"},
        {"e.f", "nested"}, {"g", ""},         {"g.k", "5"},     {"n0", "0"}, {"n39", "39"},
        {"n5", "5"},       {"h", "spaced"},   {"missing", "-"}, {"x", "-"},  {"\xC3\xA9", "accent"},
        {"*", "child b"},  {"e/f", "nested"},
    };
    const size_t count = std::size(cases);
    // Forwards, backwards, then strided: each order reads from one element
    // many times.
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i)
        order.push_back(i);
    for (size_t i = count; i-- > 0;)
        order.push_back(i);
    for (size_t i = 0; i < count; ++i)
        order.push_back(i * 7 % count);
    CRefPtr<IDataStream> stream = MemoryStream(text);
    CRefPtr<IDataTable> table = Open(stream);
    for (size_t i : order) {
        char buffer[32];
        EXPECT_STREQ(table->GetString("R", cases[i].entry, "-", buffer, sizeof(buffer)), cases[i].value)
            << cases[i].entry;
        // A single read on a fresh table.
        CRefPtr<IDataTable> fresh = Open(MemoryStream(text));
        EXPECT_STREQ(fresh->GetString("R", cases[i].entry, "-", buffer, sizeof(buffer)), cases[i].value)
            << cases[i].entry;
    }
    // A write is seen by the reads after it.
    table->SetString("R", "b", "written");
    table->SetString("R", "new", "added");
    char buffer[32];
    EXPECT_STREQ(table->GetString("R", "b", "-", buffer, sizeof(buffer)), "written");
    EXPECT_STREQ(table->GetString("R", "new", "-", buffer, sizeof(buffer)), "added");
    EXPECT_STREQ(table->GetString("R", "c", "-", buffer, sizeof(buffer)), "first c");
}

// Listing a row's entries and then reading them answers as single reads on
// a fresh table do, also when the list was cut short, and after a write.
TEST_F(DataTableXMLTest, ReadsAfterListingAnswerAsSingleReads) {
    const std::string text =
        "<base><R a=\"1\" b=\"2\" a=\"3\"><b>child b</b><c> first c </c><!--x--><c>second c</c>"
        "<e><f>nested</f></e><g k=\"5\"/><h>a<!--x-->b</h><i><![CDATA[ sec ]]></i><j/></R></base>";
    const char* const entries[] = {"a", "b", "c", "e", "e.f", "g", "g.k", "h", "i", "j", "missing", "*"};
    for (const int size : {256, 6}) {
        CRefPtr<IDataStream> stream = MemoryStream(text);
        CRefPtr<IDataTable> table = Open(stream);
        char names[256];
        EXPECT_GT(table->GetEntryNames("R", names, size), 0);
        for (const char* entry : entries) {
            char buffer[32], single[32];
            CRefPtr<IDataTable> fresh = Open(MemoryStream(text));
            EXPECT_STREQ(table->GetString("R", entry, "-", buffer, sizeof(buffer)),
                         fresh->GetString("R", entry, "-", single, sizeof(single)))
                << entry;
        }
        table->SetString("R", "c", "written");
        EXPECT_GT(table->GetEntryNames("R", names, size), 0);
        char buffer[32];
        EXPECT_STREQ(table->GetString("R", "c", "-", buffer, sizeof(buffer)), "written");
        EXPECT_STREQ(table->GetString("R", "i", "-", buffer, sizeof(buffer)), "sec");
    }
}

// Every row, every entry list and every entry read as a caller reads a
// whole table: the list first, then each entry in the list's order as a
// string, then as integers, then as doubles ("!" where a read throws).
std::string ReadWholeTable(IDataTable* table) {
    std::string all;
    std::vector<char> rows(4096), entries(4096);
    const int rowsUsed = table->GetRowNames(rows.data(), static_cast<int>(rows.size()));
    for (const char* row = rows.data(); rowsUsed > 0 && *row; row += std::strlen(row) + 1) {
        const int used = table->GetEntryNames(row, entries.data(), static_cast<int>(entries.size()));
        all += std::string("[") + row + "] " + std::to_string(used) + "\n";
        std::vector<const char*> names;
        for (const char* entry = entries.data(); used > 0 && *entry; entry += std::strlen(entry) + 1)
            names.push_back(entry);
        const auto read = [&](const char* kind, auto value) {
            all += kind;
            for (const char* entry : names) {
                all += std::string(" ") + entry + "=";
                try {
                    all += value(entry);
                } catch (const _com_error&) {
                    all += "!";
                }
            }
            all += "\n";
        };
        read("s", [&](const char* entry) {
            char buffer[64];
            return std::string("'") + table->GetString(row, entry, "-", buffer, sizeof(buffer)) + "'";
        });
        read("i", [&](const char* entry) { return std::to_string(table->GetInt(row, entry, -1)); });
        read("d", [&](const char* entry) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.17g", table->GetDouble(row, entry, -1));
            return std::string(text);
        });
    }
    return all;
}

// A table read whole answers every name and value as it stands in the
// document: repeated names, missing text, odd text, entities, blanks, numbers
// and text in another encoding.
TEST_F(DataTableXMLTest, ATableReadWholeGivesEveryNameAndValue) {
    const char* const text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
        "<base>\n"
        "  <!-- units -->\n"
        "  <Units count=\" 12abc\" scale=\"3.5e2\" hex=\"0x1A\" neg=\"-7\" amp=\"x &amp; y\"\n"
        "         refs=\"&#x41;&#66;&lt;\" blank=\"\" tab=\"a&#9;b\" big=\"99999999999\"\n"
        "         long=\"\xC6\xC6\xC6\xC6\xC6\xC6 \xA8\">\n"
        "    <Name>  Tank  </Name>\n"
        "    <Speed>\t1.25\n</Speed>\n"
        "    <Empty/>\n"
        "    <Armor front=\"40\" side=\"20\"><Front>inner</Front></Armor>\n"
        "    <Mixed>one<!-- note -->two</Mixed>\n"
        "    <Cdata><![CDATA[ <raw> ]]></Cdata>\n"
        "    <count>child count</count>\n"
        "    <Dup>first</Dup>\n"
        "    <Dup>second</Dup>\n"
        "    <Armor rear=\"5\"/>\n"
        "    <\xC6>\xA8</\xC6>\n"
        "    <\xC6\xC6\xC6\xC6\xC6>\xA8\xA8\xA8\xA8\xA8 and more</\xC6\xC6\xC6\xC6\xC6>\n"
        "    loose text\n"
        "  </Units>\n"
        "  <Empty/>\n"
        "  <Units>second row of the name</Units>\n"
        "  <Weights a=\"1\" b=\"2.5\" c=\"-0\"><Length unit=\"m\"> 12 </Length></Weights>\n"
        "  <Orders x=\"y\"/>\n"
        "  <Order><x>x</x><a>a</a><x>again</x><ab>ab</ab></Order>\n"
        "  <OrderLine z=\"w\"/>\n"
        "</base>\n";
    // The whole table, with the narrow forms of its two letters outside
    // ASCII, "\xC6" and "\xA8" in the document's encoding, and the size of
    // the Units list they make.
    const auto whole = [](const std::string& zhe, const std::string& yo, int unitsSize) {
        const std::string zhe5 = zhe + zhe + zhe + zhe + zhe;
        // Both rows named Units list and read the first of them.
        const std::string units =
            "[Units] " + std::to_string(unitsSize) +
            "\n"
            "s count=' 12abc' scale='3.5e2' hex='0x1A' neg='-7' amp='x & y' refs='AB<' blank='' "
            "tab='a\tb' big='99999999999' long='" +
            zhe5 + zhe + " " + yo +
            "' Name='Tank' Speed='1.25' Empty='' Armor.front='40' Armor.side='20' "
            "Armor.Front='inner' Mixed='onetwo' Cdata.#cdata-section=! count=' 12abc' "
            "Dup='first' Dup='first' Armor.front='40' Armor.side='20' Armor.Front='inner' " +
            zhe + "='" + yo + "' " + zhe5 + "='" + yo + yo + yo + yo + yo +
            " and more'\n"
            "i count=12 scale=3 hex=0 neg=-7 amp=0 refs=0 blank=0 tab=0 big=2147483647 long=0 "
            "Name=0 Speed=1 Empty=0 Armor.front=40 Armor.side=20 Armor.Front=0 Mixed=0 "
            "Cdata.#cdata-section=! count=12 Dup=0 Dup=0 Armor.front=40 Armor.side=20 "
            "Armor.Front=0 " +
            zhe + "=0 " + zhe5 +
            "=0\n"
            "d count=12 scale=350 hex=26 neg=-7 amp=0 refs=0 blank=0 tab=0 big=99999999999 "
            "long=0 Name=0 Speed=1.25 Empty=0 Armor.front=40 Armor.side=20 Armor.Front=0 Mixed=0 "
            "Cdata.#cdata-section=! count=12 Dup=0 Dup=0 Armor.front=40 Armor.side=20 "
            "Armor.Front=0 " +
            zhe + "=0 " + zhe5 + "=0\n";
        return "[#comment] 0\ns\ni\nd\n" + units + "[Empty] 1\ns\ni\nd\n" + units +
               "[Weights] 19\n"
               "s a='1' b='2.5' c='-0' Length.unit='m'\n"
               "i a=1 b=2 c=0 Length.unit=0\n"
               "d a=1 b=2.5 c=-0 Length.unit=0\n"
               "[Orders] 3\n"
               "s x='y'\n"
               "i x=0\n"
               "d x=0\n"
               "[Order] 10\n"
               "s x='x' a='a' x='x' ab='ab'\n"
               "i x=0 a=0 x=0 ab=0\n"
               "d x=0 a=0 x=0 ab=0\n"
               "[OrderLine] 3\n"
               "s z='w'\n"
               "i z=0\n"
               "d z=0\n";
    };
    EXPECT_EQ(ReadWholeTable(Open(MemoryStream(text)).Get()), whole("\xD0\x96", "\xD0\x81", 191));
    // Narrow text in a legacy code page differs from the document's UTF-8.
    std::string legacy;
    {
        const CAnsiCodePage page(1251);
        legacy = ReadWholeTable(Open(MemoryStream(text)).Get());
    }
    EXPECT_EQ(legacy, whole("\xC6", "\xA8", 185));
}

// A value read after another is found by its whole name, whatever name
// follows the one read before, the last one included.
TEST_F(DataTableXMLTest, AValueReadAfterAnotherIsFoundByItsWholeName) {
    CRefPtr<IDataStream> stream = MemoryStream("<base><R x=\"1\" ab=\"2\" a=\"3\"/></base>");
    CRefPtr<IDataTable> table = Open(stream);
    char names[64];
    ASSERT_GT(table->GetEntryNames("R", names, sizeof(names)), 0);
    std::string read;
    char value[16];
    for (const char* name : {"x", "a", "x", "ab", "a", "a", "ab", "x"})
        read += std::string(table->GetString("R", name, "-", value, sizeof(value))) + " ";
    EXPECT_EQ(read, "1 3 1 2 3 3 2 1 ");
}

TEST_F(DataTableXMLTest, DecodesTheDeclaredEncoding) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    CRefPtr<IDataTable> table = Open(stream);
    char buffer[16];
    EXPECT_STREQ(table->GetString("base", "Name", "", buffer, sizeof(buffer)), "");
    // "Name" is a row of its own: its text is read through the row's parent.
    CRefPtr<IDataStream> nested = MemoryStream(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><base><Row><Name>\xC6</Name></Row></base>");
    CRefPtr<IDataTable> other = Open(nested);
    EXPECT_STREQ(other->GetString("Row", "Name", "", buffer, sizeof(buffer)), "\xD0\x96");
}

TEST_F(DataTableXMLTest, MissingRowsAndEntriesGiveTheDefaults) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    CRefPtr<IDataTable> table = Open(stream);
    EXPECT_EQ(table->GetInt("Nowhere", "x", 42), 42);
    EXPECT_EQ(table->GetInt("AI", "Nothing", -1), -1);
    EXPECT_DOUBLE_EQ(table->GetDouble("AI", "Engineers.None", 2.5), 2.5);
    char buffer[16];
    EXPECT_STREQ(table->GetString("AI", "None", "fallback", buffer, sizeof(buffer)), "fallback");
    unsigned char bytes[4] = {};
    EXPECT_EQ(table->GetRawData("AI", "None", bytes, sizeof(bytes)), 0);
    EXPECT_EQ(table->GetEntryNames("Nowhere", reinterpret_cast<char*>(bytes), sizeof(bytes)), 0);
}

TEST_F(DataTableXMLTest, ListsRowsAndNestedEntries) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    CRefPtr<IDataTable> table = Open(stream);
    char buffer[256];
    int size = table->GetRowNames(buffer, sizeof(buffer));
    EXPECT_EQ(NameList(buffer, size), Names({"#comment", "AI", "Scene", "Empty", "Name"}));
    size = table->GetEntryNames("Scene", buffer, sizeof(buffer));
    EXPECT_EQ(NameList(buffer, size), Names({"FadeOutTime", "Haze.Enable", "Haze.Height", "Haze.TopColor.A",
                                             "Haze.TopColor.R", "Greeting"}));
    size = table->GetEntryNames("AI", buffer, sizeof(buffer));
    EXPECT_EQ(NameList(buffer, size),
              Names({"Engineers.RepairCostAdjust", "Engineers.RepairCostAdjust", "Weather.TimeToFadeOff"}));
    EXPECT_EQ(table->GetEntryNames("Empty", buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer[0], 0);
}

// Each child's entries are those of the element its path selects: the first
// of that name, wherever a dotted name or an instruction leads the path.
TEST_F(DataTableXMLTest, NestedEntriesComeFromTheElementTheirPathSelects) {
    const struct {
        const char* text;
        std::string names;
    } cases[] = {
        {"<base><R><C x='1'/><C y='2'/><C/></R></base>", Names({"C.x", "C.x", "C.x"})},
        {"<base><R><C/><C><D k='1'/></C></R></base>", Names({"C", "C"})},
        {"<base><R><C><?D?></C><C><D k='1'/></C></R></base>", Names({"C.D.k", "C.D.k"})},
        {"<base><R><?C?><D/><C z='1'/></R></base>", Names({"C.z", "D", "C.z"})},
        {"<base><R><a.b q='1'><c/></a.b><a><b><c w='2'/></b></a></R></base>",
         Names({"a.b.q", "a.b.c.w", "a.b.c.w"})},
        // No path names a section: it is listed by its name, like an element
        // without entries.
        {"<base><R a='1'><![CDATA[x]]></R></base>", Names({"a", "#cdata-section"})},
        {"<base><R><C k='1'><![CDATA[x]]></C><![CDATA[y]]></R></base>",
         Names({"C.k", "C.#cdata-section", "#cdata-section"})},
        // Text and comments list nothing of their own, other children do.
        {"<base><R><C>t<!--c-->u</C><D><![CDATA[x]]></D><E><!--c--></E><F><?p?></F></R></base>",
         Names({"C", "D.#cdata-section", "E", "F.p"})},
        {"<base><R><C/><C k='1'/><D k='2'/><D/></R></base>", Names({"C", "C", "D.k", "D.k"})},
    };
    for (const auto& c : cases) {
        CRefPtr<IDataStream> stream = MemoryStream(c.text);
        CRefPtr<IDataTable> table = Open(stream);
        char buffer[256];
        const int size = table->GetEntryNames("R", buffer, sizeof(buffer));
        EXPECT_EQ(NameList(buffer, size), c.names) << c.text;
    }
}

// Nesting far deeper than any call stack would hold.
TEST_F(DataTableXMLTest, DeeplyNestedElementsAreReadAndListed) {
    constexpr int DEPTH = 200000;
    CRefPtr<IDataStream> stream =
        MemoryStream("<base><R>" + NestedElements("a", DEPTH, " 7 ") + "</R></base>");
    CRefPtr<IDataTable> table = Open(stream);
    EXPECT_EQ(table->GetInt("R", "a", 0), 7);
    EXPECT_DOUBLE_EQ(table->GetDouble("R", "a", 0), 7);
    std::vector<char> buffer(2 * DEPTH + 1);
    const int size = table->GetEntryNames("R", buffer.data(), static_cast<int>(buffer.size()));
    std::string deepest = "a";
    for (int i = 1; i < DEPTH; ++i)
        deepest += ".a";
    EXPECT_EQ(NameList(buffer.data(), size), Names({deepest.c_str()}));
}

TEST_F(DataTableXMLTest, RepeatedNestedNamesListTheFirstElementsEntries) {
    // A repeated name selects the first element of that name again.
    CRefPtr<IDataStream> stream = MemoryStream("<base><r a=\"1\"><e><e><x/></e><e/></e><e/></r></base>");
    CRefPtr<IDataTable> table = Open(stream);
    char buffer[64];
    int size = table->GetEntryNames("r", buffer, sizeof(buffer));
    EXPECT_EQ(NameList(buffer, size), Names({"a", "e.e.x", "e.e.x", "e.e.x", "e.e.x"}));
    EXPECT_EQ(table->GetEntryNames("r", buffer, 20), 15);
    EXPECT_EQ(NameList(buffer, 15), Names({"a", "e.e.x", "e.e.x"}));
}

TEST_F(DataTableXMLTest, NestedRepeatedNamesListOnlyWhatTheBufferHolds) {
    // Each level doubles the list: 2^40 names, of which a buffer holds the first.
    std::string nested = "<x/>";
    for (int i = 0; i < 40; ++i)
        nested = "<e>" + nested + "<e/></e>";
    CRefPtr<IDataStream> stream = MemoryStream("<base><r>" + nested + "</r></base>");
    CRefPtr<IDataTable> table = Open(stream);
    std::string path;
    for (int i = 0; i < 40; ++i)
        path += "e.";
    path += "x";
    std::vector<char> buffer(65536);
    const int size = table->GetEntryNames("r", buffer.data(), static_cast<int>(buffer.size()));
    const int names = static_cast<int>(buffer.size() - 1) / static_cast<int>(path.size() + 1);
    EXPECT_EQ(size, names * static_cast<int>(path.size() + 1) + 1);
    EXPECT_EQ(std::string(buffer.data()), path);
    EXPECT_EQ(std::string(buffer.data() + size - 1 - path.size() - 1), path);
}

TEST_F(DataTableXMLTest, AnswersAreCutToTheCallersBuffer) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    CRefPtr<IDataTable> table = Open(stream);
    // Guard bytes behind the given size must stay untouched.
    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_STREQ(table->GetString("Scene", "Greeting", "", buffer, 6), "Hello");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_STREQ(table->GetString("AI", "None", "long default", buffer, 5), "long");
    EXPECT_EQ(table->GetString("AI", "None", "x", buffer, 0), buffer);

    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(table->GetRowNames(buffer, 12), 10);  // "#comment" fits, "AI" does not
    EXPECT_EQ(NameList(buffer, 12), std::string("#comment\0\0##", 12));
    EXPECT_EQ(table->GetEntryNames("Scene", buffer, 3), 1);
    EXPECT_EQ(table->GetRowNames(buffer, 0), 0);

    CRefPtr<IDataStream> raw = MemoryStream("<base><Row Data=\"0aFF10203\"/></base>");
    CRefPtr<IDataTable> rawTable = Open(raw);
    unsigned char bytes[8];
    std::memset(bytes, 0xEE, sizeof(bytes));
    EXPECT_EQ(rawTable->GetRawData("Row", "Data", bytes, 2), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0xEE);
    EXPECT_EQ(rawTable->GetRawData("Row", "Data", bytes, sizeof(bytes)),
              4);  // the lone last digit is dropped
    EXPECT_EQ(bytes[3], 0x20);
    EXPECT_EQ(bytes[4], 0xEE);
}

TEST_F(DataTableXMLTest, WritesANewDocumentIntoAnEmptyStream) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IDataTable> table = Open(stream);
        table->SetInt("A", "b", 5);
    }
    EXPECT_EQ(StreamText(stream), "<?xml version=\"1.0\"?>\n<base><A b=\"5\"/></base>\n");
}

// A stream that holds nothing of a document takes the new one in its place;
// anything more is kept, and the write dropped.
TEST_F(DataTableXMLTest, StreamsHoldingNoDocumentCountAsEmpty) {
    const std::string created = "<?xml version=\"1.0\"?>\n<base><A b=\"5\"/></base>\n";
    const struct {
        std::string text;
        bool empty;
    } cases[] = {
        {"", true},
        {"\n", true},
        {" \r\n\t", true},
        {"\xEF\xBB\xBF", true},
        {"\xEF\xBB\xBF\n", true},
        {"<?xml version=\"1.0\"?>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", true},
        {std::string("\xFF\xFE<\0?\0x\0m\0l\0?\0>\0\n\0", 18), true},
        {std::string("\xFE\xFF\0\n", 4), true},
        {"<?xml version=\"1.0\"", false},  // unfinished
        {"<?xml-stylesheet href=\"a\"?>", false},
        {"<!-- notes -->", false},
        {"<base>", false},
        {"\xEF\xBB\xBFx", false},
        {std::string("\xFF\xFE\n", 3), false},
        {std::string("\xFF\xFE\n\x04", 4), false},
    };
    CStreamMaker maker;
    for (StreamKind kind : AllStreamKinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << StreamKindName(kind) << ": \"" << c.text << "\"");
            CRefPtr<IDataStream> stream = maker.Make(kind, {c.text.begin(), c.text.end()});
            {
                CRefPtr<IDataTable> table = Open(stream);
                table->SetInt("A", "b", 5);
            }
            EXPECT_EQ(StreamText(stream), c.empty ? created : c.text);
        }
    }
}

// A stream it cannot read may hold anything: the table never writes over it.
TEST_F(DataTableXMLTest, AFileOpenOnlyForWritingIsNeverOverwritten) {
    CTempFolder folder;
    const std::string text = "<base><AI Speed=\"1\"/></base>";
    folder.Write("consts.xml", text);
    {
        CRefPtr<IDataStream> file =
            new CFileStream(folder.Windows("consts.xml").c_str(), STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP);
        CRefPtr<IDataTable> table = Open(file);
        table->SetInt("AI", "Speed", 2);
    }
    EXPECT_EQ(folder.Read("consts.xml"), text);
}

// A table edited in place in a file whose old text was longer leaves a file
// that loads again, and can be edited again.
TEST_F(DataTableXMLTest, EditsInPlaceInAFileWhoseOldTextWasLonger) {
    CTempFolder folder;
    folder.Write("consts.xml",
                 "<?xml version=\"1.0\"?>\n<base>\n    <AI Speed=\"1234567890\" Name=\"tank\">\n"
                 "    </AI>\n\n\n</base>\n");
    const int speeds[] = {1234567890, 5, 6};
    for (int edit = 0; edit < 2; ++edit) {
        CRefPtr<IDataStream> file =
            new CFileStream(folder.Windows("consts.xml").c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        CRefPtr<IDataTable> table = Open(file);
        EXPECT_EQ(table->GetInt("AI", "Speed", -1), speeds[edit]);
        table->SetInt("AI", "Speed", speeds[edit + 1]);
    }
    EXPECT_EQ(folder.Read("consts.xml"),
              "<?xml version=\"1.0\"?>\n<base><AI Speed=\"6\" Name=\"tank\"/></base>\n");
}

TEST_F(DataTableXMLTest, ValuesRoundTrip) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    {
        CRefPtr<IDataTable> table = Open(stream);
        table->SetDouble("New", "d", 0.1);
        table->SetInt("AI", "i", -7);
        table->SetString("New", "s", "\xD0\x96 & <x>");
        table->SetRawData("New", "r", bytes, sizeof(bytes));
    }
    stream->Seek(0, SEEK_ORIGIN_BASE);
    const std::string saved = StreamText(stream);
    EXPECT_NE(saved.find("encoding=\"windows-1251\""), std::string::npos);
    EXPECT_NE(saved.find("\xC6 &amp; &lt;x"), std::string::npos);  // back in windows-1251
    CRefPtr<IDataTable> table = Open(stream);
    EXPECT_DOUBLE_EQ(table->GetDouble("New", "d", 0), 0.1);
    EXPECT_EQ(table->GetInt("AI", "i", 0), -7);
    EXPECT_DOUBLE_EQ(table->GetDouble("AI", "Engineers.RepairCostAdjust", 100), 1.5);
    char buffer[32];
    EXPECT_STREQ(table->GetString("New", "s", "", buffer, sizeof(buffer)), "\xD0\x96 & <x>");
    unsigned char read[3] = {};
    EXPECT_EQ(table->GetRawData("New", "r", read, sizeof(read)), 3);
    EXPECT_EQ(std::memcmp(read, bytes, sizeof(bytes)), 0);
}

// Reads follow the table's own writes at once, also where a row path
// selects another element once a write has added a row.
TEST_F(DataTableXMLTest, ReadsSeeTheTablesOwnWrites) {
    CRefPtr<IDataStream> stream = MemoryStream("<base><A v='1'/></base>");
    CRefPtr<IDataTable> table = Open(stream);
    EXPECT_EQ(table->GetInt("*[last()]", "v", 0), 1);
    EXPECT_EQ(table->GetInt("B", "v", -1), -1);
    table->SetInt("B", "v", 2);
    EXPECT_EQ(table->GetInt("B", "v", -1), 2);
    EXPECT_EQ(table->GetInt("*[last()]", "v", 0), 2);
    EXPECT_EQ(table->GetInt("A", "w", -1), -1);
    table->SetInt("A", "w", 3);
    EXPECT_EQ(table->GetInt("A", "w", -1), 3);
    EXPECT_EQ(table->GetInt("A", "v", -1), 1);
}

TEST_F(DataTableXMLTest, ATableOnlyReadWritesNothing) {
    CRefPtr<IDataStream> stream = MemoryStream(CONSTS);
    {
        CRefPtr<IDataTable> table = Open(stream);
        char buffer[64];
        table->GetRowNames(buffer, sizeof(buffer));
    }
    EXPECT_EQ(StreamText(stream), CONSTS);
}

TEST_F(DataTableXMLTest, UnparsableTextReadsAsEmptyAndIsNeverOverwritten) {
    const std::string broken = "<base><AI Speed=\"1\">";
    CRefPtr<IDataStream> stream = MemoryStream(broken);
    {
        CRefPtr<IDataTable> table = Open(stream);
        EXPECT_EQ(table->GetInt("AI", "Speed", 3), 3);
        char buffer[8];
        EXPECT_EQ(table->GetRowNames(buffer, sizeof(buffer)), 1);
        table->SetInt("AI", "Speed", 4);
        EXPECT_EQ(table->GetInt("AI", "Speed", 3), 4);
    }
    EXPECT_EQ(StreamText(stream), broken);
}

TEST_F(DataTableXMLTest, WithoutARootEveryValueAccessThrows) {
    CRefPtr<IDataStream> other = MemoryStream("<other/>");
    for (IDataStream* stream : {static_cast<IDataStream*>(nullptr), other.Get()}) {
        CRefPtr<IDataTable> table = Open(stream);
        try {
            table->GetInt("AI", "x", 1);
            ADD_FAILURE() << "no exception";
        } catch (const _com_error& error) {
            EXPECT_EQ(error.Error(), E_POINTER);
        }
        EXPECT_THROW(table->SetInt("AI", "x", 1), _com_error);
        char buffer[8];
        EXPECT_EQ(table->GetRowNames(buffer, sizeof(buffer)), 0);
        EXPECT_EQ(table->GetEntryNames("AI", buffer, sizeof(buffer)), 0);
    }
    EXPECT_EQ(StreamText(other), "<other/>");
}

}  // namespace
