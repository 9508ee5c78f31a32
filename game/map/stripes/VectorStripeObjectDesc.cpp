/*
 * Stores and restores a stripe description and the layers it is made of. The description hands its
 * bottom layer and its two layer lists to the layer's own functions, each layer inside a nested
 * chunk or element, so the numbers and keys of the two types do not clash. The XML side serves
 * both the description kept in a map's stripe and the separate description files.
 */
#include "game/map/stripes/VectorStripeObjectDesc.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// Chunk numbers inside a layer. Stored maps depend on them, so a new member needs an unused number
// and the others keep theirs.
constexpr ChunkID CHUNK_OPACITY_CENTER = 1;
constexpr ChunkID CHUNK_OPACITY_BORDER = 2;
constexpr ChunkID CHUNK_STREAM_SPEED = 3;
constexpr ChunkID CHUNK_TEXTURE_STEP = 4;
constexpr ChunkID CHUNK_NUM_CELLS = 5;
constexpr ChunkID CHUNK_ANIMATED = 6;
constexpr ChunkID CHUNK_TEXTURE = 7;
constexpr ChunkID CHUNK_DISTURBANCE = 8;
constexpr ChunkID CHUNK_REL_WIDTH = 9;

// Chunk numbers inside a description, a separate space: 1 is the bottom layer here, and within
// that chunk 1 is its OpacityCenter.
constexpr ChunkID CHUNK_BOTTOM = 1;
constexpr ChunkID CHUNK_BOTTOM_BORDERS = 2;
constexpr ChunkID CHUNK_LAYERS = 3;
constexpr ChunkID CHUNK_MINIMAP_CENTER_COLOR = 4;
constexpr ChunkID CHUNK_MINIMAP_BORDER_COLOR = 5;
constexpr ChunkID CHUNK_PRIORITY = 6;
constexpr ChunkID CHUNK_STRIPE_TYPE = 7;
constexpr ChunkID CHUNK_PASSABILITY = 8;
constexpr ChunkID CHUNK_AMBIENT_SOUND = 9;
constexpr ChunkID CHUNK_AI_CLASSES = 10;
constexpr ChunkID CHUNK_SOIL_PARAMS = 11;

}  // namespace

int SVSOLayer::Serialize(IStructureSaver* saver) {
    // The width must match the member: a 4-byte call on this one-byte value would run over its
    // neighbours.
    SerializeRaw1(saver, CHUNK_OPACITY_CENTER, &OpacityCenter);
    SerializeRaw1(saver, CHUNK_OPACITY_BORDER, &OpacityBorder);
    // A missing chunk gives 0 here, not the value held before, whereas a missing XML key leaves
    // the member alone.
    SerializeRaw4(saver, CHUNK_STREAM_SPEED, &StreamSpeed);
    SerializeRaw4(saver, CHUNK_TEXTURE_STEP, &TextureStep);
    SerializeRaw4(saver, CHUNK_NUM_CELLS, &NumCells);
    // One byte, but a stored value other than 0 or 1 must still read as a bool.
    SerializeChunk(saver, CHUNK_ANIMATED, Animated);
    SerializeString(saver, CHUNK_TEXTURE, Texture);
    SerializeRaw4(saver, CHUNK_DISTURBANCE, &Disturbance);
    SerializeRaw4(saver, CHUNK_REL_WIDTH, &RelWidth);
    return 0;
}

int SVSOLayer::SerializeTree(IDataTree* tree) {
    // The byte form keeps the low 8 bits on reading, so 300 comes in as 300 - 256 = 44.
    SerializeTreeByte(tree, "OpacityCenter", OpacityCenter);
    SerializeTreeByte(tree, "OpacityBorder", OpacityBorder);
    SerializeTreeFloat(tree, "StreamSpeed", StreamSpeed);
    SerializeTreeFloat(tree, "TextureStep", TextureStep);
    SerializeTreeInt(tree, "NumCells", NumCells);
    SerializeTreeBool(tree, "Animated", Animated);
    SerializeTreeString(tree, "Texture", Texture);
    SerializeTreeFloat(tree, "Disturbance", Disturbance);
    SerializeTreeFloat(tree, "RelWidth", RelWidth);
    return 0;
}

int SVectorStripeObjectDesc::Serialize(IStructureSaver* saver) {
    SerializeRecord(saver, CHUNK_BOTTOM, Bottom);
    // No count is stored for the list: three layers are three chunks numbered 1, and reading
    // counts them to size the vector.
    SerializeRecordVector(saver, CHUNK_BOTTOM_BORDERS, BottomBorders);
    SerializeRecordVector(saver, CHUNK_LAYERS, Layers);
    SerializeRaw4(saver, CHUNK_MINIMAP_CENTER_COLOR, &MiniMapCenterColor);
    SerializeRaw4(saver, CHUNK_MINIMAP_BORDER_COLOR, &MiniMapBorderColor);
    SerializeRaw4(saver, CHUNK_PRIORITY, &Priority);
    SerializeRaw4(saver, CHUNK_STRIPE_TYPE, &Type);
    SerializeRaw4(saver, CHUNK_PASSABILITY, &Passability);
    SerializeString(saver, CHUNK_AMBIENT_SOUND, AmbientSound);
    SerializeRaw4(saver, CHUNK_AI_CLASSES, &AIClasses);
    SerializeRaw1(saver, CHUNK_SOIL_PARAMS, &SoilParams);
    // The result is 0 in every case, so a caller cannot learn from it that a chunk was missing.
    return 0;
}

int SVectorStripeObjectDesc::SerializeTree(IDataTree* tree) {
    // Keys are found by name, so this order need not follow the binary one.
    SerializeTreeInt(tree, "Type", Type);
    SerializeTreeInt(tree, "Priority", Priority);
    SerializeTreeFloat(tree, "Passability", Passability);
    SerializeTreeInt(tree, "AIClasses", AIClasses);
    SerializeTreeRecord(tree, "Bottom", Bottom);
    SerializeTreeRecordVector(tree, "BottomBorders", BottomBorders);
    SerializeTreeRecordVector(tree, "Layers", Layers);
    // The raw form writes the bytes in hexadecimal, lowest first: 0x00FF8040 is stored as 40, 80,
    // FF, 00.
    SerializeTreeRaw4(tree, "MiniMapCenterColor", MiniMapCenterColor);
    SerializeTreeRaw4(tree, "MiniMapBorderColor", MiniMapBorderColor);
    SerializeTreeString(tree, "AmbientSound", AmbientSound);
    SerializeTreeByte(tree, "SoilParams", SoilParams);
    return 0;
}
