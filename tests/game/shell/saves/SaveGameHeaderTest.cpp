// The head of a saved-game file: its bytes, and reads of damaged heads.
#include "game/shell/saves/SaveGameHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/saves/SaveFileBytes.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// "UNKNOWN Title" as the file holds it.
Bytes Title() {
    Bytes bytes = Int32(13);
    for (char c : std::string("UNKNOWN Title"))
        bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    return bytes;
}

Bytes HeaderBytes(int32_t version, const std::string& chapter, const std::string& mission, uint8_t random) {
    return Concat({{'Q', '4', 'S', 0},
                   Int32(version),
                   Title(),
                   Text(chapter),
                   Text(mission),
                   {random},
                   Int32(0),
                   Int32(0)});
}

SSaveGameHeader Header(const std::string& chapter, const std::string& mission, bool random) {
    SSaveGameHeader header;
    header.title = L"UNKNOWN Title";
    header.chapter = chapter;
    header.mission = mission;
    header.random = random;
    return header;
}

TEST(SaveGameHeaderTest, TheHeadIsWrittenFieldByField) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    ASSERT_TRUE(WriteSaveGameHeader(stream, Header("chapter1", "m2", true)));
    EXPECT_EQ(StreamBytes(stream), HeaderBytes(4, "chapter1", "m2", 1));

    CRefPtr<IDataStream> readBack = MemoryStream(HeaderBytes(4, "", "UNKNOWN Mission", 0));
    readBack->Seek(4, SEEK_ORIGIN_BASE);
    SSaveGameHeader header;
    ASSERT_TRUE(ReadSaveGameHeader(readBack, &header));
    EXPECT_EQ(header.version, 4);
    EXPECT_EQ(header.title, L"UNKNOWN Title");
    EXPECT_EQ(header.chapter, "");
    EXPECT_EQ(header.mission, "UNKNOWN Mission");
    EXPECT_FALSE(header.random);
    EXPECT_EQ(readBack->GetPos(), readBack->GetSize());
}

TEST(SaveGameHeaderTest, AHeadCutShortOrWithCountsPastTheEndFailsToRead) {
    const Bytes whole = HeaderBytes(4, "chapter1", "m2", 0);
    for (size_t length = 4; length < whole.size(); ++length) {
        CRefPtr<IDataStream> stream = MemoryStream(Bytes(whole.begin(), whole.begin() + length));
        stream->Seek(4, SEEK_ORIGIN_BASE);
        SSaveGameHeader header;
        EXPECT_FALSE(ReadSaveGameHeader(stream, &header)) << length;
    }
    const Bytes counts[] = {
        Concat({Int32(4), Int32(0x7FFFFFFF), Title()}),
        Concat({Int32(4), Int32(-1)}),
        Concat({Int32(4), Title(), Int32(0x40000000), {'x'}}),
        Concat({Int32(4), Title(), Text("c"), Int32(-5)}),
    };
    for (const Bytes& bytes : counts) {
        CRefPtr<IDataStream> stream = MemoryStream(Concat({bytes, Bytes(64, 0)}));
        SSaveGameHeader header;
        EXPECT_FALSE(ReadSaveGameHeader(stream, &header));
    }
}

TEST(SaveGameHeaderTest, TheLevelCarriesTheFlagForTheFieldsAfterIt) {
    SRandomMissionInfo info;
    info.seedFileTime = 0x12345678;
    info.unitTable = "chapters\\units.xml";
    info.level = 3;
    info.graphName = "graph1";
    info.angle = 270;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    ASSERT_TRUE(WriteRandomMissionInfo(stream, info));
    EXPECT_EQ(StreamBytes(stream), Concat({Int32(0x12345678), Text("chapters\\units.xml"), Int32(0x8003),
                                           Text("graph1"), Int32(270)}));

    const struct {
        Bytes bytes;
        bool read;
        int level;
        std::string graph;
        int angle;
        int left;  // bytes after the record
    } cases[] = {
        {Concat({Int32(1), Text("u"), Int32(0x8003), Text("g"), Int32(90), {9, 9}}), true, 3, "g", 90, 2},
        {Concat({Int32(1), Text("u"), Int32(0x18005), Text(""), Int32(-1)}), true, 0x10005, "", -1, 0},
        // An older record ends at its level; what follows is the seed's.
        {Concat({Int32(1), Text("u"), Int32(3), Text("g"), Int32(90)}), true, 3, "", 0, 9},
        {Concat({Int32(1), Text("u"), Int32(0x8003), Text("g")}), false, 3, "", 0, 0},
        {Concat({Int32(1), Int32(100), {'u'}}), false, 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        CRefPtr<IDataStream> read = MemoryStream(c.bytes);
        SRandomMissionInfo got;
        got.graphName = "stale";
        got.angle = 5;
        ASSERT_EQ(ReadRandomMissionInfo(read, &got), c.read) << c.level;
        if (!c.read)
            continue;
        EXPECT_EQ(got.seedFileTime, 1u);
        EXPECT_EQ(got.unitTable, "u");
        EXPECT_EQ(got.level, c.level);
        EXPECT_EQ(got.graphName, c.graph);
        EXPECT_EQ(got.angle, c.angle);
        EXPECT_EQ(read->GetSize() - read->GetPos(), c.left);
    }
}

}  // namespace
