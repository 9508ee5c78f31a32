/*
 * Checks CStreamRangeAdaptor, which presents the bytes of another stream from begin up to, but not
 * including, end as a stream of its own. The adaptor keeps a position relative to begin; a read or
 * write works at begin plus that position and leaves the shared stream where it was. The fixture
 * therefore parks the file at 7, and several tests look for that 7 again. Later tests cover
 * copying, stats and the release of the stream when the last owner goes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/StreamRangeAdaptor.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/support/HeapMeter.h"

namespace {

// An underlying stream holding "0123456789abcdefghij", left at position 7.
class StreamRangeAdaptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string text = "0123456789abcdefghij";
        file->Write(text.data(), static_cast<int>(text.size()));
        file->Seek(7, SEEK_ORIGIN_BASE);
    }
    CRefPtr<CStreamRangeAdaptor> Range(int begin, int end, const SStorageElementStats* stats = nullptr) {
        return new CStreamRangeAdaptor(file, begin, end, "range", stats);
    }
    static std::string Read(IDataStream* stream, int len) {
        std::string out(static_cast<size_t>(len), '\0');
        const int got = stream->Read(out.data(), len);
        out.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return out;
    }

    CRefPtr<CMemFileStream> file = new CMemFileStream;
};

TEST_F(StreamRangeAdaptorTest, AdaptorsSharingAStreamKeepTheirOwnPositions) {
    CRefPtr<CStreamRangeAdaptor> first = Range(2, 8);
    CRefPtr<CStreamRangeAdaptor> second = Range(10, 16);
    // These are file offsets 2 to 4. The next read of first goes on at 5, although second has read
    // from offset 10 in between.
    EXPECT_EQ(Read(first, 3), "234");
    EXPECT_EQ(file->GetPos(), 7);
    EXPECT_EQ(Read(second, 2), "ab");
    EXPECT_EQ(file->GetPos(), 7);
    EXPECT_EQ(Read(first, 3), "567");
    EXPECT_EQ(Read(second, 10), "cdef");
    EXPECT_EQ(file->GetPos(), 7);
    EXPECT_EQ(first->GetPos(), 6);
    EXPECT_EQ(second->GetPos(), 6);
}

TEST_F(StreamRangeAdaptorTest, ReadsStopAtTheRangeEnd) {
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 14);
    EXPECT_EQ(range->GetSize(), 10);
    // 10 - 4 = 6, which is file offset 10 and holds 'a'; four bytes are then left of the ten asked
    // for.
    EXPECT_EQ(range->Seek(-4, SEEK_ORIGIN_END), 6);
    EXPECT_EQ(range->GetPos(), 6);
    EXPECT_EQ(Read(range, 10), "abcd");
    EXPECT_EQ(Read(range, 10), "");
    EXPECT_EQ(range->Seek(5, SEEK_ORIGIN_CURRENT), 15);
    EXPECT_EQ(Read(range, 1), "");
    EXPECT_EQ(range->Seek(3, 7), 15);  // an unknown origin leaves the position
}

TEST_F(StreamRangeAdaptorTest, PositionsBeforeTheRangeReachNothing) {
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 14);
    // Seek accepts and returns a position before the range; it is the read and the write that
    // refuse it, since -3 would be file offset 1, outside the range.
    EXPECT_EQ(range->Seek(-3, SEEK_ORIGIN_BASE), -3);
    EXPECT_EQ(Read(range, 5), "");
    EXPECT_EQ(range->Write("xy", 2), 0);
    // Adding begin, which is 4, gives 0x80000001, more than an int can hold.
    EXPECT_EQ(range->Seek(0x7FFFFFFD, SEEK_ORIGIN_BASE), 0x7FFFFFFD);
    EXPECT_EQ(range->Write("xy", 2), 0);         // beyond what an int position addresses
    EXPECT_EQ(Read(file, 20), "789abcdefghij");  // the underlying bytes are untouched
}

TEST_F(StreamRangeAdaptorTest, WritesGoThroughAtTheRangePosition) {
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 8);
    range->Seek(2, SEEK_ORIGIN_BASE);
    // Position 2 is file offset 6, so offsets 6 to 8 change although the range ends before 8, and
    // the position becomes 5 in a range of size 4.
    EXPECT_EQ(range->Write("XYZ", 3), 3);  // may run past the range's end
    EXPECT_EQ(range->GetPos(), 5);
    EXPECT_EQ(file->GetPos(), 7);
    file->Seek(0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(Read(file, 12), "012345XYZ9ab");
}

TEST_F(StreamRangeAdaptorTest, UnsupportedOperationsChangeNothing) {
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 8);
    range->Seek(1, SEEK_ORIGIN_BASE);
    EXPECT_EQ(range->LockBegin(), -1);
    EXPECT_EQ(range->UnlockBegin(), -1);
    EXPECT_FALSE(range->SetSize(2));
    EXPECT_EQ(range->GetPos(), 1);
    EXPECT_EQ(range->GetSize(), 4);
}

TEST_F(StreamRangeAdaptorTest, CopyToWritesWhatTheRangeHolds) {
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 8);
    CRefPtr<CMemFileStream> copy = new CMemFileStream;
    EXPECT_EQ(range->CopyTo(copy, 0), 0);
    EXPECT_EQ(range->CopyTo(copy, 0x7FFFFFFF), 4);
    copy->Seek(0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(Read(copy, 10), "4567");
}

TEST_F(StreamRangeAdaptorTest, CopyToBuffersNoMoreThanTheRangeHoldsFromThePosition) {
    if (!CHeapMeter::IsAvailable())
        GTEST_SKIP() << "allocations are watched only under the address sanitizer";
    CRefPtr<CStreamRangeAdaptor> range = Range(4, 8);
    // Room made beforehand, so that only the adaptor's own buffer is watched.
    CRefPtr<CMemFileStream> copy = new CMemFileStream;
    copy->Write("....", 4);
    // With INT_MIN, size minus position does not fit an int, so the bytes left cannot be worked
    // out by a plain int subtraction.
    const struct {
        int position;
        std::string copied;
    } cases[] = {{-1000000000, ""}, {INT_MIN, ""}, {-1, ""}, {1, "567"}, {4, ""}, {1000000000, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        range->Seek(c.position, SEEK_ORIGIN_BASE);
        copy->Seek(0, SEEK_ORIGIN_BASE);
        // The meter starts after the trace text and the seeks, so their allocations are not
        // counted. A position outside the range must allocate nothing, and position 1 at most the
        // 3 bytes left.
        CHeapMeter meter;
        EXPECT_EQ(range->CopyTo(copy, INT_MAX), static_cast<int>(c.copied.size()));
        EXPECT_LE(meter.Largest(), c.copied.size());
    }
    copy->Seek(0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(Read(copy, 4), "567.");
}

TEST_F(StreamRangeAdaptorTest, StatsComeFromTheGivenRecordOrTheUnderlyingStream) {
    file->SetName("archive.pak");
    file->SetStats({nullptr, SET_STREAM, 20, 11, 22, 33});

    const SStorageElementStats given{"ignored", SET_STREAM, 1234, 5, 6, 7};
    // A given record wins over the stream's: size 1234 is reported though the range spans 4. The
    // name still comes from the constructor. Without a record, the size is the range's own and the
    // times are the file's.
    CRefPtr<CStreamRangeAdaptor> withRecord = Range(4, 8, &given);
    SStorageElementStats out{};
    withRecord->GetStats(&out);
    EXPECT_STREQ(out.pszName, "range");
    EXPECT_EQ(out.nSize, 1234);
    EXPECT_EQ(out.ctime, 5u);
    EXPECT_EQ(out.mtime, 6u);
    EXPECT_EQ(out.atime, 7u);

    CRefPtr<CStreamRangeAdaptor> without = Range(4, 8);
    without->GetStats(&out);
    EXPECT_STREQ(out.pszName, "range");
    EXPECT_EQ(out.nSize, 4);
    EXPECT_EQ(out.mtime, 22u);
}

TEST_F(StreamRangeAdaptorTest, HoldsItsStreamUntilCleared) {
    COwnerPtr<CStreamRangeAdaptor> owner = new CStreamRangeAdaptor(file, 2, 9, "x", nullptr);
    CRefPtr<CStreamRangeAdaptor> ordinary = owner.Get();
    EXPECT_EQ(file->GetRefCountWord(), 2u);
    owner.Reset();  // the last owner goes: the adaptor clears itself
    EXPECT_EQ(file->GetRefCountWord(), 1u);
    // The ordinary reference keeps the cleared adaptor in memory, so calls on it must still work
    // and show an empty stream.
    EXPECT_EQ(ordinary->IsValid(), 0);
    EXPECT_EQ(ordinary->GetSize(), 0);
    char byte;
    EXPECT_EQ(ordinary->Read(&byte, 1), 0);
}

}  // namespace
