#include "game/database/units/SquadRPGStats.h"

#include "base/StringFormat.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"

namespace {

// Degrees into 1/65536 of a turn for a soldier's facing, kept below a full turn.
constexpr float FACING_UNITS_PER_DEGREE = 182.04167f;
constexpr int32_t FULL_TURN_FACING_UNITS = 65535;

// The command of formation kind t is bit t + FIRST_FORMATION_COMMAND of the
// pair CommandsMask (bits 0-63), ExposuresMask (bits 64-127).
constexpr int64_t FIRST_FORMATION_COMMAND = 50;
// Every squad can change formation.
constexpr int FORMATION_COMMAND = 14;
// A squad of one soldier can do the second of these, a larger squad both.
constexpr int SINGLE_COMMAND = 61;
constexpr int SQUAD_COMMAND = 62;

// A kind from the file may be any int32: the sum is taken wide, and a bit
// outside the pair sets nothing.
void SetPairBit(CommandMask& low, CommandMask& high, int64_t bit) {
    if (bit >= 0 && bit < COMMAND_MASK_BITS)
        SetCommandBit(low, static_cast<int>(bit));
    else if (bit >= COMMAND_MASK_BITS && bit < 2 * COMMAND_MASK_BITS)
        SetCommandBit(high, static_cast<int>(bit - COMMAND_MASK_BITS));
}

// A kind as its 4 bytes of hexadecimal text.
void SerializeRawKind(IDataTree* tree, const char* name, int32_t& kind) {
    if (tree->StartChunk(name) != 1)
        return;
    tree->DataChunkRaw(&kind, sizeof(kind));
    tree->FinishChunk();
}

// A squad is made of soldiers: a soldier named that is itself a squad is
// refused (null), counted in `refused`. Squads in squads would nest as deep
// as a mod makes them, every level a level of record loading.
const SCommonRPGStats* FindSoldier(IObjectsDB* database, const std::string& name, int& refused) {
    const SGDBObjectDesc* desc = database->GetDesc(name.c_str());
    if (desc != nullptr && desc->gameType == GAME_TYPE_SQUAD) {
        ++refused;
        return nullptr;
    }
    return database->GetRPGStats(desc);
}

void AddMask(CByteBuffer& image, const CommandMask& mask) {
    for (uint32_t word : mask)
        image.Add(word);
}

}  // namespace

void SSquadRPGStats::SPlace::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Soldier", Soldier);
    SerializePoint(tree, "Pos", Pos);
    SerializeChunk(tree, "Dir", Dir.file);
}

uint32_t SSquadRPGStats::SPlace::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Pos.x);
    image.Add(Pos.y);
    image.Add(Dir.game);
    const uint32_t value = image.Crc(0);
    return soldierRecord != nullptr ? Fold(value, static_cast<uint32_t>(soldierRecord->GetCheckSum()))
                                    : value;
}

void SSquadRPGStats::SFormation::SerializeTree(IDataTree* tree) {
    SerializeRawKind(tree, "Type", Type);
    SerializeItems(tree, "Order", Order);
    SerializeChunk(tree, "LieFlag", LieFlag);
    SerializeChunk(tree, "SpeedBonus", SpeedBonus);
    SerializeChunk(tree, "DispersionBonus", DispersionBonus);
    SerializeChunk(tree, "FireRateBonus", FireRateBonus);
    SerializeChunk(tree, "RelaxTimeBonus", RelaxTimeBonus);
    SerializeChunk(tree, "CoverBonus", CoverBonus);
    SerializeChunk(tree, "VisibleBonus", VisibleBonus);
    SerializeItems(tree, "ChangesByEvent", ChangesByEvent);
}

uint32_t SSquadRPGStats::SFormation::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Type);
    image.Add(LieFlag);
    image.Add(SpeedBonus);
    image.Add(DispersionBonus);
    image.Add(FireRateBonus);
    image.Add(RelaxTimeBonus);
    image.Add(CoverBonus);
    image.Add(VisibleBonus);
    for (int32_t event : ChangesByEvent)
        image.Add(event);
    uint32_t value = image.Crc(0);
    for (const SPlace& place : Order)
        value = Fold(value, place.CalcCheckSum());
    return value;
}

int SSquadRPGStats::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Icon", Icon);
    SerializeRawKind(tree, "Type", Type);
    SerializeItems(tree, "Members", Members);
    SerializeItems(tree, "Formations", Formations);
    return 0;
}

void SSquadRPGStats::ResolveReferences(IObjectsDB* database) {
    SHPObjectRPGStats::ResolveReferences(database);
    memberRecords.clear();
    int refused = 0;
    for (const std::string& member : Members)
        memberRecords.push_back(FindSoldier(database, member, refused));
    for (SFormation& formation : Formations)
        for (SPlace& place : formation.Order)
            place.soldierRecord = FindSoldier(database, place.Soldier, refused);
    if (refused > 0)
        DebugTrace("Squad \"%s\": %d of its soldiers are squads and are left out\n", name.c_str(), refused);
}

void SSquadRPGStats::PostLoad() {
    SHPObjectRPGStats::PostLoad();
    for (SFormation& formation : Formations)
        for (SPlace& place : formation.Order) {
            ToMapPoint(place.Pos);
            place.Dir.game = TruncToInt32(place.Dir.file * FACING_UNITS_PER_DEGREE) % FULL_TURN_FACING_UNITS;
        }
    for (const SFormation& formation : Formations)
        SetPairBit(CommandsMask, ExposuresMask, int64_t{formation.Type} + FIRST_FORMATION_COMMAND);
    SetCommandBit(CommandsMask, FORMATION_COMMAND);
    SetCommandBit(ExposuresMask, FORMATION_COMMAND);
    if (Members.empty()) {
        CommandsMask = {};
    } else {
        if (Members.size() == 1)
            ClearCommandBit(CommandsMask, SINGLE_COMMAND);
        else
            SetCommandBit(CommandsMask, SINGLE_COMMAND);
        SetCommandBit(CommandsMask, SQUAD_COMMAND);
    }
}

int32_t SSquadRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Type);
    AddMask(image, CommandsMask);
    AddMask(image, ExposuresMask);
    uint32_t value = image.Crc(0);
    for (const SFormation& formation : Formations)
        value = Fold(value, formation.CalcCheckSum());
    // A soldier whose record is not found adds nothing. A member's value is
    // the one the database stored when it made the record: recomputing it
    // would cost every squad its soldiers' whole records again.
    for (const SCommonRPGStats* member : memberRecords)
        if (member != nullptr)
            value = Fold(value, static_cast<uint32_t>(member->GetCheckSum()));
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SHPObjectRPGStats::CalcCheckSum())));
}

const void* SSquadRPGStats::GetActionMask(int commands) const {
    return commands != 0 ? &CommandsMask : &ExposuresMask;
}
