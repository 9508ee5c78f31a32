/*
 * Pins down the walking order of a chained hash map with integer keys and then the record that
 * stores such a map. Entries are saved in walking order, so that order shapes the bytes and the
 * XML text. It depends on the bucket count, on the order of insertion within a bucket and on how
 * growth moves the chains, which the map tests check one by one through WalkOrder. The record
 * tests then write a map, compare the output and read it back, also from reordered, repeated,
 * absent and damaged entries.
 */
#include "game/map/objects/ReinforcementGroupInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Records the keys exactly as ForEach visits them, without sorting, since the order itself is
// under test.
std::vector<int> WalkOrder(const CTIntHashMap<SReinforcementGroup>& map) {
    std::vector<int> keys;
    map.ForEach([&](int key, const SReinforcementGroup&) { keys.push_back(key); });
    return keys;
}

// The upper bound is left out: Range(0, 194) gives 194 keys, 0 to 193.
std::vector<int> Range(int from, int to) {
    std::vector<int> keys;
    for (int key = from; key < to; ++key)
        keys.push_back(key);
    return keys;
}

// The result is the first listed prime not below the wanted count, so 53 stays 53 and 54 goes to
// 97. A count past the last prime gets that last prime.
TEST(IntHashMapTest, BucketCountsFollowThePrimeList) {
    const struct {
        uint64_t wanted;
        uint32_t buckets;
    } cases[] = {{1, 53},
                 {53, 53},
                 {54, 97},
                 {100, 193},
                 {194, 389},
                 {1543, 1543},
                 {4294967291u, 4294967291u},
                 {4294967292u, 4294967291u}};
    for (const auto& test : cases)
        EXPECT_EQ(NIntHashMap::BucketCountFor(test.wanted), test.buckets) << test.wanted;
}

// The bucket is the key modulo the bucket count, and a new key goes to the head of its chain. With
// 193 buckets 7, 200 and 393 all fall in bucket 7, so inserting 7, 393, 200 walks as 200, 393, 7.
TEST(IntHashMapTest, WalksBucketsInOrderAndEachChainFromItsNewestKey) {
    struct SCase {
        const char* what;
        std::vector<int> inserted;
        std::vector<int> walked;
        size_t buckets;
    };
    std::vector<int> manyInserted = Range(0, 194);
    // 194 keys grow the table to 389 buckets: every key in 0..193 has its own.
    const SCase cases[] = {
        {"small keys in any order", {5, 1, 3}, {1, 3, 5}, 193},
        {"keys sharing bucket 7", {200, 7}, {7, 200}, 193},
        {"the later of two colliding keys first", {7, 200}, {200, 7}, 193},
        {"three in one chain", {7, 393, 200}, {200, 393, 7}, 193},
        {"negative keys as unsigned", {-1, 0}, {0, -1}, 193},  // 4294967295 % 193 = 131
        {"a key met again stays where it is", {7, 200, 7}, {200, 7}, 193},
        {"the first growth", manyInserted, manyInserted, 389},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        CTIntHashMap<SReinforcementGroup> map;
        // Indexing alone inserts an absent key with an empty group. For a key already present it
        // changes nothing, so the repeated 7 does not move to the head.
        for (int key : test.inserted)
            map[key];
        EXPECT_EQ(WalkOrder(map), test.walked);
        EXPECT_EQ(map.GetBucketCount(), test.buckets);
    }
}

