// A mesh skeleton in saved games.

#include <vector>

#include "anim/mesh/MeshSkeleton.h"
#include "base/ChunkArrays.h"
#include "base/SavedReference.h"

namespace {

// A chunk number only has to differ from others inside the same enclosing chunk, which is why 2
// and 3 come back with other meanings in nodes and moves.
constexpr ChunkID CHUNK_SKELETON_ROOT_NODE = 2;
constexpr ChunkID CHUNK_SKELETON_DATA = 3;
// Inside a node.
constexpr ChunkID CHUNK_NODE_BONE = 2;
constexpr ChunkID CHUNK_NODE_KIND = 3;
constexpr ChunkID CHUNK_NODE_LAST_TIME = 4;
constexpr ChunkID CHUNK_NODE_VALUE = 5;
constexpr ChunkID CHUNK_NODE_MOVES = 6;
constexpr ChunkID CHUNK_NODE_CHILDREN = 7;
// Inside a move.
constexpr ChunkID CHUNK_MOVE_START = 2;
constexpr ChunkID CHUNK_MOVE_END = 3;
constexpr ChunkID CHUNK_MOVE_TARGET = 4;
constexpr ChunkID CHUNK_MOVE_RATE = 5;

// Serves both directions, since DataChunk writes or fills the field according to the saver's mode.
// The result is there for ReadChunkList, which takes false as an unsound item; a move's values are
// not checked, so it is always true.
bool SerializeMove(IStructureSaver* saver, SBoneMove& move) {
    saver->DataChunk(CHUNK_MOVE_START, &move.start, sizeof(move.start));
    saver->DataChunk(CHUNK_MOVE_END, &move.end, sizeof(move.end));
    saver->DataChunk(CHUNK_MOVE_TARGET, &move.target, sizeof(move.target));
    saver->DataChunk(CHUNK_MOVE_RATE, &move.rate, sizeof(move.rate));
    return true;
}

void SerializeNodeValues(IStructureSaver* saver, SBoneNode& node) {
    saver->DataChunk(CHUNK_NODE_BONE, &node.bone, sizeof(node.bone));
    saver->DataChunk(CHUNK_NODE_KIND, &node.kind, sizeof(node.kind));
    saver->DataChunk(CHUNK_NODE_LAST_TIME, &node.lastTime, sizeof(node.lastTime));
    saver->DataChunk(CHUNK_NODE_VALUE, &node.value, sizeof(node.value));
}

void WriteNode(IStructureSaver* saver, SBoneNode& node) {
    SerializeNodeValues(saver, node);
    if (saver->StartChunk(CHUNK_NODE_MOVES)) {
        for (SBoneMove& move : node.moves) {
            if (saver->StartChunk(CHUNK_LIST_ITEM)) {
                SerializeMove(saver, move);
                saver->FinishChunk();
            }
        }
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_NODE_CHILDREN)) {
        WriteChunkList(saver, node.children, WriteNode);
        saver->FinishChunk();
    }
}

// A node `depth` levels down from the root (the root is 1). False for a tree
// nested past the bone chains a skeleton may have.
bool ReadNode(IStructureSaver* saver, SBoneNode& node, int depth) {
    SerializeNodeValues(saver, node);
    if (saver->StartChunk(CHUNK_NODE_MOVES)) {
        // The moves are read into a plain vector first and then replace the node's queue as a
        // whole.
        std::vector<SBoneMove> moves;
        ReadChunkList(saver, moves, SerializeMove);
        node.moves.assign(moves.begin(), moves.end());
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_NODE_CHILDREN)) {
        // A node at the depth limit may have an empty child list, but a single stored child makes
        // the tree unsound. The depth is tested before the list is read, so the recursion cannot
        // go deeper than MAX_BONE_CHAIN.
        const bool sound =
            (depth < MAX_BONE_CHAIN || saver->CountChunks(CHUNK_LIST_ITEM) == 0) &&
            ReadChunkList(saver, node.children, [depth](IStructureSaver* reader, SBoneNode& child) {
                return ReadNode(reader, child, depth + 1);
            });
        // Closed before a failure is returned, so that started and finished chunks stay paired at
        // every level on the way out.
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    return true;
}

size_t CountNodes(const SBoneNode& node) {
    // The node counts itself: a root with two leaves gives 3.
    size_t count = 1;
    for (const SBoneNode& child : node.children)
        count += CountNodes(child);
    return count;
}

}  // namespace

int CMeshSkeleton::Serialize(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        if (saver->StartChunk(CHUNK_SKELETON_ROOT_NODE)) {
            WriteNode(saver, oRoot);
            saver->FinishChunk();
        }
        SerializeSharedReference(saver, CHUNK_SKELETON_DATA, pData, {CLASS_ID_MESH_SKELETON_DATA});
        return 0;
    }
    if (saver->StartChunk(CHUNK_SKELETON_ROOT_NODE)) {
        // Read into a local tree, because by the time a fault shows deep down, part of the nodes
        // has already been filled in.
        SBoneNode root;
        const bool sound = ReadNode(saver, root, 1);
        saver->FinishChunk();
        // A damaged tree leaves the skeleton as it was.
        if (!sound)
            return 0;
        // From here until RebuildIndex the index still points at nodes of the replaced tree, so
        // nothing may look up a bone in between.
        oRoot = std::move(root);
    }
    SerializeSharedReference(saver, CHUNK_SKELETON_DATA, pData, {CLASS_ID_MESH_SKELETON_DATA});
    RebuildIndex(CountNodes(oRoot));
    return 0;
}
