/*
 * Exchanges hit points, repair cost and armour with the tree, adjusts the repair cost after
 * loading and reduces the numbers to a check value. The armour queries of a side rest on two free
 * functions, one averaging its limits and one drawing between them. Because PostLoad changes
 * RepairCost, a check value computed before it differs from one computed after it whenever the
 * adjustment is not 1.
 */
#include "game/database/stats/HPObjectRPGStats.h"

#include <string>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IRandomGen.h"

namespace {

constexpr float DEFAULT_MAX_HP = 100.0f;
constexpr float MAX_HP_LIMIT = 10000.0f;

}  // namespace

void SArmor::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "MinArmor", MinArmor);
    SerializeChunk(tree, "MaxArmor", MaxArmor);
    SerializeChunk(tree, "Silhouette", Silhouette);
}

void SHPObjectRPGStats::PostLoad() {
    SCommonRPGStats::PostLoad();
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    // Without the singleton or the variable RepairCost stays as read. The product is stored in
    // place, so a second call would scale it again.
    if (const char* adjust = vars != nullptr ? vars->GetVar("RepairCostAdjust") : nullptr)
        RepairCost *= ParseFloat(adjust);
}

int SHPObjectRPGStats::SerializeTree(IDataTree* tree) {
    SCommonRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "MaxHP", MaxHP);
    SerializeItems(tree, "DamagedHPs", DamagedHPs);
    SerializeChunk(tree, "RepairCost", RepairCost);
    for (int side = 0; side < ARMOR_SIDES; ++side) {
        // The keys run from Defence0 to Defence5; a side whose chunk is absent keeps the values it
        // had.
        const std::string key = "Defence" + std::to_string(side);
        if (tree->StartChunk(key.c_str()) == 1) {
            defences[side].SerializeTree(tree);
            tree->FinishChunk();
        }
    }
    // Written so that a value that is no number is refused too.
    if (tree->IsReading() && !(MaxHP >= 1.0f && MaxHP <= MAX_HP_LIMIT))
        MaxHP = DEFAULT_MAX_HP;
    return 0;
}

int32_t SHPObjectRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(MaxHP);
    for (float hp : DamagedHPs)
        image.Add(hp);
    image.Add(RepairCost);
    for (const SArmor& armor : defences) {
        image.Add(armor.MinArmor);
        image.Add(armor.MaxArmor);
        image.Add(armor.Silhouette);
    }
    return static_cast<int32_t>(image.Crc(0));
}

int32_t AverageArmor(int32_t minArmor, int32_t maxArmor) {
    // The sum is taken in 64 bits, so two large limits cannot overflow: 40 and 90 give 65, -3 and
    // 0 give -1.
    return static_cast<int32_t>((int64_t{minArmor} + maxArmor) / 2);
}

int32_t RandomArmor(int32_t minArmor, int32_t maxArmor) {
    if (maxArmor < minArmor)
        return minArmor;
    // Wide, so that the full int32 range neither overflows nor divides by 0.
    const int64_t span = int64_t{maxArmor} - minArmor + 1;
    // Limits 40 and 90 give a span of 51, so a draw of 100 yields 40 + 49 = 89. Equal limits give
    // a span of 1 and still use up a draw.
    return static_cast<int32_t>(minArmor + static_cast<int64_t>(GetKavioBinding().pRandomGen->Get() % span));
}

int32_t SHPObjectRPGStats::GetArmor(int side) const {
    return AverageArmor(defences[side].MinArmor, defences[side].MaxArmor);
}

int32_t SHPObjectRPGStats::GetMinArmor(int side) const { return defences[side].MinArmor; }

int32_t SHPObjectRPGStats::GetMaxArmor(int side) const { return defences[side].MaxArmor; }

int32_t SHPObjectRPGStats::GetRandomArmor(int side) const {
    return RandomArmor(defences[side].MinArmor, defences[side].MaxArmor);
}