// Both keys must be in the map. An absent one gets the position past the end and so counts as
// later than the keys present.
bool WalksBefore(const CTIntHashMap<SReinforcementGroup>& map, int first, int second) {
    const std::vector<int> keys = WalkOrder(map);
    const auto at = [&](int key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    return at(first) < at(second);
}

TEST(IntHashMapTest, GrowingMovesEachChainFromItsHeadToTheHeadsOfTheNewChains) {
    CTIntHashMap<SReinforcementGroup> map;
    // 1 and 75078 (1 + 193 * 389) share a bucket before and after growing;
    // 5 and 394 (5 + 389) only after.
    for (int key : {1, 75078, 5, 394})
        map[key];
    // 75078 was inserted after 1 and sits ahead of it in their shared chain. 5 and 394 are still
    // apart, in buckets 5 and 8 of 193.
    EXPECT_TRUE(WalksBefore(map, 75078, 1));
    EXPECT_TRUE(WalksBefore(map, 5, 394));
    // Fills the table to exactly 193 entries with keys 1000 to 1188. As many entries as buckets do
    // not yet make it grow.
    for (int key = 1000; map.GetCount() < 193; ++key)
        map[key];
    EXPECT_EQ(map.GetBucketCount(), 193u);
    // The 194th entry triggers the growth to 389 buckets.
    map[100000];
    ASSERT_EQ(map.GetBucketCount(), 389u);
    // A chain moved from its head lands reversed; a later bucket's node goes
    // ahead of an earlier one's.
    EXPECT_TRUE(WalksBefore(map, 1, 75078));
    // Bucket 5 is moved before bucket 8, so 394 is put in front of 5 in the new bucket they share.
    EXPECT_TRUE(WalksBefore(map, 394, 5));
    EXPECT_EQ(map.GetCount(), 194u);
}

TEST(IntHashMapTest, ClearingKeepsTheBucketCountAndCopiesWalkAlike) {
    CTIntHashMap<SReinforcementGroup> map;
    // 200 distinct keys are more than 193, so the table has grown before it is copied and cleared.
    for (int key : Range(0, 200))
        map[key * 7].Groups = {key};
    ASSERT_EQ(map.GetBucketCount(), 389u);
    const CTIntHashMap<SReinforcementGroup> copy = map;
    EXPECT_EQ(WalkOrder(copy), WalkOrder(map));
    EXPECT_TRUE(copy == map);
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_EQ(map.GetBucketCount(), 389u);
    EXPECT_TRUE(WalkOrder(map).empty());
    // The copy still holds its entries after the source was cleared, so the two share no storage.
    EXPECT_FALSE(copy == map);
}

// The group values derive from the key, 5 giving {50, 51}, so a group attached to the wrong key is
// noticed.
SReinforcementGroupInfo Sample(std::initializer_list<int> keys) {
    SReinforcementGroupInfo info;
    for (int key : keys)
        info.Reinforcements[key].Groups = {key * 10, key * 10 + 1};
    return info;
}

TEST(ReinforcementGroupInfoTest, BothFormsWriteInWalkingOrder) {
    SReinforcementGroupInfo info = Sample({5, 1, 3});
    const Bytes bytes = Save([&](IStructureSaver* saver) { info.Serialize(saver); });
    // Each entry is a key in chunk 1 and a group in chunk 2. The group nests its own chunk 1 with
    // the count of 2 and the block of numbers.
    const auto entry = [](int key) {
        return Concat(
            {Chunk(1, Int32(key)),
             Chunk(2, Chunk(1, Concat({Chunk(1, Int32(2)),
                                       Chunk(2, Concat({Int32(key * 10), Int32(key * 10 + 1)}))})))});
    };
    // Inserted as 5, 1, 3 but written as 1, 3, 5, because each key has its own bucket and buckets
    // are walked in ascending order.
    EXPECT_EQ(bytes, SavedStream(Chunk(1, Concat({entry(1), entry(3), entry(5)}))));

    const std::string xml = WriteTree([&](IDataTree* tree) { info.SerializeTree(tree); });
    const size_t one = xml.find("key=\"1\"");
    const size_t three = xml.find("key=\"3\"");
    const size_t five = xml.find("key=\"5\"");
    // Checking the last position is enough: npos is the largest size_t, so the two comparisons
    // below fail if key 1 or 3 is absent.
    ASSERT_NE(five, std::string::npos) << xml;
    EXPECT_LT(one, three);
    EXPECT_LT(three, five);

    for (const bool binary : {true, false}) {
        // Key 9 must be gone after reading, which shows that the old entries are dropped.
        SReinforcementGroupInfo read = Sample({9});
        if (binary)
            read.Serialize(Open(bytes).Get());
        else
            ReadTree(xml, [&](IDataTree* tree) { read.SerializeTree(tree); });
        EXPECT_TRUE(read.Reinforcements == info.Reinforcements);
        EXPECT_EQ(WalkOrder(read.Reinforcements), (std::vector<int>{1, 3, 5}));
    }
}

TEST(ReinforcementGroupInfoTest, ReadingPairsTheKeysWithTheirGroupsWhateverTheOrder) {
    const auto group = [](int value) {
        return Chunk(1, Concat({Chunk(1, Int32(1)), Chunk(2, Int32(value))}));
    };
    // Keys 4 and 2, all keys before all groups.
    const Bytes bytes = SavedStream(
        Chunk(1, Concat({Chunk(1, Int32(4)), Chunk(1, Int32(2)), Chunk(2, group(40)), Chunk(2, group(20))})));
    SReinforcementGroupInfo read;
    read.Serialize(Open(bytes).Get());
    ASSERT_EQ(read.Reinforcements.GetCount(), 2u);
    EXPECT_EQ(read.Reinforcements.Find(4)->Groups, std::vector<int>{40});
    EXPECT_EQ(read.Reinforcements.Find(2)->Groups, std::vector<int>{20});

    // A key met twice reads both groups into one entry, the later last.
    SReinforcementGroupInfo twice;
    ReadTree(R"(<base><Reinforcements>
        <item key="6"><data><Groups><item data="1"/></Groups></data></item>
        <item key="6"><data><Groups><item data="2"/><item data="3"/></Groups></data></item>
        </Reinforcements></base>)",
             [&](IDataTree* tree) { twice.SerializeTree(tree); });
    ASSERT_EQ(twice.Reinforcements.GetCount(), 1u);
    // The second item replaces the list of the first, giving {2, 3} and not {1, 2, 3}.
    EXPECT_EQ(twice.Reinforcements.Find(6)->Groups, (std::vector<int>{2, 3}));
}

