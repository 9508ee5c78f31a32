/*
 * Adds the AI classes, the burn flag and two effect names to a hit-point record.
 */
#include "game/database/stats/StaticObjectRPGStats.h"

#include "game/database/stats/ByteBuffer.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr int32_t AI_CLASSES_INVERTED = 0xF;

}  // namespace

void SStaticObjectRPGStats::PostLoad() {
    SHPObjectRPGStats::PostLoad();
    // 5 becomes 10, and higher bits stay. A second call would bring back the file's value.
    AIClasses ^= AI_CLASSES_INVERTED;
}

int SStaticObjectRPGStats::SerializeTree(IDataTree* tree) {
    SHPObjectRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "AIClasses", AIClasses);
    SerializeChunk(tree, "Burn", Burn);
    SerializeChunk(tree, "EffectExplosion", EffectExplosion);
    SerializeChunk(tree, "EffectDeath", EffectDeath);
    return 0;
}

int32_t SStaticObjectRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(AIClasses);
    image.Add(Burn);
    // The lower level's value starts the Crc directly, without Fold. The effect names do not
    // count.
    return static_cast<int32_t>(image.Crc(static_cast<uint32_t>(SHPObjectRPGStats::CalcCheckSum())));
}
