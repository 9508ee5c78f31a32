/*
 * Checks the binary cache of object descriptions, which is a stamp chunk followed by a chunk with
 * the list. A reader passes the stamp it expects and gets the list when the stored stamp is the
 * same and the data is whole; otherwise its own list stays as it was. Writing is tested on real
 * folders, for the bytes produced, for what remains after a failure and for the folder the file
 * lands in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/database/ObjectsCache.h"
#include "game/database/RecordFiles.h"
#include "tests/game/database/DataFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ObjectsCacheBytes.h"
#include "tests/support/StorageFixtures.h"

namespace {

constexpr uint32_t STAMP = 0x30B1A2C3;

// Kinds cycle through 0 to 3 and 0 to 19, so longer lists include game codes without a name, such
// as 13. Equal counts give equal lists, which lets a test build its expected bytes from a second
// call.
std::vector<SGDBObjectDesc> SomeDescs(int count) {
    std::vector<SGDBObjectDesc> descs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        descs[static_cast<size_t>(i)].name = "object" + std::to_string(i);
        descs[static_cast<size_t>(i)].path = "Objects\\Object" + std::to_string(i);
        descs[static_cast<size_t>(i)].visualType = i % 4;
        descs[static_cast<size_t>(i)].gameType = i % 20;
    }
    return descs;
}

TEST(ObjectsCacheTest, ReadsTheDescriptionsOfItsOwnStamp) {
    const std::vector<SGDBObjectDesc> written = SomeDescs(3);
    std::vector<SGDBObjectDesc> read;
    ASSERT_TRUE(ReadObjectsCache(Open(CacheBytes(STAMP, written)), STAMP, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].path, "Objects\\Object2");
    EXPECT_EQ(read[2].gameType, 2);
}

// The list passed in starts with one entry that must still be there after each refusal. The entry
// without its game type matters most here, as the reader meets it after the stamp has already
// matched.
TEST(ObjectsCacheTest, StaleOrDamagedCachesAreRefusedAndChangeNothing) {
    const Bytes good = CacheBytes(STAMP, SomeDescs(2));
    const Bytes name = Concat({Chunk(1, Int32(1)), Chunk(2, {'a'})});
    const struct {
        const char* what;
        Bytes bytes;
    } caches[] = {
        {"another stamp", CacheBytes(STAMP + 2, SomeDescs(2))},
        {"empty", {}},
        {"garbage", {0xFF, 0x13, 0x00, 0x42, 0x99}},
        {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"no stamp", SavedStream(Chunk(2, {}))},
        {"no descriptions", SavedStream(Chunk(1, Int32(static_cast<int32_t>(STAMP))))},
        {"an entry without its game type",
         SavedStream(
             Concat({Chunk(1, Int32(static_cast<int32_t>(STAMP))),
                     Chunk(2, Chunk(1, Concat({Chunk(1, name), Chunk(2, name), Chunk(3, Int32(1))})))}))},
        {"a header that claims more than there is", Concat({Bytes{1, 0xFF, 0xFF, 0xFF, 0x7F}, good})},
    };
    for (const auto& cache : caches) {
        std::vector<SGDBObjectDesc> descs = SomeDescs(1);
        EXPECT_FALSE(ReadObjectsCache(Open(cache.bytes), STAMP, descs)) << cache.what;
        ASSERT_EQ(descs.size(), 1u) << cache.what;
        EXPECT_EQ(descs[0].name, "object0") << cache.what;
    }
}

TEST(ObjectsCacheTest, WritingReplacesTheCacheAndLeavesNoTemporaryFile) {
    CDataFolder data;
    data.Write("objects.gdb", "an old cache");
    std::vector<SGDBObjectDesc> descs = SomeDescs(4);
    ASSERT_TRUE(WriteObjectsCache(MainDataStorage(), STAMP, descs));
    const std::string written = data.Folder().Read("objects.gdb");
    // Compared with bytes made from a fresh list, so a writer that altered the descriptions it was
    // given would show.
    EXPECT_EQ(Bytes(written.begin(), written.end()), CacheBytes(STAMP, SomeDescs(4)));
    EXPECT_FALSE(data.Exists("objects.gdb.tmp"));
}

TEST(ObjectsCacheTest, AFailedWriteLeavesNoCacheHalfWritten) {
    CDataFolder data;
    data.Write("objects.gdb", "an old cache");
    // Names and paths alone come to at least 22 characters each time, over 4400 bytes for 200
    // descriptions, so the write cannot fit into the limit of 1000.
    std::vector<SGDBObjectDesc> descs = SomeDescs(200);
    {
        // The limit ends with this block, before the files are looked at. The old cache must still
        // be whole, so a failing write may not touch it.
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(WriteObjectsCache(MainDataStorage(), STAMP, descs));
    }
    EXPECT_EQ(data.Folder().Read("objects.gdb"), "an old cache");
    EXPECT_FALSE(data.Exists("objects.gdb.tmp"));
}

// "Game/Data" and "game/data" are two folders here: the cache of a data
// storage mounted as the program mounts it goes beside its own files.
TEST(ObjectsCacheTest, TheCacheGoesIntoTheStoragesOwnFolderBesideACaseSibling) {
    CTempFolder game;
    if (!WriteCaseSiblings(game))
        GTEST_SKIP() << "the temporary folder does not keep case apart";
    // The storage is opened for reading and by a file mask, yet the cache has to find the folder
    // behind it, in the right case.
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        game.Windows("Game\\Data\\*.pak").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_MOD);
    std::vector<SGDBObjectDesc> descs = SomeDescs(2);
    ASSERT_TRUE(WriteObjectsCache(storage, STAMP, descs));
    EXPECT_TRUE(std::filesystem::exists(game.Path() / "Game" / "Data" / "objects.gdb"));
    EXPECT_FALSE(std::filesystem::exists(game.Path() / "game" / "data" / "objects.gdb"));
    // What was written is what the storage serves back.
    CRefPtr<IDataStream> cache = storage->OpenStream("objects.gdb", STREAM_ACCESS_READ);
    ASSERT_NE(cache, nullptr);
    std::vector<SGDBObjectDesc> read;
    EXPECT_TRUE(ReadObjectsCache(
        CRefPtr<IStructureSaver>(GetKavioBinding().pSLS->CreateStructureSaver(cache, SSM_READ, nullptr)),
        STAMP, read));
    EXPECT_EQ(read.size(), 2u);
}

}  // namespace
