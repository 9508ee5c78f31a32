#include "game/database/terrain/MineRPGStats.h"

#include "game/database/IObjectsDB.h"
#include "game/database/stats/ByteBuffer.h"
#include "kavio/serial/ValueForms.h"

void SMineRPGStats::ResolveReferences(IObjectsDB* database) {
    SObjectBaseRPGStats::ResolveReferences(database);
    // Weapons and acknowledgement sets may share names: only a weapon will do.
    weaponRecord =
        dynamic_cast<const SWeaponRPGStats*>(database->GetRPGStatsByKind(Weapon.c_str(), RPG_STATS_WEAPON));
}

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
    uint32_t value = image.Crc(0);
    // Without its weapon a mine still loads; its value then leaves the weapon out.
    if (weaponRecord != nullptr)
        value = Fold(value, static_cast<uint32_t>(weaponRecord->GetCheckSum()));
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SObjectBaseRPGStats::CalcCheckSum())));
}
