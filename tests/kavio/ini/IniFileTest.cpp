/*
 * Checks the INI table from reading its text to writing it back. ReadTable feeds the same text
 * through a path, a memory stream or a file stream, and Dump turns the resulting table into one
 * string to compare. Later tests cover typed reads with defaults, name lists cut to a buffer, and
 * the file that a table made from a path writes on release. Those tests end a block or a statement
 * to drop the last reference before they read the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/ini/IniFile.h"
#include "tests/kavio/ini/IniTestSupport.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/StreamTestKinds.h"
#include "tests/support/TempFolder.h"

namespace {

// A table can be read from a file by its path or from a stream of any kind.
enum class IniSource { Path, MemoryStream, FileStream };

// Tests that loop over this list hold the three ways of reading to the same result.
const IniSource ALL_SOURCES[] = {IniSource::Path, IniSource::MemoryStream, IniSource::FileStream};

const char* SourceName(IniSource source) {
    return source == IniSource::Path           ? "path"
           : source == IniSource::MemoryStream ? "memory stream"
                                               : "file stream";
}

// Reads the text as a table from the source; the table's file, if any, lives
// in `folder`.
CRefPtr<IDataTable> ReadTable(IniSource source, const std::string& text, CTempFolder& folder,
                              CStreamMaker& streams) {
    // The file is written first because the last argument, true, makes CreateIniFile return null
    // for a missing file.
    if (source == IniSource::Path) {
        folder.Write("table.ini", text);
        return CreateIniFile(folder.Windows("table.ini").c_str(), 0, true);
    }
    const StreamKind kind = source == IniSource::MemoryStream ? StreamKind::Memory : StreamKind::File;
    CRefPtr<IDataStream> stream = streams.Make(kind, std::vector<unsigned char>(text.begin(), text.end()));
    return CreateIniFile(stream);
}

// A text to parse and the form Dump must give for the table read from it.
struct SParseCase {
    const char* text;
    const char* dump;
};

// Blanks around a line, key and value go, but blanks inside section brackets stay. Only a
// semicolon at the start of a line makes a comment. A key without "=" has its own name as value,
// while an empty key or empty value drops the entry, as do entries under no section or an unnamed
// one. Names are case-sensitive. A repeated key keeps its first place and takes the last value, so
// A=1, B=2, A=3 dumps as "A=3;B=2;", and a repeated section continues the earlier one.
const SParseCase PARSE_CASES[] = {
    {"[Unit]\n \tSpeed = 5\t \n", "[Unit]Speed=5;"},
    {"[S]\nEnabled\n", "[S]Enabled=Enabled;"},
    {"[S]\nName=\n=5\n", "[S]"},
    {"[[Sound]]\nA=1\n", "[Sound]A=1;"},
    {"[ Sound ]\nA=1\n", "[ Sound ]A=1;"},
    {"[S]\n#x=1\n;y=2\n", "[S]#x=1;"},
    {"[S]\nA=1\nB=2\nA=3\n", "[S]A=3;B=2;"},
    {"A=1\n[S]\nB=2\n", "[S]B=2;"},
    {"[S]\nQ=\"a b\"\nV=1 ; note\n", "[S]Q=\"a b\";V=1 ; note;"},
    {"[Sound]\nA=1\n[sound]\nA=2\n", "[Sound]A=1;|[sound]A=2;"},
    {"[S]\r\nA=1\r\n\r\n", "[S]A=1;"},
    {"[S]\nA=1\n[T]\n[S]\nB=2\n", "[S]A=1;B=2;|[T]"},
    {"[]\nA=1\n[\n", ""},
    {"[S]\nA = b = c\n", "[S]A=b = c;"},
    {"", ""},
};

TEST(IniFileTest, ParsesTheTextForm) {
    CTempFolder folder;
    CStreamMaker streams;
    for (const IniSource source : ALL_SOURCES) {
        for (const SParseCase& test : PARSE_CASES) {
            SCOPED_TRACE(std::string(SourceName(source)) + ": " + test.text);
            CRefPtr<IDataTable> table = ReadTable(source, test.text, folder, streams);
            // Empty text is where the sources differ: an empty stream gives no table, an empty
            // file gives a table without sections.
            if (*test.text == '\0' && source != IniSource::Path) {
                EXPECT_EQ(table.Get(), nullptr);  // nothing to read
                continue;
            }
            ASSERT_NE(table.Get(), nullptr);  // an empty file is an empty table
            EXPECT_EQ(Dump(table), test.dump);
        }
    }
}

TEST(IniFileTest, LinesLongerThanAReadStayWhole) {
    const std::string longValue(200000, 'v');
    // The second entry sits behind 70000 blanks on its own line, so trimming has to work across a
    // very long line too.
    const std::string text = "[S]\r\nA=" + longValue + "\r\n" + std::string(70000, ' ') + "B=2\r\n[T]\nC=3";
    CTempFolder folder;
    CStreamMaker streams;
    for (const IniSource source : ALL_SOURCES) {
        SCOPED_TRACE(SourceName(source));
        CRefPtr<IDataTable> table = ReadTable(source, text, folder, streams);
        ASSERT_NE(table.Get(), nullptr);
        // One byte more than the value for the terminating null, since GetString cuts its result
        // to the buffer.
        std::vector<char> value(longValue.size() + 1);
        EXPECT_EQ(table->GetString("S", "A", "", value.data(), static_cast<int>(value.size())), longValue);
        EXPECT_EQ(table->GetInt("S", "B", 0), 2);
        EXPECT_EQ(table->GetInt("T", "C", 0), 3);  // the last line needs no line end
    }
}

TEST(IniFileTest, ReadingHoldsALineAtATimeNotTheText) {
    if (!CHeapMeter::IsAvailable())
        GTEST_SKIP() << "the heap is metered only in sanitizer builds";
    // Millions of empty lines around two entries. A reader that holds the
    // whole text costs its size, one that cuts it into lines first many times
    // that; reading a line at a time costs a block.
    const size_t FEEDS = 2 << 20;
    // The text is a little over 2097152 bytes, nearly all of it line feeds.
    const std::string text = "[S]\nA=1\n" + std::string(FEEDS, '\n') + "B=2\n";
    CTempFolder folder;
    CStreamMaker streams;
    for (const IniSource source : ALL_SOURCES) {
        SCOPED_TRACE(SourceName(source));
        CRefPtr<IDataTable> table;
        int64_t peak = 0;
        if (source == IniSource::Path) {
            folder.Write("big.ini", text);
            const std::string path = folder.Windows("big.ini");
            // The meter starts only after the text, the file and the path exist, so that they do
            // not count as memory used by the read.
            CHeapMeter meter;
            table = CreateIniFile(path.c_str(), 0, true);
            peak = meter.Peak();
        } else {
            const StreamKind kind = source == IniSource::MemoryStream ? StreamKind::Memory : StreamKind::File;
            CRefPtr<IDataStream> stream =
                streams.Make(kind, std::vector<unsigned char>(text.begin(), text.end()));
            // The stream and its copy of the text are made before the meter starts for the same
            // reason.
            CHeapMeter meter;
            table = CreateIniFile(stream);
            peak = meter.Peak();
        }
        ASSERT_NE(table.Get(), nullptr);
        EXPECT_EQ(Dump(table), "[S]A=1;B=2;");
        // The limit is 2097152 / 8 = 262144 bytes, an eighth of the text, so holding the whole
        // text even once would fail.
        EXPECT_LT(peak, static_cast<int64_t>(FEEDS / 8)) << "bytes held at once";
    }
}

TEST(IniFileTest, ReadsValuesWithDefaults) {
    CRefPtr<IDataTable> table = CreateIniFile(MemoryStream("[S]\nI=0x10\nN=-7 units\nD=2.5e1\nT=text\n"));
    ASSERT_NE(table.Get(), nullptr);
    // Integers are read from the front of the value up to the first character that does not fit:
    // "-7 units" is -7 and "0x10" stops at the x. The default stands in for a missing section or
    // key, not for text that is no number, which reads as 0.
    EXPECT_EQ(table->GetInt("S", "N", 1), -7);
    EXPECT_EQ(table->GetInt("S", "I", 1), 0);  // decimal only
    EXPECT_EQ(table->GetInt("S", "T", 1), 0);
    EXPECT_EQ(table->GetInt("S", "missing", 9), 9);
    EXPECT_EQ(table->GetInt("missing", "I", 9), 9);
    EXPECT_DOUBLE_EQ(table->GetDouble("S", "D", 0), 25.0);
    // The section is "S", and "s" does not match it, so the default comes back.
    EXPECT_DOUBLE_EQ(table->GetDouble("s", "D", 1.5), 1.5);

    char buffer[5];
    EXPECT_STREQ(table->GetString("S", "T", "", buffer, sizeof(buffer)), "text");
    // Three bytes hold two characters of "2.5e1" and the terminating null.
    EXPECT_STREQ(table->GetString("S", "D", "", buffer, 3), "2.");  // cut to the buffer
    EXPECT_STREQ(table->GetString("S", "x", "dflt", buffer, sizeof(buffer)), "dflt");
    EXPECT_EQ(table->GetRawData("S", "T", buffer, sizeof(buffer)), 0);
}

TEST(IniFileTest, NameListsAreCutToTheBuffer) {
    CRefPtr<IDataTable> table = CreateIniFile(MemoryStream("[Alpha]\n[Beta]\nKey=1\nOther=2\n"));
    char buffer[16];
    // A list is its names, each ended by a null, and one more null: 6 for Alpha, 5 for Beta and 1
    // make 12.
    EXPECT_EQ(table->GetRowNames(buffer, sizeof(buffer)), 12);
    EXPECT_EQ(std::string(buffer, 12), std::string("Alpha\0Beta\0\0", 12));
    // Alpha takes 6 of the 8 bytes and the closing null 1. Beta does not fit in what is left, so
    // it is dropped whole and not cut.
    EXPECT_EQ(table->GetRowNames(buffer, 8), 7);  // whole names only
    EXPECT_EQ(std::string(buffer, 7), std::string("Alpha\0\0", 7));
    EXPECT_EQ(table->GetEntryNames("Beta", buffer, 6), 5);
    EXPECT_EQ(std::string(buffer, 5), std::string("Key\0\0", 5));

    CRefPtr<IDataTable> empty = CreateIniFile(MemoryStream(";only a comment\n"));
    ASSERT_NE(empty.Get(), nullptr);
    // With no names the closing null remains, so the length is 1 and not 0.
    EXPECT_EQ(empty->GetRowNames(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(IniFileTest, WritesTheFileBackOnlyWhenChanged) {
    CTempFolder folder;
    // The comment and the indentation would not survive a rewrite, so finding them again shows
    // that the file was left alone.
    const std::string original = "; tuned by hand\r\n[Unit]\r\n  Speed = 5\r\n";
    folder.Write("unit.ini", original);
    const std::string path = folder.Windows("unit.ini");

    // The temporary dies at the end of the statement, so the table is already released when the
    // file is read.
    CRefPtr<IDataTable>(CreateIniFile(path.c_str(), 0, true));
    EXPECT_EQ(folder.Read("unit.ini"), original);

    {
        CRefPtr<IDataTable> table = CreateIniFile(path.c_str(), 0, true);
        char buffer[4];
        // Asking for the entries of an unknown section adds that section, which is why "[Empty]"
        // later stands in the file between Unit and New.
        EXPECT_EQ(table->GetEntryNames("Empty", buffer, sizeof(buffer)), 1);  // added
        // Clearing removes the entries but keeps the section in its place, so Unit is still
        // written first.
        table->ClearRow("Unit");
        table->SetInt("Unit", "Speed", 7);
        table->SetInt("New", "X", 3);
        table->SetDouble("New", "Y", 0.1234567);
        // X keeps its place before Y although it is set again last, and the number becomes the
        // text "4".
        table->SetString("New", "X", "4");
    }
    EXPECT_EQ(folder.Read("unit.ini"),
              "\r\n[Unit]\r\nSpeed=7\r\n\r\n[Empty]\r\n\r\n[New]\r\nX=4\r\nY=0.123457\r\n");

    // What was written reads back as it was.
    CRefPtr<IDataTable> reread = CreateIniFile(path.c_str(), 0, true);
    EXPECT_EQ(Dump(reread), "[Unit]Speed=7;|[Empty]|[New]X=4;Y=0.123457;");
}

TEST(IniFileTest, ClearingARowIsNotAChange) {
    CTempFolder folder;
    folder.Write("a.ini", "[S]\nA=1\n");
    const std::string path = folder.Windows("a.ini");
    {
        CRefPtr<IDataTable> table = CreateIniFile(path.c_str(), 0, true);
        // The entries are gone from the table in memory, but this alone does not cause a write, so
        // the file keeps A=1.
        table->ClearRow("S");
        EXPECT_EQ(Dump(table), "[S]");
    }
    EXPECT_EQ(folder.Read("a.ini"), "[S]\nA=1\n");
}

TEST(IniFileTest, MissingFilesAndStreams) {
    CTempFolder folder;
    const std::string path = folder.Windows() + "\\new.ini";
    EXPECT_EQ(CreateIniFile(path.c_str(), 0, true), nullptr);
    {
        // With false as the last argument a missing file gives an empty table, and the file
        // appears on release once an entry was set.
        CRefPtr<IDataTable> table = CreateIniFile(path.c_str(), 0, false);
        ASSERT_NE(table.Get(), nullptr);
        EXPECT_EQ(Dump(table), "");
        table->SetString("S", "K", "v");
    }
    EXPECT_EQ(folder.Read("new.ini"), "\r\n[S]\r\nK=v\r\n");

    // A table read from a stream has no file to write.
    CRefPtr<IDataStream> stream = MemoryStream("[S]\nA=1\n");
    {
        CRefPtr<IDataTable> table = CreateIniFile(stream);
        table->SetInt("S", "A", 2);
    }
    EXPECT_EQ(StreamText(stream), "[S]\nA=1\n");
    // The cast selects the overload that takes a stream.
    EXPECT_EQ(CreateIniFile(static_cast<IDataStream*>(nullptr)), nullptr);
}

}  // namespace
