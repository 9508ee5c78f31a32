/*
 * Checks the two stored forms of a list of object descriptions. The XML form spells kinds as
 * names, which SerializeDescs turns into codes on reading and back into names on writing, so a
 * code without a name is lost there. The binary form nests numbered chunks and keeps the codes as
 * plain integers. Expected binary streams are built by hand from the chunk helpers, so that a
 * change of layout shows even when writer and reader still agree with each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/database/GDBObjectDesc.h"
#include "tests/support/ObjectsCacheBytes.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Wraps the items in the root and list elements the reader expects, so a test gives just the item
// text.
std::vector<SGDBObjectDesc> ReadList(const std::string& itemsText) {
    std::vector<SGDBObjectDesc> descs;
    CRefPtr<IDataTree> tree = CreateDataTreeXML(
        MemoryStream("<ObjectDB><Objects>" + itemsText + "</Objects></ObjectDB>"), DTM_READ, "ObjectDB");
    SerializeDescs(tree, descs);
    return descs;
}

// "mesh" and "tank_pit" read as 2 and 5, while the misspelt "Sprit" and "flagg" fall back to 0
// without dropping their entry.
TEST(GDBObjectDescTest, ReadsKindsByNameAndAnswersAsADescription) {
    const std::vector<SGDBObjectDesc> descs = ReadList(
        "<item><name>T-34</name><path>Units\\T34</path><type>mesh</type><game_type>tank_pit</game_type>"
        "</item><item><name>Birch</name><path>trees\\birch</path><type>Sprit</type>"
        "<game_type>flagg</game_type></item>");
    ASSERT_EQ(descs.size(), 2u);
    EXPECT_EQ(descs[0].name, "T-34");
    EXPECT_EQ(descs[0].path, "Units\\T34");  // the database lower-cases, not the form
    EXPECT_EQ(descs[0].visualType, 2);
    EXPECT_EQ(descs[0].gameType, 5);
    EXPECT_EQ(descs[1].visualType, 0);
    EXPECT_EQ(descs[1].gameType, 0);
    EXPECT_STREQ(descs[0].GetTypeName(), "T-34");
    EXPECT_STREQ(descs[0].GetName(), "Desc");
    EXPECT_EQ(descs[0].GetCheckSum(), 0);
}

TEST(GDBObjectDescTest, MisspeltKindsWriteBackAsUnknownAndUnnamedCodesAsEmpty) {
    std::vector<SGDBObjectDesc> descs =
        ReadList("<item><name>a</name><path>p</path><type>meshh</type><game_type>bulding</game_type></item>");
    // Visual code 3 has the name "effect", but game code 13 has none and is written as an empty
    // element.
    descs.push_back(Desc("b", "q", 3, 13));
    const std::string text = WriteTree([&](IDataTree* tree) { SerializeDescs(tree, descs); });
    EXPECT_NE(text.find("<item><name>a</name><path>p</path><type>unknown</type><game_type>unknown</game_type>"
                        "</item>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<type>effect</type><game_type></game_type>"), std::string::npos) << text;
}

// Codes 77 and -5 have no names, yet they survive because this form stores numbers. The stale
// entry put in the list beforehand shows that reading replaces the contents rather than adding to
// them.
TEST(GDBObjectDescTest, BinaryFormKeepsCodesWhateverTheTablesHold) {
    std::vector<SGDBObjectDesc> descs = {Desc("first", "a\\b", 1, 13), Desc("", "", 77, -5)};
    const Bytes bytes = Save([&](IStructureSaver* saver) { EXPECT_TRUE(SerializeDescs(saver, descs)); });
    std::vector<SGDBObjectDesc> read = {Desc("stale", "", 0, 0)};
    EXPECT_TRUE(SerializeDescs(Open(bytes), read));
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, descs[i].name);
        EXPECT_EQ(read[i].path, descs[i].path);
        EXPECT_EQ(read[i].visualType, descs[i].visualType);
        EXPECT_EQ(read[i].gameType, descs[i].gameType);
    }
}

TEST(GDBObjectDescTest, BinaryLayoutOfOneDescription) {
    std::vector<SGDBObjectDesc> descs = {Desc("ab", "c", 2, 9)};
    // A string is itself two chunks, its length and then its characters without a terminator.
    const Bytes name = Concat({Chunk(1, Int32(2)), Chunk(2, {'a', 'b'})});
    const Bytes path = Concat({Chunk(1, Int32(1)), Chunk(2, {'c'})});
    const Bytes desc = Concat({Chunk(1, name), Chunk(2, path), Chunk(3, Int32(2)), Chunk(4, Int32(9))});
    EXPECT_EQ(Save([&](IStructureSaver* saver) { SerializeDescs(saver, descs); }),
              SavedStream(Chunk(1, desc)));
}

TEST(GDBObjectDescTest, AnEntryWithoutAllFourChunksIsRefused) {
    const Bytes name = Concat({Chunk(1, Int32(1)), Chunk(2, {'a'})});
    const Bytes whole = Concat({Chunk(1, name), Chunk(2, name), Chunk(3, Int32(1)), Chunk(4, Int32(1))});
    const Bytes entries[] = {
        Concat({Chunk(1, name), Chunk(2, name), Chunk(3, Int32(1))}),
        Concat({Chunk(2, name), Chunk(3, Int32(1)), Chunk(4, Int32(1))}),
        {},
    };
    // A whole entry comes first each time, so the refusal must come from the second: one lacks its
    // game type, one its name, and one is empty.
    for (const Bytes& entry : entries) {
        std::vector<SGDBObjectDesc> read;
        EXPECT_FALSE(SerializeDescs(Open(SavedStream(Concat({Chunk(1, whole), Chunk(1, entry)}))), read));
    }
}

}  // namespace
