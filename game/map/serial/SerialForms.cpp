/*
 * Ties the fixed-width chunk calls and the plain tree calls to the general saver and tree
 * operations. The saver or tree decides the direction, so no function here branches on it.
 */
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

// The pointer is untyped: the storage behind it must have at least the width given here, as a read
// fills that many bytes.
void SerializeRaw1(IStructureSaver* saver, ChunkID chunk, void* address) {
    saver->DataChunk(chunk, address, 1);
}
void SerializeRaw2(IStructureSaver* saver, ChunkID chunk, void* address) {
    saver->DataChunk(chunk, address, 2);
}
void SerializeRaw4(IStructureSaver* saver, ChunkID chunk, void* address) {
    saver->DataChunk(chunk, address, 4);
}
void SerializeRaw12(IStructureSaver* saver, ChunkID chunk, void* address) {
    saver->DataChunk(chunk, address, 12);
}

void SerializeTreeInt(IDataTree* tree, const char* name, int& value) { SerializeChunk(tree, name, value); }
void SerializeTreeFloat(IDataTree* tree, const char* name, float& value) {
    SerializeChunk(tree, name, value);
}
void SerializeTreeString(IDataTree* tree, const char* name, std::string& value) {
    SerializeChunk(tree, name, value);
}

// The coordinates go straight onto each item, with no nested element between, which is where this
// differs from a list of records.
void SerializeTreeVec3Items(IDataTree* tree, const char* name, std::vector<CVec3>& points) {
    SerializeItems(tree, name, points, [](IDataTree* itemTree, CVec3& point) {
        SerializeTreeFloat(itemTree, "x", point.x);
        SerializeTreeFloat(itemTree, "y", point.y);
        SerializeTreeFloat(itemTree, "z", point.z);
    });
}
