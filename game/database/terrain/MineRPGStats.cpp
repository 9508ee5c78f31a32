#include "game/database/terrain/MineRPGStats.h"

#include "game/database/stats/ByteBuffer.h"
#include "kavio/serial/ValueForms.h"

int SMineRPGStats::SerializeTree(IDataTree* tree) {
    SObjectBaseRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "Weapon", Weapon);
    SerializeChunk(tree, "Weight", Weight);
    SerializeChunk(tree, "FlagModel", FlagModel);
    HasWeight = Weight != 0.0f ? 1 : 0;
    return 0;
}

int32_t SMineRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(HasWeight);
    image.Add(Weight);
    const uint32_t value = image.Crc(0);
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SObjectBaseRPGStats::CalcCheckSum())));
}
