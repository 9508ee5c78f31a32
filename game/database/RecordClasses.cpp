/*
 * Decides which record class, file suffix and XML element belong to a description, and which
 * classes serve the weapon and acknowledgement kinds. Units are told apart by their visual type,
 * while other game types are looked up in a table without regard to it. The database calls the
 * chosen creator itself and treats a null one as "no record". All results refer to constant
 * tables, so they stay valid for the whole run.
 */
#include "game/database/RecordClasses.h"

#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/stats/AckRPGStats.h"
#include "game/database/stats/BuildingRPGStats.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"
#include "game/database/terrain/BridgeRPGStats.h"
#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "game/database/terrain/MineRPGStats.h"
#include "game/database/terrain/SoundRPGStats.h"
#include "game/database/units/InfantryRPGStats.h"
#include "game/database/units/MechUnitRPGStats.h"
#include "game/database/units/SquadRPGStats.h"

namespace {

constexpr char UNIT_FILE[] = "\\1.xml";
// A sound's path names the file itself: "sounds\wind" becomes "sounds\wind.xml", not a "1.xml" in
// a folder of that name.
constexpr char SOUND_FILE[] = ".xml";

struct SGameTypeRow {
    int32_t nGameType;
    SRecordClass oClass;
};

// Record classes of the kinds below come with their own records; until a
// kind has one, its descriptions give no record rather than a plain one of
// the wrong type.
constexpr SGameTypeRow GAME_TYPE_CLASSES[] = {
    {GAME_TYPE_BUILDING, {CreateRecord<SBuildingRPGStats>, UNIT_FILE, "desc"}},
    {GAME_TYPE_FORTIFICATION, {CreateRecord<SBuildingRPGStats>, UNIT_FILE, "desc"}},
    {GAME_TYPE_ENTRENCHMENT, {CreateRecord<SEntrenchmentRPGStats>, UNIT_FILE, "RPG"}},
    {GAME_TYPE_TANK_PIT, {nullptr, UNIT_FILE, "RPG"}},
    {GAME_TYPE_BRIDGE, {CreateRecord<SBridgeRPGStats>, UNIT_FILE, "RPG"}},
    {GAME_TYPE_MINE, {CreateRecord<SMineRPGStats>, UNIT_FILE, "RPG"}},
    {GAME_TYPE_FENCE, {CreateRecord<SFenceRPGStats>, UNIT_FILE, "RPG"}},
    {GAME_TYPE_SQUAD, {CreateRecord<SSquadRPGStats>, UNIT_FILE, "RPG"}},
    {GAME_TYPE_SOUND, {CreateRecord<SSoundRPGStats>, SOUND_FILE, "RPG"}},
};

constexpr SRecordClass MECH_UNIT_CLASS = {CreateRecord<SMechUnitRPGStats>, UNIT_FILE, "RPG"};
constexpr SRecordClass INFANTRY_CLASS = {CreateRecord<SInfantryRPGStats>, UNIT_FILE, "RPG"};
// For units that are neither mesh nor sprite; the null creator makes GetRPGStats return null
// before it opens a file.
constexpr SRecordClass NO_RECORD = {nullptr, UNIT_FILE, "RPG"};
constexpr SRecordClass OBJECT_CLASS = {CreateRecord<SObjectRPGStats>, UNIT_FILE, "desc"};

constexpr SRecordKind RECORD_KINDS[] = {
    {RPG_STATS_WEAPON, "weapons\\", CreateRecord<SWeaponRPGStats>},
    {RPG_STATS_ACK, "", CreateRecord<SAckRPGStats>},
};

}  // namespace

// A unit drawn as a mesh gets the mech class, one drawn as a sprite the infantry class. A mine
// gets its row whatever its visual type. Types without a row, such as GAME_TYPE_TERRAOBJ, end at
// the plain object class, so a type that must give no record needs a row with a null creator, as
// GAME_TYPE_TANK_PIT has.
const SRecordClass& FindRecordClass(int32_t gameType, int32_t visualType) {
    if (gameType == GAME_TYPE_UNIT) {
        if (visualType == VISUAL_TYPE_MESH)
            return MECH_UNIT_CLASS;
        return visualType == VISUAL_TYPE_SPRITE ? INFANTRY_CLASS : NO_RECORD;
    }
    for (const SGameTypeRow& row : GAME_TYPE_CLASSES)
        if (row.nGameType == gameType)
            return row.oClass;
    return OBJECT_CLASS;
}

std::span<const SRecordKind> StandardRecordKinds() { return RECORD_KINDS; }
