/*
 * Stores and restores a setting's weighted list of field sets, by key in a tree or as one binary
 * chunk.
 */
#include "game/mapgen/records/RMSetting.h"

#include "game/mapgen/records/WeightVectorForms.h"

namespace {

constexpr ChunkID CHUNK_SETTING_FIELDS = 2;

}  // namespace

int SRMSetting::SerializeTree(IDataTree* tree) {
    SerializeTreeWeightVector(tree, "Fields", Fields);
    return 0;
}

int SRMSetting::Serialize(IStructureSaver* saver) {
    SerializeWeightVector(saver, CHUNK_SETTING_FIELDS, Fields);
    return 0;
}
