/*
 * Writes a hash map from int keys to group lists, as XML items or binary chunks, and rebuilds it
 * by inserting the entries in stored order. The map's reading and writing take separate paths,
 * because writing walks the entries that exist while reading has to count the stored ones and
 * create each through operator[].
 */
#include "game/map/objects/ReinforcementGroupInfo.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// Three of these are 1 without a clash, as each sits at its own level: the list inside a group,
// the map's chunk, and the keys within that chunk.
constexpr ChunkID CHUNK_GROUPS = 1;
constexpr ChunkID CHUNK_REINFORCEMENTS = 1;
constexpr ChunkID CHUNK_KEY = 1;
constexpr ChunkID CHUNK_GROUP = 2;

}  // namespace

int SReinforcementGroup::SerializeTree(IDataTree* tree) {
    SerializeTreeIntVector(tree, "Groups", Groups);
    return 0;
}

int SReinforcementGroup::Serialize(IStructureSaver* saver) {
    SerializeRawVector(saver, CHUNK_GROUPS, Groups);
    return 0;
}

int SReinforcementGroupInfo::SerializeTree(IDataTree* tree) {
    if (!tree->StartContainerChunk("Reinforcements"))
        return 0;
    if (tree->IsReading()) {
        Reinforcements.Clear();
        const int count = tree->CountContainerElements("Reinforcements");
        for (int i = 0; i < count; ++i) {
            if (!tree->StartContainerElement(i))
                continue;
            // Set to 0 for each item, so an item without a key does not read into the entry of the
            // item before it.
            int key = 0;
            SerializeTreeInt(tree, "key", key);
            SerializeTreeRecord(tree, "data", Reinforcements[key]);
        }
    } else {
        // Elements are numbered by walking order, since keys can be negative or have gaps and
        // cannot serve as positions.
        int item = 0;
        Reinforcements.ForEach([&](int key, SReinforcementGroup& group) {
            if (!tree->StartContainerElement(item++))
                return;
            SerializeTreeInt(tree, "key", key);
            SerializeTreeRecord(tree, "data", group);
        });
    }
    tree->FinishContainerChunk();
    return 0;
}

int SReinforcementGroupInfo::Serialize(IStructureSaver* saver) {
    if (!saver->StartChunk(CHUNK_REINFORCEMENTS))
        return 0;
    if (saver->IsReading()) {
        Reinforcements.Clear();
        // Every key first, then the groups in the same order.
        std::vector<int> keys(static_cast<size_t>(saver->CountChunks(CHUNK_KEY)));
        for (size_t i = 0; i < keys.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeRaw4(saver, CHUNK_KEY, &keys[i]);
        }
        // Keys and groups are paired by position only: group chunk i belongs to key chunk i, so
        // both loops must count alike.
        for (size_t i = 0; i < keys.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            // A new key goes to the head of its chain, so keys sharing a bucket are walked in
            // reverse of their stored order: with 193 buckets, 194 then 1 is walked as 1, 194.
            SerializeRecord(saver, CHUNK_GROUP, Reinforcements[keys[i]]);
        }
    } else {
        Reinforcements.ForEach([&](int key, SReinforcementGroup& group) {
            // The key is the visitor's own copy, so the pointer gives the helper no way to alter
            // the key in the map.
            SerializeRaw4(saver, CHUNK_KEY, &key);
            SerializeRecord(saver, CHUNK_GROUP, group);
        });
    }
    saver->FinishChunk();
    return 0;
}
