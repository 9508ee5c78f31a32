// The behaviour every stream shares, run over each kind of stream; where the
// kinds differ by design the expectation names the kind.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "kavio/streams/MemFileStream.h"
#include "tests/kavio/streams/PatternBytes.h"
#include "tests/support/StreamTestKinds.h"

namespace {

// Each test body below runs once for each kind that AllStreamKinds lists, and GetParam tells which
// one is under test. googletest builds a new fixture for each run, and the maker in it outlives
// the streams, which are locals of the test body.
class DataStreamTest : public ::testing::TestWithParam<StreamKind> {
protected:
    CRefPtr<IDataStream> Make(const std::vector<unsigned char>& contents) {
        return maker.Make(GetParam(), contents);
    }
    bool IsMemory() const { return GetParam() == StreamKind::Memory; }

    CStreamMaker maker;
};

TEST_P(DataStreamTest, SeeksFromEachOrigin) {
    const auto bytes = PatternBytes(100);
    CRefPtr<IDataStream> stream = Make(bytes);
    ASSERT_EQ(stream->GetSize(), 100);

    struct Case {
        int offset, origin, position;
    };
    // The rows run in order on one stream, since a seek from the current position starts where the
    // row before left it: 10 + 5 is 15, then 15 - 3 is 12. From the end, -4 gives 100 - 4 = 96.
    const Case cases[] = {{10, SEEK_ORIGIN_BASE, 10},    {5, SEEK_ORIGIN_CURRENT, 15},
                          {-3, SEEK_ORIGIN_CURRENT, 12}, {-4, SEEK_ORIGIN_END, 96},
                          {0, SEEK_ORIGIN_END, 100},     {0, SEEK_ORIGIN_BASE, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(stream->Seek(c.offset, c.origin), c.position) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream->GetPos(), c.position);
    }
    stream->Seek(40, SEEK_ORIGIN_BASE);
    unsigned char got[5];
    ASSERT_EQ(stream->Read(got, 5), 5);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 5), std::vector<unsigned char>(&bytes[40], &bytes[45]));
    EXPECT_EQ(stream->GetPos(), 45);
}

TEST_P(DataStreamTest, LockedBaseMakesTheRestAStreamOfItsOwn) {
    const auto bytes = PatternBytes(100);
    CRefPtr<IDataStream> stream = Make(bytes);
    stream->Seek(10, SEEK_ORIGIN_BASE);
    // The lock makes position 10 the new zero, so the size drops to 100 - 10 = 90 and the position
    // to 0.
    EXPECT_EQ(stream->LockBegin(), 10);
    EXPECT_EQ(stream->GetSize(), 90);
    EXPECT_EQ(stream->GetPos(), 0);

    // Moves off the base first, so that the next seek has a way to go back. The byte read after it
    // shows that both kinds land on bytes[10], whatever number they answer.
    stream->Seek(20, SEEK_ORIGIN_CURRENT);
    // The memory stream answers the position counted from its data's start.
    EXPECT_EQ(stream->Seek(0, SEEK_ORIGIN_BASE), IsMemory() ? 10 : 0);
    unsigned char first = 0;
    ASSERT_EQ(stream->Read(&first, 1), 1);
    EXPECT_EQ(first, bytes[10]);

    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    EXPECT_EQ(stats.nSize, 90);

    // Unlocking answers the base it drops and counts from the data's start again: base 10 plus the
    // one byte read is 11.
    EXPECT_EQ(stream->UnlockBegin(), 10);
    EXPECT_EQ(stream->GetSize(), 100);
    EXPECT_EQ(stream->GetPos(), 11);
}

TEST_P(DataStreamTest, ReadPastTheEnd) {
    CRefPtr<IDataStream> stream = Make(PatternBytes(100));
    unsigned char got[10];
    stream->Seek(-4, SEEK_ORIGIN_END);
    // Ten bytes are asked for and four are left, so the read is cut to 4; the next one finds
    // nothing and leaves the position at the end.
    EXPECT_EQ(stream->Read(got, 10), 4);
    EXPECT_EQ(stream->Read(got, 10), 0);
    EXPECT_EQ(stream->GetPos(), 100);

    // Beyond the end a memory stream answers the negative distance and moves
    // back to the end; a file reads nothing and stays.
    stream->Seek(5, SEEK_ORIGIN_END);
    // The position is 105 in 100 bytes, so the memory stream's distance is 100 - 105 = -5. Code
    // that uses the result as a count has to check its sign.
    EXPECT_EQ(stream->Read(got, 10), IsMemory() ? -5 : 0);
    EXPECT_EQ(stream->GetPos(), IsMemory() ? 100 : 105);
    EXPECT_EQ(stream->GetSize(), 100);
}

