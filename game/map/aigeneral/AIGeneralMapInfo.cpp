/*
 * Moves the general's data between memory and two formats: numbered chunks through Serialize and
 * named elements through SerializeTree. The same calls serve reading and writing, the saver or
 * tree deciding the direction. A walk starts at SAIGeneralMapInfo and goes down through the sides
 * and their parcels to the reinforcement points, each level handling its own fields and passing
 * its lists on. A field added to a record therefore has to go into both of its functions.
 */
#include "game/map/aigeneral/AIGeneralMapInfo.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// A reinforcement point uses the first two numbers, a parcel all five. They are the stored format,
// so renumbering one makes existing maps lose that field.
constexpr ChunkID CHUNK_AI_CENTER = 1;
constexpr ChunkID CHUNK_AI_DIRECTION = 2;
constexpr ChunkID CHUNK_AI_TYPE = 3;
constexpr ChunkID CHUNK_AI_RADIUS = 4;
constexpr ChunkID CHUNK_AI_REINFORCE_POINTS = 5;

// Numbering starts at 1 again because a chunk number counts only within its enclosing record.
constexpr ChunkID CHUNK_AI_MOBILE_REINFORCEMENT = 1;
constexpr ChunkID CHUNK_AI_PARCELS = 2;

constexpr ChunkID CHUNK_AI_SIDES = 1;

}  // namespace

int SAIGeneralParcelInfo::SReinforcePointInfo::Serialize(IStructureSaver* saver) {
    SerializeRaw8(saver, CHUNK_AI_CENTER, &Center);
    SerializeRaw2(saver, CHUNK_AI_DIRECTION, &Direction);
    return 0;
}

int SAIGeneralParcelInfo::SReinforcePointInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeVec2(tree, "Center", Center);
    SerializeTreeShort(tree, "Direction", Direction);
    return 0;
}

int SAIGeneralParcelInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeVec2(tree, "Center", Center);
    SerializeTreeShort(tree, "Direction", Direction);
    SerializeTreeInt(tree, "Type", Type);
    SerializeTreeFloat(tree, "Radius", Radius);
    SerializeTreeRecordVector(tree, "ReinforcePoints", ReinforcePoints);
    return 0;
}

int SAIGeneralParcelInfo::Serialize(IStructureSaver* saver) {
    SerializeRaw8(saver, CHUNK_AI_CENTER, &Center);
    SerializeRaw2(saver, CHUNK_AI_DIRECTION, &Direction);
    SerializeRaw4(saver, CHUNK_AI_TYPE, &Type);
    SerializeRaw4(saver, CHUNK_AI_RADIUS, &Radius);
    SerializeRecordVector(saver, CHUNK_AI_REINFORCE_POINTS, ReinforcePoints);
    return 0;
}

int SAIGeneralSideInfo::Serialize(IStructureSaver* saver) {
    SerializeRawVector(saver, CHUNK_AI_MOBILE_REINFORCEMENT, MobileReinforcement);
    SerializeRecordVector(saver, CHUNK_AI_PARCELS, Parcels);
    return 0;
}

int SAIGeneralSideInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeIntVector(tree, "MobileReinforcement", MobileReinforcement);
    SerializeTreeRecordVector(tree, "Parcels", Parcels);
    return 0;
}

int SAIGeneralMapInfo::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_AI_SIDES, Sides);
    return 0;
}

int SAIGeneralMapInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Sides", Sides);
    return 0;
}
