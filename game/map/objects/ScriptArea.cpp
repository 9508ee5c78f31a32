/*
 * Stores a script area as XML or binary and takes over a stored type only when a table of names
 * knows it. XML holds the type as text, looked up in that table in both directions, while binary
 * holds the index itself. The geometry of both shapes is stored whatever the type, so a circle
 * keeps its half size and a rectangle its radius.
 */
#include "game/map/objects/ScriptArea.h"

#include <iterator>

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_AREA_TYPE = 1;
constexpr ChunkID CHUNK_AREA_CENTER = 2;
constexpr ChunkID CHUNK_AREA_HALF_SIZE = 3;
constexpr ChunkID CHUNK_AREA_RADIUS = 4;
constexpr ChunkID CHUNK_AREA_NAME = 5;

// Indexed by the type.
constexpr const char* AREA_TYPE_NAMES[] = {"Rectangle", "Circle"};

// The range follows the table, so a new type is accepted once its name stands there at the index
// equal to its value.
bool IsAreaType(int type) { return type >= 0 && type < static_cast<int>(std::size(AREA_TYPE_NAMES)); }

}  // namespace

int SScriptArea::SerializeTree(IDataTree* tree) {
    if (tree->IsReading()) {
        std::string typeName;
        SerializeTreeString(tree, "AreaType", typeName);
        // Names compare exactly: "circle" is no type and leaves the one held.
        for (int type = 0; type < static_cast<int>(std::size(AREA_TYPE_NAMES)); ++type)
            if (typeName == AREA_TYPE_NAMES[type]) {
                AreaType = type;
                break;
            }
    } else if (IsAreaType(AreaType)) {
        std::string typeName = AREA_TYPE_NAMES[AreaType];
        SerializeTreeString(tree, "AreaType", typeName);
    }
    SerializeTreeVec2(tree, "Center", Center);
    SerializeTreeVec2(tree, "AABBHalfSize", AABBHalfSize);
    SerializeTreeFloat(tree, "Radius", Radius);
    SerializeTreeString(tree, "Name", Name);
    return 0;
}

int SScriptArea::Serialize(IStructureSaver* saver) {
    // Read into a local so that a stored 7, say, does not reach AreaType. When writing, the local
    // is just the current type and the assignment below changes nothing.
    int type = AreaType;
    SerializeRaw4(saver, CHUNK_AREA_TYPE, &type);
    if (IsAreaType(type))
        AreaType = type;
    SerializeRaw8(saver, CHUNK_AREA_CENTER, &Center);
    SerializeRaw8(saver, CHUNK_AREA_HALF_SIZE, &AABBHalfSize);
    SerializeRaw4(saver, CHUNK_AREA_RADIUS, &Radius);
    SerializeString(saver, CHUNK_AREA_NAME, Name);
    return 0;
}
