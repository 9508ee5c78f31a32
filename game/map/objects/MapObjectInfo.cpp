/*
 * Moves a placed map object and its link between memory and two stored forms, an XML node and
 * binary chunks. Each form has one list of fields for both reading and writing, with the direction
 * taken from the tree or saver. In XML the link is a nested record with its own SerializeTree; in
 * binary SerializeLinkBlock packs it into a single chunk of fixed layout.
 */
#include "game/map/objects/MapObjectInfo.h"

#include <array>
#include <cstdint>

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_OBJECT_NAME = 1;
constexpr ChunkID CHUNK_OBJECT_POSITION = 2;
constexpr ChunkID CHUNK_OBJECT_DIRECTION = 3;
constexpr ChunkID CHUNK_OBJECT_PLAYER = 4;
constexpr ChunkID CHUNK_OBJECT_SCRIPT_ID = 5;
constexpr ChunkID CHUNK_OBJECT_HP = 6;
constexpr ChunkID CHUNK_OBJECT_FRAME_INDEX = 7;
constexpr ChunkID CHUNK_OBJECT_LINK = 8;

// The link block: LinkID, Intention as one byte, three unused bytes, LinkWith.
constexpr int LINK_BLOCK_SIZE = 12;
// Byte offsets in the block. A link with LinkID 7, Intention true and LinkWith 0 has 7 in bytes 0
// to 3, 1 in byte 4 and zeros from byte 5 on.
constexpr int LINK_ID_AT = 0;
constexpr int INTENTION_AT = 4;
constexpr int LINK_WITH_AT = 8;

// Field by field, so the unused bytes are always zero and a stored
// Intention byte other than 0 or 1 still reads as a bool.
void SerializeLinkBlock(IStructureSaver* saver, SMapObjectLink& link) {
    // Starts as zeros, so if DataChunk fills nothing while reading, the link becomes LinkID 0, no
    // Intention, LinkWith 0.
    std::array<uint8_t, LINK_BLOCK_SIZE> block{};
    if (!saver->IsReading()) {
        SRawElement<int32_t>::Store(link.LinkID, block.data() + LINK_ID_AT);
        block[INTENTION_AT] = link.Intention ? 1 : 0;
        SRawElement<int32_t>::Store(link.LinkWith, block.data() + LINK_WITH_AT);
    }
    saver->DataChunk(CHUNK_OBJECT_LINK, block.data(), LINK_BLOCK_SIZE);
    if (saver->IsReading()) {
        SRawElement<int32_t>::Load(link.LinkID, block.data() + LINK_ID_AT);
        link.Intention = block[INTENTION_AT] != 0;
        SRawElement<int32_t>::Load(link.LinkWith, block.data() + LINK_WITH_AT);
    }
}

}  // namespace

int SMapObjectLink::SerializeTree(IDataTree* tree) {
    SerializeTreeInt(tree, "LinkID", LinkID);
    SerializeTreeBool(tree, "Intention", Intention);
    SerializeTreeInt(tree, "LinkWith", LinkWith);
    return 0;
}

// Stored XML is matched by these strings, so a member may be renamed but its string may not.
int SMapObjectInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Name", Name);
    SerializeTreeVec3(tree, "Position", Position);
    SerializeTreeInt(tree, "Direction", Direction);
    SerializeTreeInt(tree, "Player", Player);
    SerializeTreeInt(tree, "ScriptID", ScriptID);
    SerializeTreeFloat(tree, "HP", HP);
    SerializeTreeInt(tree, "FrameIndex", FrameIndex);
    SerializeTreeRecord(tree, "Link", Link);
    return 0;
}

int SMapObjectInfo::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_OBJECT_NAME, Name);
    // The helper's name fixes the size, 12 bytes for Position and 4 for each number below, so a
    // field whose type changes size needs another helper and breaks stored maps.
    SerializeRaw12(saver, CHUNK_OBJECT_POSITION, &Position);
    SerializeRaw4(saver, CHUNK_OBJECT_DIRECTION, &Direction);
    SerializeRaw4(saver, CHUNK_OBJECT_PLAYER, &Player);
    SerializeRaw4(saver, CHUNK_OBJECT_SCRIPT_ID, &ScriptID);
    SerializeRaw4(saver, CHUNK_OBJECT_HP, &HP);
    SerializeRaw4(saver, CHUNK_OBJECT_FRAME_INDEX, &FrameIndex);
    SerializeLinkBlock(saver, Link);
    return 0;
}
