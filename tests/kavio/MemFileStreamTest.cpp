/*
 * Checks the growable memory stream through its reads, writes and seeks: how capacity grows, how a
 * locked beginning shifts positions and sizes, and what happens at the limits of the position.
 * Further tests copy a stream into itself, read its stats, and let its last owner go while a plain
 * reference remains.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ObjectFactory.h"
#include "kavio/MemFileStream.h"

namespace {

// Rewinds first and leaves the position at the end, so a caller that goes on reading or writing
// has to seek again.
std::vector<unsigned char> ReadAll(IDataStream* stream) {
    std::vector<unsigned char> bytes(static_cast<size_t>(stream->GetSize()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

TEST(MemFileStreamTest, GrowsToOnePointThreeTimesTheNeed) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    EXPECT_EQ(stream->GetCapacity(), 1024);
    // Seeking past the end is allowed and does not change the size; the write that follows fills
    // the gap with zeros.
    stream->Seek(1000, SEEK_ORIGIN_BASE);
    const unsigned char byte = 0xAB;
    EXPECT_EQ(stream->Write(&byte, 1), 1);
    EXPECT_EQ(stream->GetSize(), 1001);
    // The need is 1001 bytes, and 1001 × 1.3 = 1301.3 is cut to 1301.
    EXPECT_EQ(stream->GetCapacity(), 1301);
    std::vector<unsigned char> expected(1001, 0);
    expected[1000] = 0xAB;
    EXPECT_EQ(ReadAll(stream), expected);

    // Capacity never shrinks, not even when the size does.
    EXPECT_TRUE(stream->SetSize(0));
    EXPECT_EQ(stream->GetCapacity(), 1301);
}

TEST(MemFileStreamTest, LockedBaseAndTheFullSize) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes(100, 1);
    stream->Write(bytes.data(), 100);
    stream->Seek(30, SEEK_ORIGIN_BASE);
    // The current position, 30, becomes the base. GetPos and GetSize now count from it, while Seek
    // still returns the position from the true start: 30 + 5 = 35 there, 5 here.
    stream->LockBegin();
    EXPECT_EQ(stream->Seek(5, SEEK_ORIGIN_CURRENT), 35);
    EXPECT_EQ(stream->GetPos(), 5);
    // From the end counts from the full size, not from the base.
    EXPECT_EQ(stream->Seek(-10, SEEK_ORIGIN_END), 90);
    // 90 from the true start, less the base of 30.
    EXPECT_EQ(stream->GetPos(), 60);
    // Unknown origins change nothing.
    EXPECT_EQ(stream->Seek(3, 7), 90);
    // The size is cut to the base plus the new size.
    EXPECT_TRUE(stream->SetSize(20));
    // The full size is now 30 + 20 = 50. The position, which was 60 past the base, is pulled back
    // to the new end.
    EXPECT_EQ(stream->GetSize(), 20);
    EXPECT_EQ(stream->GetPos(), 20);
    // Returns the base it removes, after which the size is the full 50 again.
    EXPECT_EQ(stream->UnlockBegin(), 30);
    EXPECT_EQ(stream->GetSize(), 50);
}

TEST(MemFileStreamTest, NothingBeforeTheStart) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes(10, 1);
    stream->Write(bytes.data(), 10);
    // The seek to before the start is accepted, but from there reading, writing and copying all
    // move 0 bytes and the size stays 10.
    stream->Seek(-5, SEEK_ORIGIN_BASE);
    unsigned char got[4] = {};
    EXPECT_EQ(stream->Read(got, 4), 0);
    EXPECT_EQ(stream->Write(got, 4), 0);
    CRefPtr<IDataStream> target = new CMemFileStream;
    EXPECT_EQ(stream->CopyTo(target, 4), 0);
    EXPECT_EQ(stream->GetSize(), 10);
    // Far seeks saturate instead of wrapping round.
    stream->Seek(0x7FFFFFF0, SEEK_ORIGIN_BASE);
    // The sum does not fit a 32-bit int, so the position stops at the largest one. A write there
    // would end past that limit and is refused.
    EXPECT_EQ(stream->Seek(0x7FFFFFF0, SEEK_ORIGIN_CURRENT), 0x7FFFFFFF);
    EXPECT_EQ(stream->Write(got, 4), 0);
    EXPECT_FALSE(stream->SetSize(-1));
}

TEST(MemFileStreamTest, CopiesIntoItself) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes = {1, 2, 3, 4};
    stream->Write(bytes.data(), 4);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    // Reading and writing share one position: the four bytes are read from 0 to 4, then written
    // from 4 to 8, which doubles the contents.
    EXPECT_EQ(stream->CopyTo(stream, 4), 4);
    EXPECT_EQ(ReadAll(stream), (std::vector<unsigned char>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(MemFileStreamTest, StatsCarryTheNameAndTheCurrentSize) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nSize, 0);

    // The size of 999 is not kept: GetStats reports the real one, 3 after the write below. The
    // type and the three times are kept as given.
    stream->SetStats({nullptr, SET_STREAM, 999, 1, 2, 3});
    stream->SetName("maps\\one.xml");
    stream->Write("abc", 3);
    stream->GetStats(&stats);
    EXPECT_STREQ(stats.pszName, "maps\\one.xml");
    EXPECT_EQ(stats.nType, SET_STREAM);
    EXPECT_EQ(stats.nSize, 3);
    EXPECT_EQ(stats.ctime, 1u);
    EXPECT_EQ(stats.mtime, 2u);
    EXPECT_EQ(stats.atime, 3u);
    // A null target is accepted and ignored.
    stream->GetStats(nullptr);
}

TEST(MemFileStreamTest, LastOwnerLeavesAnEmptyInvalidShell) {
    CMemFileStream* raw = new CMemFileStream;
    CRefPtr<CMemFileStream> holder = raw;
    {
        // The only owning reference; holder is a plain one. When the owner goes, the object is
        // cleared but its memory stays until holder lets go.
        COwnerPtr<CMemFileStream> owner = raw;
        const std::vector<unsigned char> bytes(5000, 1);
        raw->Write(bytes.data(), 5000);
        raw->SetName("x");
        raw->SetStats({nullptr, SET_STREAM, 5000, 1, 1, 1});
        // Locks at position 5000, so the zero size and position below show that the base was reset
        // as well.
        raw->LockBegin();
    }
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(holder->GetSize(), 0);
    EXPECT_EQ(holder->GetPos(), 0);
    // Clearing returns the stream to its starting capacity, which SetSize(0) does not do.
    EXPECT_EQ(holder->GetCapacity(), 1024);
    SStorageElementStats stats = {};
    holder->GetStats(&stats);
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.ctime, 0u);
}

}  // namespace
