/*
 * Moves a soldier's record to and from a data tree and turns it into the form the game uses.
 * Reading fills the guns, ResolveReferences then attaches their weapons, and PostLoad draws its
 * conclusions from those armed guns, so it has to run last. The checksum and GetGun only look at
 * the result.
 */
#include "game/database/units/InfantryRPGStats.h"

#include "game/database/IRPGStatsAutomagic.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/units/GunSummary.h"

namespace {

constexpr int32_t SOLDIER = 0x10001;
constexpr int32_t SNIPER = 0x10003;
constexpr int32_t HUMAN = 8;

// Commands a soldier never has, whatever its action list says.
constexpr int NO_INFANTRY_COMMANDS[] = {5, 61, 62};
// A unit that can move (action 0) can also take this action.
constexpr int MOVE_ACTION = 0;
constexpr int MOVE_LINKED_ACTION = 55;
// What every soldier but a sniper can do.
constexpr int RIFLEMAN_ACTION = 56;
constexpr int RIFLEMAN_COMMAND = 19;

}  // namespace

SInfantryRPGStats::SInfantryRPGStats() : SUnitBaseRPGStats("Infa") {
    MaxHP = 10.0f;
    Type = SOLDIER;
    AIClass = HUMAN;
    Sight = 20.0f;
    Speed = 1.0f;
    Passability = 1.0f;
    Priority = 0;
    Camouflage = 0.2f;
    ArmorMax = 0;
    ArmorMin = 0;
}

int SInfantryRPGStats::SerializeTree(IDataTree* tree) {
    SUnitBaseRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "Armor", ArmorMax);
    ArmorMin = ArmorMax;
    SerializeItems(tree, "Guns", Guns);
    SerializeChunk(tree, "CanAttackUp", CanAttackUp);
    SerializeChunk(tree, "CanAttackDown", CanAttackDown);
    SerializeChunk(tree, "WalkSpeed", WalkSpeed);
    SerializeChunk(tree, "CrawlSpeed", CrawlSpeed);
    return 0;
}

void SInfantryRPGStats::ResolveReferences(IObjectsDB* database) {
    SUnitBaseRPGStats::ResolveReferences(database);
    for (SGun& gun : Guns)
        gun.ResolveWeapon(database);
}

void SInfantryRPGStats::PostLoad() {
    SUnitBaseRPGStats::PostLoad();
    // Cleared after the base conversion, so nothing that step puts into the mask brings these
    // commands back.
    for (int command : NO_INFANTRY_COMMANDS)
        ClearCommandBit(CommandsMask, command);
    // A priority from the file does not survive: a soldier ends with 0, while the mechanised
    // PostLoad turns 0 into 1.
    Priority = 0;
    SummarizeGuns(*this, Guns);
    MarkShellKinds(*this, Guns);
    if (Commands.Get(MOVE_ACTION))
        Commands.Set(MOVE_LINKED_ACTION);
    // A sniper is merely not given these; if it already has them, they stay. Actions and commands
    // are numbered separately, so the action set and the mask are both updated.
    if (Type != SNIPER) {
        SetCommandBit(CommandsMask, RIFLEMAN_COMMAND);
        Commands.Set(RIFLEMAN_ACTION);
    }
}

int32_t SInfantryRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(CanAttackUp);
    image.Add(CanAttackDown);
    image.Add(WalkSpeed);
    image.Add(CrawlSpeed);
    uint32_t value = image.Crc(0);
    for (const SGun& gun : Guns)
        value = Fold(value, static_cast<uint32_t>(gun.CalcCheckSum()));
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SUnitBaseRPGStats::CalcCheckSum())));
}

// The pointer leads into Guns and holds only as long as that vector is not resized or replaced.
const SBaseGunRPGStats* SInfantryRPGStats::GetGun(int index) const {
    return index >= 0 && static_cast<size_t>(index) < Guns.size() ? &Guns[index] : nullptr;
}
