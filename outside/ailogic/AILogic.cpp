/*
 * Keeps units in a map by identifier and groups as lists of those identifiers, while each unit
 * also carries its group number, so the two sides must change together. Orders set destinations
 * and are folded into a running sum; Segment then moves the units and, in multiplayer, hashes the
 * result. Machines agree only if they add units and give orders in the same sequence, since
 * identifiers and the sum both depend on it.
 */
#include "outside/ailogic/AILogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>

#include "base/Crc32.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IConsoleBuffer.h"

namespace {

// How far a unit moves in one segment.
constexpr float UNIT_STEP = 1.5f;
// The console channel the multi-player transceiver collects checksums from.
constexpr int CHECK_SUM_CHANNEL = 7;
constexpr uint32_t CONSOLE_WHITE = 0xFFFFFFFF;
constexpr int MAX_GROUP_ID = 0xFFFF;
// Names a file that gets a line "segment checksum" for every checksum, so
// that the runs of the machines of one game can be compared line by line.
constexpr char CHECK_SUM_LOG_VARIABLE[] = "OSTENVAL_CHECKSUM_LOG";

// Hashes the raw bytes of the value, so T must have no padding, whose content could differ between
// equal values.
template <class T>
uint32_t Fold(uint32_t crc, const T& value) {
    return Crc32(crc, &value, sizeof(value));
}

void LogCheckSum(int segment, uint32_t checkSum) {
    const char* name = std::getenv(CHECK_SUM_LOG_VARIABLE);
    if (name == nullptr || *name == '\0')
        return;
    std::ofstream log(name, std::ios::app);
    log << segment << ' ' << checkSum << '\n';
}

}  // namespace

CAIUnit::CAIUnit(int id, int player, const CVec2& position)
    : nID(id), nPlayer(player), oPosition(position), oDestination(position) {}

void CAIUnit::Step() {
    const float dx = oDestination.x - oPosition.x;
    const float dy = oDestination.y - oPosition.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Snapping within one step prevents overshoot and keeps a zero distance out of the division
    // below. Otherwise, from (0, 0) to (3, 4) the distance is 5 and the scale 0.3, giving (0.9,
    // 1.2).
    if (distance <= UNIT_STEP) {
        oPosition = oDestination;
        return;
    }
    const float scale = UNIT_STEP / distance;
    oPosition.x += dx * scale;
    oPosition.y += dy * scale;
}

CAILogic::CAILogic() : pSubObject(new CAILogicPart) {}

void CAILogic::SetDifficulty(int difficulty) { Note({difficulty}); }

void CAILogic::Note(std::initializer_list<int32_t> values) {
    for (int32_t value : values)
        nOrdersSum = Fold(nOrdersSum, value);
}

// The floats go in as their bit patterns, so the smallest difference shows, and the target as its
// identifier, because addresses differ between machines.
void CAILogic::Note(const SUnitOrder& order) {
    int32_t position[2];
    std::memcpy(position, &order.Position, sizeof(position));
    int32_t number = 0;
    std::memcpy(&number, &order.NumberFlag, sizeof(number));
    Note({order.Command, position[0], position[1], number, order.FromExplosionFlag, order.FromAIFlag,
          GetObjectID(order.Target)});
}

void CAILogic::UnitCommand(const SUnitOrder* order, GroupID group, int player) {
    Note({group, player});
    Note(*order);
}

int CAILogic::GetNewGroupID() {
    // Cycles through 1 to 65535: after 65535 the remainder is 0 and the next is 1. The result thus
    // fits GroupID and is never 0, the mark of no group.
    nLastGroupID = nLastGroupID % MAX_GROUP_ID + 1;
    return nLastGroupID;
}

void CAILogic::RegisterGroup(IRefCount* const* units, int count, GroupID group) {
    Note({group, count});
    // Emptying the group first makes this call replace its members, not add to them.
    UnregisterGroup(group);
    // Group 0 is no group: it stands for units without one.
    if (group == 0)
        return;
    // Inserting into a std::map leaves this reference valid when mGroups is indexed again below.
    std::vector<int>& members = mGroups[group];
    for (int i = 0; i < count; ++i) {
        const int id = GetObjectID(units[i]);
        // Objects that are not units are skipped, as is a unit listed twice, since its first
        // occurrence has already set the group.
        if (id == 0 || mUnits[id]->GetGroup() == group)
            continue;
        if (mUnits[id]->GetGroup() != 0)
            std::erase(mGroups[mUnits[id]->GetGroup()], id);
        mUnits[id]->SetGroup(group);
        members.push_back(id);
    }
}