TEST(ReinforcementGroupInfoTest, AMissingChunkOrContainerKeepsTheMap) {
    SReinforcementGroupInfo info = Sample({1});
    // The stream has only a chunk 2, so there is no container chunk to read and the entry for key
    // 1 stays.
    info.Serialize(Open(SavedStream(Chunk(2, {}))).Get());
    ReadTree("<base/>", [&](IDataTree* tree) { info.SerializeTree(tree); });
    EXPECT_EQ(info.Reinforcements.GetCount(), 1u);
    // A present but empty one empties it.
    info.Serialize(Open(SavedStream(Chunk(1, {}))).Get());
    EXPECT_EQ(info.Reinforcements.GetCount(), 0u);
}

TEST(ReinforcementGroupInfoTest, DamagedGroupCountsReadAsEmpty) {
    // Neither count fits its block of one number. 0x40000000 elements of four bytes are 2^32
    // bytes, which would wrap to 0 in 32-bit arithmetic and seem to fit.
    const Bytes bytes = SavedStream(Chunk(
        1, Concat({Chunk(1, Int32(3)), Chunk(2, Chunk(1, Concat({Chunk(1, Int32(-5)), Chunk(2, Int32(1))}))),
                   Chunk(1, Int32(4)),
                   Chunk(2, Chunk(1, Concat({Chunk(1, Int32(0x40000000)), Chunk(2, Int32(1))})))})));
    SReinforcementGroupInfo read;
    read.Serialize(Open(bytes).Get());
    // A refused count empties only the group, and the key still gets its entry.
    ASSERT_EQ(read.Reinforcements.GetCount(), 2u);
    EXPECT_TRUE(read.Reinforcements.Find(3)->Groups.empty());
    EXPECT_TRUE(read.Reinforcements.Find(4)->Groups.empty());
}

}  // namespace