TEST_P(DataStreamTest, WritesGrowTheStream) {
    CRefPtr<IDataStream> stream = Make({});
    const auto bytes = PatternBytes(300);
    EXPECT_EQ(stream->Write(bytes.data(), 300), 300);
    EXPECT_EQ(stream->GetSize(), 300);
    // A write beyond the end leaves a gap of zero bytes.
    stream->Seek(10, SEEK_ORIGIN_END);
    // The position is 300 + 10 = 310, so these two bytes end at 312 and bytes 300 to 309 are the
    // gap.
    EXPECT_EQ(stream->Write(bytes.data(), 2), 2);
    EXPECT_EQ(stream->GetSize(), 312);

    std::vector<unsigned char> got(312);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    ASSERT_EQ(stream->Read(got.data(), 312), 312);
    EXPECT_EQ(std::vector<unsigned char>(got.begin(), got.begin() + 300), bytes);
    EXPECT_EQ(std::vector<unsigned char>(got.begin() + 300, got.begin() + 310),
              std::vector<unsigned char>(10, 0));
    EXPECT_EQ(got[310], bytes[0]);
}

TEST_P(DataStreamTest, SetSizeCutsOrExtendsFromTheBase) {
    const auto bytes = PatternBytes(100);
    CRefPtr<IDataStream> stream = Make(bytes);
    stream->Seek(80, SEEK_ORIGIN_BASE);
    EXPECT_TRUE(stream->SetSize(50));
    EXPECT_EQ(stream->GetSize(), 50);
    EXPECT_EQ(stream->GetPos(), 50);  // a position beyond the new end moves to it

    stream->Seek(10, SEEK_ORIGIN_BASE);
    // Bytes 50 to 59 held pattern values before the cut. Growing again must give zeros there and
    // not bring the old values back, and the position, inside both sizes, must stay.
    EXPECT_TRUE(stream->SetSize(60));
    EXPECT_EQ(stream->GetSize(), 60);
    EXPECT_EQ(stream->GetPos(), 10);
    std::vector<unsigned char> got(60);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    ASSERT_EQ(stream->Read(got.data(), 60), 60);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 50, bytes.begin()));
    EXPECT_EQ(std::vector<unsigned char>(got.begin() + 50, got.end()), std::vector<unsigned char>(10, 0));

    // Counted from a locked base.
    stream->Seek(20, SEEK_ORIGIN_BASE);
    stream->LockBegin();
    // Five bytes past the base of 20 leave 25 in all, which the size shows once the base is
    // unlocked.
    EXPECT_TRUE(stream->SetSize(5));
    EXPECT_EQ(stream->GetSize(), 5);
    stream->UnlockBegin();
    EXPECT_EQ(stream->GetSize(), 25);

    EXPECT_FALSE(stream->SetSize(-1));
    EXPECT_EQ(stream->GetSize(), 25);
    EXPECT_TRUE(stream->SetSize(0));
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_EQ(stream->GetPos(), 0);
}

TEST_P(DataStreamTest, CopiesLargeStreamsInChunks) {
    // Over three chunks of 1 MB, with a remainder.
    const auto bytes = PatternBytes(3 * 0x100000 + 12345);
    CRefPtr<IDataStream> source = Make(bytes);
    CRefPtr<IDataStream> target = new CMemFileStream;
    source->Seek(1, SEEK_ORIGIN_BASE);
    // The length asked for is one more than what is left after position 1, so the copy stops at
    // the end and answers one less.
    EXPECT_EQ(source->CopyTo(target, static_cast<int>(bytes.size())), static_cast<int>(bytes.size()) - 1);
    EXPECT_EQ(source->GetPos(), static_cast<int>(bytes.size()));

    std::vector<unsigned char> got(bytes.size() - 1);
    target->Seek(0, SEEK_ORIGIN_BASE);
    ASSERT_EQ(target->Read(got.data(), static_cast<int>(got.size())), static_cast<int>(got.size()));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 1));

    // Nothing is copied for a length of 0 or less, nor from the end.
    EXPECT_EQ(source->CopyTo(target, 10), 0);
    // Goes back to where there are bytes to copy, so that the next two calls answer 0 because of
    // their lengths and not because the source is at its end.
    source->Seek(0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(source->CopyTo(target, 0), 0);
    EXPECT_EQ(source->CopyTo(target, -5), 0);
    EXPECT_EQ(target->GetSize(), static_cast<int>(bytes.size()) - 1);
}

// The last argument names each run after its kind; googletest needs these names to be distinct and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, DataStreamTest, ::testing::ValuesIn(AllStreamKinds()),
                         [](const auto& info) { return StreamKindName(info.param); });

}  // namespace
