/*
 * Checks CMemFileStream first by direct calls and then through saving and loading. The direct
 * tests compare exact positions, sizes and capacities, including copies whose target is the source
 * itself. The saving tests go through a structure saver and an object factory, which ties the
 * saved class id to a type. Damaged input is made either by saving another type under the memory
 * stream's id or by putting raw chunks together by hand, and the restored stream must then stay
 * within the bytes that are really there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "base/StreamRangeAdaptor.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The name is compared as text and passed on its own; the pszName in expected is not looked at, so
// callers leave it null.
void ExpectStats(IDataStream* stream, const char* name, const SStorageElementStats& expected) {
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    EXPECT_STREQ(stats.pszName, name);
    EXPECT_EQ(stats.nType, expected.nType);
    EXPECT_EQ(stats.nSize, expected.nSize);
    EXPECT_EQ(stats.ctime, expected.ctime);
    EXPECT_EQ(stats.mtime, expected.mtime);
    EXPECT_EQ(stats.atime, expected.atime);
}

TEST(MemFileStreamTest, ReservesOnTheFirstWrite) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    EXPECT_EQ(stream->GetCapacity(), 0);
    EXPECT_EQ(stream->Write("abc", 3), 3);
    // Three bytes reserve 1024, the least that a first small write takes; larger needs follow the
    // factor in the next test.
    EXPECT_EQ(stream->GetCapacity(), 1024);
}

TEST(MemFileStreamTest, GrowsToOnePointThreeTimesTheNeed) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    stream->Seek(1000, SEEK_ORIGIN_BASE);
    const unsigned char byte = 0xAB;
    EXPECT_EQ(stream->Write(&byte, 1), 1);
    EXPECT_EQ(stream->GetSize(), 1001);
    // The need is 1000 + 1 = 1001 bytes, and 1001 times 1.3 is 1301.3, cut to 1301.
    EXPECT_EQ(stream->GetCapacity(), 1301);
    std::vector<unsigned char> expected(1001, 0);
    expected[1000] = 0xAB;
    EXPECT_EQ(StreamBytes(stream), expected);

    // Capacity never shrinks, not even when the size does.
    EXPECT_TRUE(stream->SetSize(0));
    EXPECT_EQ(stream->GetCapacity(), 1301);
}

TEST(MemFileStreamTest, WritesOverAndPastTheEnd) {
    struct SCase {
        int position;
        std::string written;
        std::string expected;
    };
    // A write at 4 replaces "ef" and adds one byte; one at 8 first fills bytes 6 and 7 with zeros.
    // Even an empty write at 9 extends the stream to 9. The expected strings with zeros need their
    // lengths given, since a plain literal would end at the first zero.
    const SCase cases[] = {
        {1, "XY", "aXYdef"},
        {4, "XYZ", "abcdXYZ"},
        {6, "XY", "abcdefXY"},
        {8, "XY", std::string("abcdef\0\0XY", 10)},
        {9, "", std::string("abcdef\0\0\0", 9)},
    };
    for (const SCase& c : cases) {
        CRefPtr<IDataStream> stream = new CMemFileStream;
        stream->Write("abcdef", 6);
        stream->Seek(c.position, SEEK_ORIGIN_BASE);
        EXPECT_EQ(stream->Write(c.written.data(), static_cast<int>(c.written.size())),
                  static_cast<int>(c.written.size()));
        EXPECT_EQ(stream->GetPos(), c.position + static_cast<int>(c.written.size())) << c.position;
        const std::vector<unsigned char> bytes = StreamBytes(stream);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.position;
    }
}

TEST(MemFileStreamTest, LockedBaseAndTheFullSize) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes(100, 1);
    stream->Write(bytes.data(), 100);
    stream->Seek(30, SEEK_ORIGIN_BASE);
    stream->LockBegin();
    // Seek answers the position from the data's start, 30 + 5 = 35, while GetPos counts from the
    // base and answers 5.
    EXPECT_EQ(stream->Seek(5, SEEK_ORIGIN_CURRENT), 35);
    EXPECT_EQ(stream->GetPos(), 5);
    // From the end counts from the full size, not from the base.
    EXPECT_EQ(stream->Seek(-10, SEEK_ORIGIN_END), 90);
    EXPECT_EQ(stream->GetPos(), 60);
    // Unknown origins change nothing.
    EXPECT_EQ(stream->Seek(3, 7), 90);
    // The size is cut to the base plus the new size.
    EXPECT_TRUE(stream->SetSize(20));
    // The whole stream is now 30 + 20 = 50 bytes. The position was 90, so it moves to the new end,
    // which is 20 from the base.
    EXPECT_EQ(stream->GetSize(), 20);
    EXPECT_EQ(stream->GetPos(), 20);
    EXPECT_EQ(stream->UnlockBegin(), 30);
    EXPECT_EQ(stream->GetSize(), 50);
}

TEST(MemFileStreamTest, NothingBeforeTheStart) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes(10, 1);
    stream->Write(bytes.data(), 10);
    // Unlike the file stream, the memory stream accepts a position before its start. Reads, writes
    // and copies from there answer 0 and must leave the ten bytes as they are.
    stream->Seek(-5, SEEK_ORIGIN_BASE);
    unsigned char got[4] = {};
    EXPECT_EQ(stream->Read(got, 4), 0);
    EXPECT_EQ(stream->Write(got, 4), 0);
    CRefPtr<IDataStream> target = new CMemFileStream;
    EXPECT_EQ(stream->CopyTo(target, 4), 0);
    EXPECT_EQ(stream->GetSize(), 10);
    // Far seeks saturate instead of wrapping round.
    stream->Seek(0x7FFFFFF0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(stream->Seek(0x7FFFFFF0, SEEK_ORIGIN_CURRENT), 0x7FFFFFFF);
    // Four bytes from 0x7FFFFFFF would end beyond what an int can hold, so the write is refused.
    EXPECT_EQ(stream->Write(got, 4), 0);
    EXPECT_FALSE(stream->SetSize(-1));
}

TEST(MemFileStreamTest, CopiesIntoItself) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    const std::vector<unsigned char> bytes = {1, 2, 3, 4};
    stream->Write(bytes.data(), 4);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    // Source and target share one position. Reading has to move it from 0 to 4 before the write
    // begins, so that the copy lands behind the four bytes and not over them.
    EXPECT_EQ(stream->CopyTo(stream, 4), 4);
    EXPECT_EQ(StreamBytes(stream), (std::vector<unsigned char>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(MemFileStreamTest, CopiesIntoARangeOverItself) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    std::vector<unsigned char> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    stream->Write(bytes.data(), 1000);
    // The copy lands behind the bytes and outgrows the block they are read from.
    ASSERT_LT(stream->GetCapacity(), 2000);
    CRefPtr<IDataStream> behind = new CStreamRangeAdaptor(stream, 1000, 1000, "behind", nullptr);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    // The target is a different object, so comparing it with the source does not reveal that both
    // use one block. A pointer into the block taken before the write would be stale once the write
    // makes it grow.
    EXPECT_EQ(stream->CopyTo(behind, 1000), 1000);
    std::vector<unsigned char> twice = bytes;
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(StreamBytes(stream), twice);
}

TEST(MemFileStreamTest, StatsCarryTheNameAndTheCurrentSize) {
    CRefPtr<CMemFileStream> stream = new CMemFileStream;
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nSize, 0);

    // The size of 999 and the null name are there to be overruled: GetStats answers the three
    // bytes written and the name from SetName, and takes only the type and the times from this
    // record.
    stream->SetStats({nullptr, SET_STREAM, 999, 1, 2, 3});
    stream->SetName("maps\\one.xml");
    stream->Write("abc", 3);
    ExpectStats(stream, "maps\\one.xml", {nullptr, SET_STREAM, 3, 1, 2, 3});
    // A null record must be accepted; the test only needs the call to return.
    stream->GetStats(nullptr);
}

TEST(MemFileStreamTest, LastOwnerLeavesAnEmptyInvalidShell) {
    CMemFileStream* raw = new CMemFileStream;
    // The holder keeps the object itself alive when the owner below goes, so the test can still
    // look at what is left of it.
    CRefPtr<CMemFileStream> holder = raw;
    {
        COwnerPtr<CMemFileStream> owner = raw;
        const std::vector<unsigned char> bytes(5000, 1);
        raw->Write(bytes.data(), 5000);
        raw->SetName("x");
        raw->SetStats({nullptr, SET_STREAM, 5000, 1, 1, 1});
        // By now the stream has bytes, a name, times and a locked base, so each of them has
        // something to lose when the owner goes.
        raw->LockBegin();
    }
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(holder->GetSize(), 0);
    EXPECT_EQ(holder->GetPos(), 0);
    EXPECT_EQ(holder->GetCapacity(), 0);
    SStorageElementStats stats = {};
    holder->GetStats(&stats);
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.ctime, 0u);
}

class MemFileStreamSavingTest : public ::testing::Test {
protected:
    MemFileStreamSavingTest() { factory.RegisterType<CMemFileStream>(CLASS_ID_MEM_FILE_STREAM); }

    // Saves the object inside chunk 1, the number that Restore opens. Without a factory of its own
    // the call uses the fixture's, which knows the memory stream.
    Bytes SaveStream(IRefCount* stream, IObjectFactory* writing = nullptr) {
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(1);
                saver->StoreObject(stream);
                saver->FinishChunk();
            },
            writing ? writing : &factory);
    }
    // What an object of class T saves in a memory stream's place.
    template <class T>
    Bytes SaveInPlaceOfStream() {
        // T is registered under the memory stream's id in a factory used for writing alone. The
        // saved data therefore names that id, and Restore, with the fixture's factory, builds a
        // CMemFileStream that reads the chunks T wrote.
        CBasicObjectFactory writing;
        writing.RegisterType<T>(CLASS_ID_MEM_FILE_STREAM);
        return SaveStream(CRefPtr<IRefCount>(new T), &writing);
    }
    CRefPtr<CMemFileStream> Restore(const Bytes& saved) {
        CRefPtr<IStructureSaver> saver = Open(saved, &factory);
        EXPECT_TRUE(saver->StartChunk(1));
        // The result takes its reference before the local saver is destroyed, so the stream
        // outlives it. An object of another type gives null.
        return dynamic_cast<CMemFileStream*>(saver->LoadObject());
    }

    CBasicObjectFactory factory;
};

TEST_F(MemFileStreamSavingTest, KeepsBytesPositionsNameAndRecord) {
    CRefPtr<CMemFileStream> original = new CMemFileStream;
    std::vector<unsigned char> bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    original->Write(bytes.data(), 200);
    original->Seek(50, SEEK_ORIGIN_BASE);
    original->LockBegin();
    // The position is now 60 from the data's start and 10 from the base, and both have to survive
    // saving.
    original->Seek(10, SEEK_ORIGIN_CURRENT);
    original->SetName("units\\tank.xml");
    original->SetStats({nullptr, SET_STREAM, 200, 0x11112222, 0x33334444, 0x55556666});

    const Bytes saved = SaveStream(original);
    // The record is saved in fixed widths, its name field as 0.
    const Bytes record = Concat(
        {Int32(0), Int32(SET_STREAM), Int32(200), Int32(0x11112222), Int32(0x33334444), Int32(0x55556666)});
    EXPECT_NE(std::search(saved.begin(), saved.end(), record.begin(), record.end()), saved.end());

    CRefPtr<CMemFileStream> restored = Restore(saved);
    ASSERT_NE(restored.Get(), nullptr);
    EXPECT_EQ(restored->GetSize(), 150);
    EXPECT_EQ(restored->GetPos(), 10);
    // The saved record says 200, but the size answered is 200 - 50 = 150, counted from the
    // restored base.
    ExpectStats(restored, "units\\tank.xml", {nullptr, SET_STREAM, 150, 0x11112222, 0x33334444, 0x55556666});
    EXPECT_EQ(restored->UnlockBegin(), 50);
    EXPECT_EQ(StreamBytes(restored), bytes);
}

TEST_F(MemFileStreamSavingTest, EmptyStreamSavesNoBytesChunk) {
    CRefPtr<CMemFileStream> restored = Restore(SaveStream(new CMemFileStream));
    ASSERT_NE(restored.Get(), nullptr);
    EXPECT_EQ(restored->GetSize(), 0);
    SStorageElementStats stats = {};
    restored->GetStats(&stats);
    // A name never set is null in a new stream but comes back from saving as an empty string.
    EXPECT_STREQ(stats.pszName, "");
}

TEST_F(MemFileStreamSavingTest, StreamsThatHoldNothingReserveNothing) {
    // A table of streams whose data is missing or empty.
    constexpr int STREAMS = 50;
    Bytes table, data, references;
    for (int id = 1; id <= STREAMS; ++id) {
        // Each table entry is the class id, the object's id and a byte of 1. Odd ids get no data
        // at all, and even ones get a contents chunk whose count is 0.
        table = Concat({table, Int32(CLASS_ID_MEM_FILE_STREAM), Int32(id), {1}});
        if (id % 2 == 0)
            data = Concat(
                {data, Chunk(1, Concat({Chunk(0, Int32(id)), Chunk(1, Chunk(2, Chunk(1, Int32(0))))}))});
        references = Concat({references, Chunk(1, Int32(id))});
    }
    CRefPtr<IStructureSaver> saver = Open(SavedStream(references, table, data), &factory);
    for (int i = 1; i <= STREAMS; ++i) {
        // Picks the i-th of the reference chunks, which all carry the number 1.
        saver->SetChunkCounter(i);
        ASSERT_TRUE(saver->StartChunk(1));
        auto* stream = dynamic_cast<CMemFileStream*>(saver->LoadObject());
        ASSERT_NE(stream, nullptr);
        // The capacity is checked and not the size, since a reserve made while loading would leave
        // the size at 0.
        EXPECT_EQ(stream->GetCapacity(), 0) << "stream " << i;
        saver->FinishChunk();
    }
}

// Writes a counted chunk as a memory stream does, with any count.
void StoreCountedChunk(IStructureSaver* saver, int chunk, int count, const char* bytes) {
    saver->StartChunk(chunk);
    // The count goes into inner chunk 1 and the bytes into inner chunk 2 with their real length,
    // so the two can disagree. The length comes from strlen, so no closing zero is stored.
    saver->DataChunk(1, &count, 4);
    saver->DataChunk(2, const_cast<char*>(bytes), static_cast<int>(std::strlen(bytes)));
    saver->FinishChunk();
}

// Writes what a memory stream writes, with counts far beyond its bytes.
class CDamagedStream : public CTRefCount<IRefCount> {
public:
    int Serialize(IStructureSaver* saver) override {
        // Chunk 2 holds the contents and chunk 5 the name. Each claims 0x7FFFFFF0 bytes but stores
        // three and one, and loading must go by what is stored.
        StoreCountedChunk(saver, 2, 0x7FFFFFF0, "abc");
        StoreCountedChunk(saver, 5, 0x7FFFFFF0, "n");
        return 0;
    }
};

TEST_F(MemFileStreamSavingTest, DamagedCountsRestoreOnlyWhatIsStored) {
    CRefPtr<CMemFileStream> restored = Restore(SaveInPlaceOfStream<CDamagedStream>());
    ASSERT_NE(restored.Get(), nullptr);
    EXPECT_EQ(StreamBytes(restored), (std::vector<unsigned char>{'a', 'b', 'c'}));
    SStorageElementStats stats = {};
    restored->GetStats(&stats);
    EXPECT_STREQ(stats.pszName, "n");
}

// Writes three bytes with a saved base and position of our choosing.
class CPlacedStream : public CTRefCount<IRefCount> {
public:
    // Static because SaveInPlaceOfStream creates the object itself without arguments; a test sets
    // both values before it saves.
    static inline int savedBase = 0;
    static inline int savedPosition = 0;

    int Serialize(IStructureSaver* saver) override {
        StoreCountedChunk(saver, 2, 3, "abc");
        saver->DataChunk(3, &savedBase, 4);
        saver->DataChunk(4, &savedPosition, 4);
        return 0;
    }
};

TEST_F(MemFileStreamSavingTest, DamagedPlacesStayInsideTheBytes) {
    // With three bytes stored, base and position are each brought into 0 to 3, counted from the
    // data's start. Base 1000 becomes 3, which leaves a size of 0, and position 0 then lies at 0 -
    // 3 = -3 from it. Base -5 becomes 0, so position 1 stays 1.
    const struct {
        int base;
        int position;
        int size;  // from the restored base
        int pos;   // likewise
    } cases[] = {
        {1, 2, 2, 1},          {1000, 0, 0, -3}, {-5, 1, 3, 1},
        {0, 0x7FFFFF00, 3, 3}, {0, -7, 3, 0},    {INT_MIN, INT_MAX, 3, 3},
    };
    for (const auto& c : cases) {
        CPlacedStream::savedBase = c.base;
        CPlacedStream::savedPosition = c.position;
        CRefPtr<CMemFileStream> restored = Restore(SaveInPlaceOfStream<CPlacedStream>());
        ASSERT_NE(restored.Get(), nullptr);
        EXPECT_EQ(restored->GetSize(), c.size) << c.base << " " << c.position;
        EXPECT_EQ(restored->GetPos(), c.pos) << c.base << " " << c.position;
        // The next write lands at most at the end of the bytes.
        EXPECT_EQ(restored->Write("z", 1), 1);
        restored->UnlockBegin();
        // A write at the end makes 3 + 1 = 4 bytes, and one further in replaces a byte and leaves
        // 3.
        EXPECT_LE(restored->GetSize(), 4);
    }
}

// Streams that a damaged object table links into a ring are still freed
// (the sanitizer's leak check sees to it).
TEST_F(MemFileStreamSavingTest, RingsOfAttachedStreamsAreNotKept) {
    auto record = [](int32_t id) { return Concat({Int32(CLASS_ID_MEM_FILE_STREAM), Int32(id), {1}}); };
    // Gives the object with the first id an inner chunk 1 that refers to the second id, which
    // attaches that stream to it.
    auto attaching = [](int32_t id, int32_t attached) {
        return Chunk(1, Concat({Chunk(0, Int32(id)), Chunk(1, Chunk(1, Int32(attached)))}));
    };
    const Bytes ringOfOne = SavedStream(Chunk(1, Int32(1)), record(1), attaching(1, 1));
    const Bytes ringOfTwo = SavedStream(Chunk(1, Int32(1)), Concat({record(1), record(2)}),
                                        Concat({attaching(1, 2), attaching(2, 1)}));
    // Stream 1 refers to itself in the first ring, and streams 1 and 2 to each other in the
    // second. Counted references in a ring would never reach zero, so loading must not keep them,
    // yet it still has to answer a stream.
    for (const Bytes& saved : {ringOfOne, ringOfTwo})
        EXPECT_NE(Restore(saved).Get(), nullptr);
}

}  // namespace
