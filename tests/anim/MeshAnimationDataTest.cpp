// Mesh-animation files: one key table per animation, row after row, from
// the main data storage; damaged sizes are refused.
#include "anim/files/MeshAnimationData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/anim/AnimFileFixture.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// Each index gives a different key, so a key read from the wrong place is noticed: Key(2) has the
// position (2, 2.5, -2) and 0.25 as the second rotation value. These are all exact in a float, so
// bytes can be compared.
SAnimationKey Key(int i) {
    const auto f = static_cast<float>(i);
    return {{f, f + 0.5f, -f}, {0.0f, f * 0.125f, 0.0f, 1.0f}};
}

bool SameKey(const SAnimationKey& a, const SAnimationKey& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

std::vector<SAnimationKey> Keys(int first, int count) {
    std::vector<SAnimationKey> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(Key(first + i));
    return keys;
}

// The sizes and the keys are given separately and need not agree, which lets a test build a file
// whose sizes claim more than it stores.
SMeshAnimationOnFile MeshAnimationOnFile(int32_t sizeX, int32_t sizeY, std::vector<SAnimationKey> keys) {
    return {"Anim", SKeyTableOnFile{sizeX, sizeY, std::move(keys)}};
}

// Three steps of two tracks, and one step of four tracks.
std::vector<SMeshAnimationOnFile> Drive() {
    // 3 * 2 keys numbered from 0, then 1 * 4 keys numbered from 10, so a key from one table cannot
    // pass for a key of the other.
    return {MeshAnimationOnFile(3, 2, Keys(0, 6)), MeshAnimationOnFile(1, 4, Keys(10, 4))};
}

using Sizes = std::vector<std::pair<int, int>>;

// Most tests compare only these pairs: they show at once how many tables there are, in which order
// and of what shape.
Sizes SizesOf(const SMeshAnimationData& data) {
    Sizes sizes;
    for (const CKeyTable& table : data.GetKeyTables())
        sizes.emplace_back(table.GetSizeX(), table.GetSizeY());
    return sizes;
}

class MeshAnimationDataTest : public CAnimFileFixture {
protected:
    // The tests load names such as Tanks/T34 and write files such as Tanks/T34.anim; this variable
    // supplies the ending. It is set before each test.
    void SetUp() override {
        CAnimFileFixture::SetUp();
        FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)
            ->SetVar("SharedResource.Mesh.Animation.Ext", ".anim");
    }
};

