/*
 * Exercises a storage that keeps its streams in memory under exact names. CreateStream stores a
 * new empty stream, and OpenStream hands out that same object with its position set back to 0, so
 * all holders share one position. Replacing or deleting a name only drops the storage's own
 * reference; whoever still holds the stream can go on using it.
 */
#include <gtest/gtest.h>

#include "kavio/storage/MemFileSystem.h"

namespace {

class MemFileSystemTest : public ::testing::Test {
protected:
    CRefPtr<IDataStorage> storage = new CMemFileSystem(STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
};

TEST_F(MemFileSystemTest, OpeningGivesTheSameStreamRewound) {
    CRefPtr<IDataStream> created = storage->CreateStream("a", STREAM_ACCESS_WRITE);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Write("0123456789", 10), 10);
    created = nullptr;  // the storage keeps it
    CRefPtr<IDataStream> opened = storage->OpenStream("a", STREAM_ACCESS_READ);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPos(), 0);
    EXPECT_EQ(opened->GetSize(), 10);
    opened->Seek(4, 0);
    // Compares object identity: the second open returns the stream already held, so the Seek to 4
    // is undone for that holder as well.
    EXPECT_EQ(storage->OpenStream("a", STREAM_ACCESS_READ), opened.Get());
    EXPECT_EQ(opened->GetPos(), 0);  // every open rewinds the shared stream

    SStorageElementStats stats{"x", 0, 0, 0, 0, 0};
    EXPECT_TRUE(storage->GetStreamStats("a", &stats));
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nSize, 10);
    EXPECT_FALSE(storage->GetStreamStats("b", &stats));
    EXPECT_EQ(storage->OpenStream("b", STREAM_ACCESS_READ), nullptr);
}

TEST_F(MemFileSystemTest, CreatingAgainReplacesWhileHoldersKeepTheirData) {
    CRefPtr<IDataStream> first = storage->CreateStream("a", STREAM_ACCESS_WRITE);
    first->Write("old", 3);
    CRefPtr<IDataStream> second = storage->CreateStream("a", STREAM_ACCESS_WRITE);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second->GetSize(), 0);
    // The replaced stream keeps its three bytes, since creating again does not truncate the old
    // object.
    EXPECT_EQ(first->GetSize(), 3);
    EXPECT_EQ(storage->OpenStream("a", STREAM_ACCESS_READ), second.Get());
}

TEST_F(MemFileSystemTest, NamesCompareExactly) {
    storage->CreateStream("a", STREAM_ACCESS_WRITE);
    EXPECT_TRUE(storage->IsExist("a"));
    EXPECT_FALSE(storage->IsExist("A"));
    storage->CreateStream("dir\\x", STREAM_ACCESS_WRITE);
    // No case folding and no slash conversion here: "dir/x" and "dir\x" are different names.
    EXPECT_FALSE(storage->IsExist("dir/x"));
    EXPECT_TRUE(storage->IsExist("dir\\x"));
}

TEST_F(MemFileSystemTest, RenameAndDestroy) {
    IDataStream* a = storage->CreateStream("a", STREAM_ACCESS_WRITE);
    IDataStream* b = storage->CreateStream("b", STREAM_ACCESS_WRITE);
    // Takes a reference before the rename, which makes the storage let go of b; the plain pointer
    // alone would not keep it alive.
    CRefPtr<IDataStream> heldB = b;
    EXPECT_TRUE(storage->RenameElement("a", "b"));  // replaces b
    EXPECT_FALSE(storage->IsExist("a"));
    EXPECT_EQ(storage->OpenStream("b", STREAM_ACCESS_READ), a);
    EXPECT_EQ(heldB->GetSize(), 0);  // still alive for its holder
    EXPECT_FALSE(storage->RenameElement("none", "c"));
    EXPECT_FALSE(storage->IsExist("c"));
    EXPECT_TRUE(storage->DestroyElement("b"));
    // Deleting a name that is no longer there still reports success.
    EXPECT_TRUE(storage->DestroyElement("b"));
    EXPECT_FALSE(storage->IsExist("b"));
}

}  // namespace
