/*
 * Stores and restores the road levelling settings, by key in a tree or by number in binary chunks.
 * The two methods list the same six members in the same order, and each handles reading as well as
 * writing, so they must be extended together.
 */
#include "game/mapgen/records/RMLevelVSOParameter.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// These numbers identify the members in stored binary data; a new member should take 7 or above
// rather than reuse one of them.
constexpr ChunkID CHUNK_LEVEL_VSO_PROFILE_FILE_NAME = 1;
constexpr ChunkID CHUNK_LEVEL_VSO_HEIGHT = 2;
constexpr ChunkID CHUNK_LEVEL_VSO_TO_UPPER = 3;
constexpr ChunkID CHUNK_LEVEL_VSO_MIDDLE_POINTS_COUNT = 4;
constexpr ChunkID CHUNK_LEVEL_VSO_LEVEL_ENDS = 5;
constexpr ChunkID CHUNK_LEVEL_VSO_LEVEL_PATCHES = 6;

}  // namespace

int SRMLevelVSOParameter::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "ProfileFileName", ProfileFileName);
    SerializeTreeFloat(tree, "Height", Height);
    SerializeTreeBool(tree, "ToUpper", ToUpper);
    SerializeTreeInt(tree, "MiddlePointsCount", MiddlePointsCount);
    SerializeTreeBool(tree, "LevelEnds", LevelEnds);
    SerializeTreeBool(tree, "LevelPatches", LevelPatches);
    return 0;
}

int SRMLevelVSOParameter::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_LEVEL_VSO_PROFILE_FILE_NAME, ProfileFileName);
    SerializeChunk(saver, CHUNK_LEVEL_VSO_HEIGHT, Height);
    SerializeChunk(saver, CHUNK_LEVEL_VSO_TO_UPPER, ToUpper);
    SerializeChunk(saver, CHUNK_LEVEL_VSO_MIDDLE_POINTS_COUNT, MiddlePointsCount);
    SerializeChunk(saver, CHUNK_LEVEL_VSO_LEVEL_ENDS, LevelEnds);
    SerializeChunk(saver, CHUNK_LEVEL_VSO_LEVEL_PATCHES, LevelPatches);
    return 0;
}
