/*
 * Stores and restores the settings of one output picture, by key in a tree or by number in binary
 * chunks. Both methods cover the same seven members and work in either direction, so a new member
 * needs a key in one, an unused chunk number in the other.
 */
#include "game/mapgen/records/RMImageCreateParameter.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_IMAGE_FILE_NAME = 1;
constexpr ChunkID CHUNK_IMAGE_SIZE = 2;
constexpr ChunkID CHUNK_IMAGE_DDS_FORMAT = 3;
constexpr ChunkID CHUNK_IMAGE_COLOR_CORRECTION = 4;
constexpr ChunkID CHUNK_IMAGE_BRIGHTNESS = 5;
constexpr ChunkID CHUNK_IMAGE_CONTRAST = 6;
constexpr ChunkID CHUNK_IMAGE_GAMMA = 7;

}  // namespace

int SRMImageCreateParameter::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "FileName", FileName);
    SerializeTreeIntPoint(tree, "Size", Size);
    SerializeTreeBool(tree, "DDSFormat", DDSFormat);
    SerializeTreeBool(tree, "ColorCorrection", ColorCorrection);
    SerializeTreeFloat(tree, "Brightness", Brightness);
    SerializeTreeFloat(tree, "Contrast", Contrast);
    SerializeTreeFloat(tree, "Gamma", Gamma);
    return 0;
}

int SRMImageCreateParameter::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_IMAGE_FILE_NAME, FileName);
    // The point goes out as one raw block of 8 bytes, its two 4-byte coordinates together, unlike
    // the tree form, which names them separately.
    SerializeRaw8(saver, CHUNK_IMAGE_SIZE, &Size);
    SerializeChunk(saver, CHUNK_IMAGE_DDS_FORMAT, DDSFormat);
    SerializeChunk(saver, CHUNK_IMAGE_COLOR_CORRECTION, ColorCorrection);
    SerializeChunk(saver, CHUNK_IMAGE_BRIGHTNESS, Brightness);
    SerializeChunk(saver, CHUNK_IMAGE_CONTRAST, Contrast);
    SerializeChunk(saver, CHUNK_IMAGE_GAMMA, Gamma);
    return 0;
}
