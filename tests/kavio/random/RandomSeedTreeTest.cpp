/*
 * Checks the XML form of a seed, where fields are elements holding their bytes in hexadecimal. One
 * test writes a tree and reads it back; the other feeds in small handwritten trees. Absent
 * elements are allowed, but a counter above 256 makes the whole tree fail without changing the
 * seed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kavio/random/RandomGenSeed.h"
#include "kavio/xml/DataTreeXML.h"
#include "tests/support/MemoryStreams.h"

namespace {

CRefPtr<IDataStream> TreeOf(CRandomGenSeed* seed) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(stream, DTM_WRITE, "base");
        EXPECT_TRUE(seed->SerializeTree(tree));
    }
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

bool ReadSeedTree(CRandomGenSeed* seed, const std::string& xml) {
    // The root name must match the base element used in the handwritten trees.
    CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(xml), DTM_READ, "base");
    return seed->SerializeTree(tree);
}

TEST(RandomSeedTreeTest, ElementsHoldTheBytesInHexadecimalInOrder) {
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    seed->InitZero();
    seed->state.RandA = 0x0A0B0C0D;
    const std::string xml = StreamText(TreeOf(seed));
    // The digits follow memory order, lowest byte first: 256 is 00 01 00 00, and 0x0A0B0C0D comes
    // out reversed.
    EXPECT_NE(xml.find("<RandCounter>00010000</RandCounter>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<RandA>0d0c0b0a</RandA>"), std::string::npos) << xml;
    size_t last = 0;
    // Unlike in the binary form, A, B and C come before the two large arrays.
    for (const char* name : {"<RandCounter>", "<RandA>", "<RandB>", "<RandC>", "<RandRSL>", "<RandMem>"}) {
        const size_t at = xml.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // Nine is the length of the opening tag. The content is 256 words of 4 bytes at two digits a
    // byte, 2048 in all.
    const size_t rsl = xml.find("<RandRSL>") + 9;
    EXPECT_EQ(xml.find("</RandRSL>") - rsl, 2048u);

    CRefPtr<CRandomGenSeed> loaded = new CRandomGenSeed;
    EXPECT_TRUE(ReadSeedTree(loaded, xml));
    EXPECT_EQ(std::memcmp(&loaded->state, &seed->state, sizeof(SIsaacState)), 0);
}

TEST(RandomSeedTreeTest, MissingElementsKeepTheirFieldsAndBadCountersAreRefused) {
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    seed->InitZero();
    const SIsaacState before = seed->state;
    EXPECT_TRUE(ReadSeedTree(seed, "<base><RandB>01000000</RandB></base>"));
    EXPECT_EQ(seed->state.RandB, 1u);
    EXPECT_EQ(seed->state.RandCounter, before.RandCounter);
    EXPECT_EQ(seed->state.RandMem[5], before.RandMem[5]);

    // These are 257 and 2^32-1. RandA is well formed, so its staying unchanged shows that nothing
    // is applied when the counter is bad.
    for (const char* counter : {"01010000", "ffffffff"}) {
        const std::string xml =
            std::string("<base><RandCounter>") + counter + "</RandCounter><RandA>ffffffff</RandA></base>";
        EXPECT_FALSE(ReadSeedTree(seed, xml)) << counter;
        EXPECT_EQ(seed->state.RandCounter, before.RandCounter) << counter;
        EXPECT_EQ(seed->state.RandA, before.RandA) << counter;
    }
    EXPECT_FALSE(seed->SerializeTree(nullptr));
}

}  // namespace