TEST_F(MeshAnimationDataTest, LoadsOneTableOfRowsPerAnimation) {
    WriteFile("Tanks/T34.anim", MeshAnimationFileBytes(Drive()));
    bool loaded = false;
    CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("Tanks/T34", &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(SizesOf(*data), (Sizes{{3, 2}, {1, 4}}));
    const CKeyTable& first = data->GetKeyTables()[0];
    for (int y = 0; y < 2; ++y) {
        // x runs fastest, so the key at (x, y) is number sizeX * y + x: with three steps, (2, 1)
        // is key 5.
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(SameKey(first(x, y), Key(3 * y + x))) << x << ", " << y;
    }
    EXPECT_TRUE(SameKey(first(0, 1), Key(3))) << "row 1 starts at the fourth key";
    const CKeyTable& second = data->GetKeyTables()[1];
    for (int y = 0; y < 4; ++y)
        EXPECT_TRUE(SameKey(second(0, y), Key(10 + y)));
}

TEST_F(MeshAnimationDataTest, MissingPartsLoadAsNoAnimationsOrNoKeys) {
    // A missing optional leaves its chunk out of the file, which is different from an empty one
    // but loads just as well. The last case has a huge size y, yet 0 times it is 0 keys, so
    // nothing is missing, and both sizes are kept.
    const struct {
        const char* what;
        std::optional<std::vector<SMeshAnimationOnFile>> animations;
        Sizes sizes;
    } cases[] = {
        {"no animations chunk", std::nullopt, {}},
        {"an empty animations chunk", std::vector<SMeshAnimationOnFile>{}, {}},
        {"an animation without a key table",
         std::vector<SMeshAnimationOnFile>{{"Idle", std::nullopt}},
         {{0, 0}}},
        {"no steps of many tracks",
         std::vector<SMeshAnimationOnFile>{MeshAnimationOnFile(0, 0x7FFFFFFF, {})},
         {{0, 0x7FFFFFFF}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("odd.anim", MeshAnimationFileBytes(each.animations));
        bool loaded = false;
        CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("odd", &loaded);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(SizesOf(*data), each.sizes);
        for (const CKeyTable& table : data->GetKeyTables()) {
            for (size_t i = 0; i < table.Count(); ++i)
                EXPECT_TRUE(SameKey(table.Data()[i], SAnimationKey{}));
        }
    }
}

TEST_F(MeshAnimationDataTest, AReloadReplacesTheTablesAndAMissingFileNothing) {
    WriteFile("tank.anim", MeshAnimationFileBytes(Drive()));
    CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("tank");
    // One table in place of two: the reload must replace the earlier tables, not add to them.
    WriteFile("tank.anim", MeshAnimationFileBytes(
                               std::vector<SMeshAnimationOnFile>{MeshAnimationOnFile(1, 1, Keys(40, 1))}));
    ASSERT_TRUE(data->Load(1));
    ASSERT_EQ(SizesOf(*data), (Sizes{{1, 1}}));
    EXPECT_TRUE(SameKey(data->GetKeyTables()[0](0, 0), Key(40)));

    // With no file under the new name the load fails, and the tables loaded under the old name
    // stay.
    data->SetSharedResourceName("gone");
    EXPECT_FALSE(data->Load(1));
    EXPECT_EQ(SizesOf(*data), (Sizes{{1, 1}}));
}

TEST_F(MeshAnimationDataTest, SwapDataExchangesTheTablesOnly) {
    WriteFile("tank.anim", MeshAnimationFileBytes(Drive()));
    CRefPtr<SMeshAnimationData> tank = Loaded<SMeshAnimationData>("tank");
    // Empty before the swap, so afterwards tank must be empty. Both objects have names of their
    // own to show that those stay where they are.
    CRefPtr<SMeshAnimationData> fresh = new SMeshAnimationData;
    fresh->SetSharedResourceName("fresh");
    fresh->SwapData(tank);
    EXPECT_EQ(SizesOf(*fresh), (Sizes{{3, 2}, {1, 4}}));
    EXPECT_TRUE(tank->GetKeyTables().empty());
    EXPECT_STREQ(fresh->GetSharedResourceName(), "fresh");
    EXPECT_STREQ(tank->GetSharedResourceName(), "tank");
}

TEST_F(MeshAnimationDataTest, DamagedFilesLeaveTheLoadedTablesAsTheyWere) {
    SMeshAnimationOnFile hugeUnkeyed = MeshAnimationOnFile(2048, 1024, {});
    SMeshAnimationOnFile unkeyed = MeshAnimationOnFile(2, 2, Keys(0, 4));
    // The keys are there but their chunk is not written, so the file has the sizes 2 by 2 and
    // nothing to fill them.
    unkeyed.table->keysChunk = false;
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty table. 65536
    // * 32768 is 2^31, one more than a signed 32-bit number holds. The 3 by 2 table needs six keys
    // and has five.
    const struct {
        const char* what;
        SMeshAnimationOnFile animation;
    } cases[] = {
        {"a negative size x", MeshAnimationOnFile(-1, 2, Keys(0, 2))},
        {"a negative size y", MeshAnimationOnFile(2, -1, Keys(0, 2))},
        {"keys past their chunk", MeshAnimationOnFile(3, 2, Keys(0, 5))},
        {"sizes whose product passes 32 bits", MeshAnimationOnFile(65536, 65536, Keys(0, 1))},
        {"sizes whose product passes 2^31 - 1", MeshAnimationOnFile(65536, 32768, Keys(0, 1))},
        {"millions of keys and none stored", hugeUnkeyed},
        {"a million keys and none stored", MeshAnimationOnFile(1024, 1024, {})},
        {"sizes whose keys chunk is missing", unkeyed},
    };
    WriteFile("tank.anim", MeshAnimationFileBytes(Drive()));
    CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("tank");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The damaged animation follows a good one, so the load fails after a table could already
        // be read. That table must not reach the object either.
        WriteFile("tank.anim",
                  MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{Drive()[0], each.animation}));
        EXPECT_FALSE(data->Load(1));
        EXPECT_EQ(SizesOf(*data), (Sizes{{3, 2}, {1, 4}}));
    }
    // Cut inside its data, the file loses it: refused, not taken as empty.
    const Bytes good = MeshAnimationFileBytes(Drive());
    // Cut within the first few bytes, in the middle, and five bytes before the end, so that even a
    // small loss in the last part is refused.
    for (size_t length : {size_t{3}, good.size() / 2, good.size() - 5}) {
        SCOPED_TRACE(length);
        WriteFile("tank.anim", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(data->Load(1));
        EXPECT_EQ(SizesOf(*data), (Sizes{{3, 2}, {1, 4}}));
    }
}

// Sizes alone, a few bytes a table, claim keys the file does not hold: they
// are refused before anything is allocated for them.
TEST_F(MeshAnimationDataTest, TablesClaimingKeysTheyDoNotStoreAreRefusedUnallocated) {
    // Eight tables each claim 1024 * 1024 keys. At seven floats a key, one table alone would take
    // about 28 MB, against a file of less than 1 KB.
    const Bytes file =
        MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>(8, MeshAnimationOnFile(1024, 1024, {})));
    ASSERT_LT(file.size(), size_t{1024});
    WriteFile("claims.anim", file);
    const CHeapMeter meter;
    // Starts as true, so the false expected below has to come from the load.
    bool loaded = true;
    CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("claims", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(data->GetKeyTables().empty());
    // The limit of 1 MB leaves room for ordinary allocations during the load but not for even one
    // of the claimed tables.
    if (CHeapMeter::IsAvailable()) {
        EXPECT_LT(meter.Peak(), int64_t{1} << 20);
    }
}

// Files on disk come through a file stream: the same answers, whole or cut.
TEST_F(MeshAnimationDataTest, AFolderStorageGivesTheSameAnswers) {
    const Bytes good = MeshAnimationFileBytes(Drive());
    // Declared before data, so the folder outlives the object loaded from it.
    const CTempFolder folder;
    folder.Write("Tanks/T34.anim", std::string(good.begin(), good.end()));
    folder.Write("Tanks/Cut.anim", FirstHalf(good));
    ASSERT_TRUE(UseFolderStorage(folder));
    bool loaded = false;
    // The name has a backslash where the file was written with a slash; both must lead to the same
    // file.
    CRefPtr<SMeshAnimationData> data = Loaded<SMeshAnimationData>("Tanks\\T34", &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(SizesOf(*data), (Sizes{{3, 2}, {1, 4}}));
    // The same object, still holding the good tables, now tries the cut file, so a failed load
    // from a stream is checked for leaving them untouched.
    data->SetSharedResourceName("Tanks\\Cut");
    EXPECT_FALSE(data->Load(1));
    EXPECT_EQ(SizesOf(*data), (Sizes{{3, 2}, {1, 4}}));
}

TEST_F(MeshAnimationDataTest, EmptiesWhenTheLastOwnerLetsGo) {
    WriteFile("tank.anim", MeshAnimationFileBytes(Drive()));
    CRefPtr<SMeshAnimationData> holder = Loaded<SMeshAnimationData>("tank");
    // Becomes the only owner, while holder just keeps the object reachable after the owner is
    // gone.
    COwnerPtr<SMeshAnimationData> table = holder.Get();
    table.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_TRUE(holder->GetKeyTables().empty());
    // The name is cleared along with the tables, unlike in SwapData, which leaves names alone.
    EXPECT_STREQ(holder->GetSharedResourceName(), "");
}

}  // namespace