void CAILogic::UnregisterGroup(GroupID group) {
    const auto found = mGroups.find(group);
    if (found == mGroups.end())
        return;
    for (int id : found->second)
        mUnits[id]->SetGroup(0);
    mGroups.erase(found);
}

void CAILogic::GroupCommand(const SUnitOrder* order, GroupID group, bool placeToQueue) {
    Note({group, placeToQueue});
    Note(*order);
    const auto found = mGroups.find(group);
    if (found == mGroups.end())
        return;
    // The target's position is read once, now; the units head for that point even if the target
    // moves on.
    const int targetID = GetObjectID(order->Target);
    const CVec2 destination = targetID != 0 ? mUnits[targetID]->GetPosition() : order->Position;
    for (int id : found->second)
        mUnits[id]->SetDestination(destination);
}

// Areas are only shown; the world does not change.
void CAILogic::ShowAreas(int /*group*/, int /*areaType*/, bool /*show*/) {}

int CAILogic::GetObjectID(IRefCount* object) {
    if (!object)
        return 0;
    for (const auto& [id, unit] : mUnits)
        if (unit.Get() == object)
            return id;
    return 0;
}

IRefCount* CAILogic::GetObjectByID(int id) {
    const auto found = mUnits.find(id);
    return found != mUnits.end() ? found->second.Get() : nullptr;
}

void CAILogic::Segment() {
    ++nSegments;
    for (auto& [id, unit] : mUnits)
        unit->Step();
    if (nMultiplayerMode == 0)
        return;
    const uint32_t checkSum = GetCheckSum();
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(CHECK_SUM_CHANNEL, FormatString("%u", checkSum).c_str(), CONSOLE_WHITE, false);
    // The counter was already raised, so the first segment is logged as 0.
    LogCheckSum(nSegments - 1, checkSum);
}

// Each machine of a game has its own local player: kept out of the state, so
// that the machines' checksums agree.
void CAILogic::SetLocalPlayer(int /*side*/, int /*logicID*/) {}

void CAILogic::SetNumPlayers(int players) { Note({players}); }

void CAILogic::SetMultiplayerMode(int mode) { nMultiplayerMode = mode; }

void CAILogic::UnitsToIDs(SGroupUnit* units, int count) {
    for (int i = 0; i < count; ++i)
        units[i].id = GetObjectID(units[i].object);
}

void CAILogic::DropPlayer(int player) {
    Note({player});
    for (auto it = mUnits.begin(); it != mUnits.end();) {
        if (it->second->GetPlayer() != player) {
            ++it;
            continue;
        }
        // The identifier must leave its group too: GroupCommand and UnregisterGroup index mUnits
        // by it, which would insert a null unit for a missing one.
        if (it->second->GetGroup() != 0)
            std::erase(mGroups[it->second->GetGroup()], it->first);
        it = mUnits.erase(it);
    }
}

CAIUnit* CAILogic::AddUnit(int player, const CVec2& position) {
    const int id = nNextUnitID++;
    CRefPtr<CAIUnit>& unit = mUnits[id];
    unit = new CAIUnit(id, player, position);
    return unit.Get();
}

std::vector<int> CAILogic::GetGroupUnits(GroupID group) const {
    const auto found = mGroups.find(group);
    return found != mGroups.end() ? found->second : std::vector<int>();
}

uint32_t CAILogic::GetCheckSum() const {
    uint32_t crc = Fold(0, nSegments);
    crc = Fold(crc, nOrdersSum);
    // The map iterates in ascending identifier order, so the hash does not depend on where units
    // lie in memory.
    for (const auto& [id, unit] : mUnits) {
        crc = Fold(crc, id);
        crc = Fold(crc, unit->GetPlayer());
        crc = Fold(crc, unit->GetGroup());
        crc = Fold(crc, unit->GetPosition());
        crc = Fold(crc, unit->GetDestination());
    }
    return crc;
}
