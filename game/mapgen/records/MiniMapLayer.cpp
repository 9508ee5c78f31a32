/*
 * Gives a minimap layer its XML and binary forms. Each method passes the members by reference
 * through one list of calls that serves both reading and writing, the tree or saver deciding the
 * direction. A new member therefore needs a line in both methods and a chunk number of its own.
 */
#include "game/mapgen/records/MiniMapLayer.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// These numbers are the file format: changing or reusing one would make existing files read into
// the wrong member.
constexpr ChunkID CHUNK_COLOR = 1;
constexpr ChunkID CHUNK_BORDER_COLOR = 2;
constexpr ChunkID CHUNK_SHADOW_POINT = 3;
constexpr ChunkID CHUNK_EMBOSS_POINT = 4;
constexpr ChunkID CHUNK_EMBOSS_FILTER_SIZE = 5;
constexpr ChunkID CHUNK_EMBOSS_TYPE = 6;
constexpr ChunkID CHUNK_NOISE_IMAGE = 7;
constexpr ChunkID CHUNK_SCALE_NOISE = 8;
constexpr ChunkID CHUNK_SCALE_METHOD = 9;

}  // namespace

int SMiniMapLayer::SerializeTree(IDataTree* tree) {
    // The raw form gives hexadecimal text, unlike SerializeChunk; swapping one for the other
    // changes the XML.
    SerializeTreeRaw4(tree, "Color", Color);
    SerializeTreeRaw4(tree, "BorderColor", BorderColor);
    SerializeTreeIntPoint(tree, "ShadowPoint", ShadowPoint);
    SerializeTreeIntPoint(tree, "EmbossPoint", EmbossPoint);
    SerializeChunk(tree, "EmbossFilterSize", EmbossFilterSize);
    SerializeTreeRaw4(tree, "EmbossType", EmbossType);
    SerializeTreeString(tree, "NoiseImage", NoiseImage);
    SerializeTreeBool(tree, "ScaleNoise", ScaleNoise);
    SerializeTreeRaw4(tree, "ScaleMethod", ScaleMethod);
    return 0;
}

int SMiniMapLayer::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_COLOR, Color);
    SerializeChunk(saver, CHUNK_BORDER_COLOR, BorderColor);
    // Moves the point as one block of 8 bytes, which relies on SIntPoint being just x and y, 4
    // bytes each, in that order.
    SerializeRaw8(saver, CHUNK_SHADOW_POINT, &ShadowPoint);
    SerializeRaw8(saver, CHUNK_EMBOSS_POINT, &EmbossPoint);
    SerializeChunk(saver, CHUNK_EMBOSS_FILTER_SIZE, EmbossFilterSize);
    SerializeChunk(saver, CHUNK_EMBOSS_TYPE, EmbossType);
    SerializeString(saver, CHUNK_NOISE_IMAGE, NoiseImage);
    SerializeChunk(saver, CHUNK_SCALE_NOISE, ScaleNoise);
    SerializeChunk(saver, CHUNK_SCALE_METHOD, ScaleMethod);
    return 0;
}
