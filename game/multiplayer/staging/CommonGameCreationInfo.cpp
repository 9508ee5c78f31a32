/*
 * Holds what the staging rooms share: the slot table, the side list, the map's facts, the message
 * queue and the driver. BuildSides turns the map's parties into sides, CanStart judges the joined
 * players against them, AssignSidesAndLogicIDs replaces Random by real sides and deals out the
 * places on the map, and StoreGlobals publishes the result. These steps rely on one layout of
 * vSides, with the real sides first and Random last. The rest queues messages, sends player
 * records and keep-alives, and refreshes pings.
 */
#include "game/multiplayer/staging/CommonGameCreationInfo.h"

#include <cstring>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "platform/crt/Rand.h"

namespace {

// Milliseconds of the timer's real time, counted for each player separately.
constexpr int PING_INTERVAL = 1000;
// Read by the mission at its start: it plays the loaded replay.
constexpr const char* LOAD_HISTORY_VARIABLE = "LoadCommandLineHistory";
constexpr Milliseconds KEEP_ALIVE_INTERVAL = 200;
// No side is ever this crowded; a smaller count replaces it as the least.
constexpr int CANDIDATE_COUNT_START = 32;

bool IsJoined(const SMultiplayerPlayerInfo& player) { return player.state == PLAYER_SLOT_JOINED; }

// False without a game timer: nothing is timed then.
bool GetRealTime(Milliseconds* now) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return false;
    *now = timer->GetRealTime();
    return true;
}

// The map's number of players: one Diplomacies entry belongs to no player.
int GetPlayersInMap(const SQuickLoadMapInfo& map) { return static_cast<int>(map.Diplomacies.size()) - 1; }

// Both values are needed, as free places on one side do not make up for a crowd on another: with 3
// and 0 players on two sides of 2 places, freePlaces is 2 and overfull is set.
struct SRealRoom {
    // Places left on the real sides.
    int freePlaces = 0;
    // Some side holds more players than it has places.
    bool overfull = false;
};

// The places left on the real sides (every side before `randomSide`) with
// `counts` players on each. A one-party map lists its side twice, both
// copies over the same Parties entries: the copies share those entries'
// places instead of having them each.
SRealRoom GetRealRoom(const std::vector<SSideInfo>& sides, const std::vector<std::string>& parties,
                      const std::vector<int>& counts, int randomSide) {
    SRealRoom room;
    for (int side = 0; side < randomSide; ++side) {
        const std::string& name = sides[static_cast<size_t>(side)].name;
        const auto sameName = [&](const SSideInfo& other) { return other.name == name; };
        // A name seen earlier was reckoned together with its first copy.
        if (std::any_of(sides.begin(), sides.begin() + side, sameName))
            continue;
        int players = 0;
        int copies = 0;
        for (int same = side; same < randomSide; ++same) {
            if (sameName(sides[static_cast<size_t>(same)])) {
                players += counts[static_cast<size_t>(same)];
                ++copies;
            }
        }
        // Four entries of one party give two copies of capacity 4. With 3 players on one and 2 on
        // the other, 5 players stand against 4 places, which is overfull, though neither copy
        // exceeds its own capacity.
        const int places = copies > 1 ? static_cast<int>(std::count(parties.begin(), parties.end(), name))
                                      : sides[static_cast<size_t>(side)].capacity;
        if (players > places)
            room.overfull = true;
        else
            room.freePlaces += places - players;
    }
    return room;
}

}  // namespace

// The entry behind the player slots is outside every search that stops at MAX_PLAYER_SLOTS, so it
// never counts as a player in the room.
CCommonGameCreationInfo::CCommonGameCreationInfo() : vPlayers(MAX_PLAYER_SLOTS + 1) {}

CCommonGameCreationInfo::~CCommonGameCreationInfo() = default;

void CCommonGameCreationInfo::ClearContents() {
    oGameInfo = {};
    vPlayers.assign(MAX_PLAYER_SLOTS + 1, SMultiplayerPlayerInfo{});
    vMessages.clear();
    pLastMessage.Reset();
    oQuickMapInfo = {};
    vSides.clear();
    pNetDriver.Reset();
    nKeepAliveTime = 0;
    oTransferData = {};
}

void CCommonGameCreationInfo::QueueMessage(IMultiplayerMessage* message) { vMessages.emplace_back(message); }

void CCommonGameCreationInfo::ChangeOwnInfo(SMultiplayerPlayerInfo* own, const SMultiplayerPlayerInfo& info,
                                            int what) const {
    const int sides = static_cast<int>(vSides.size());
    switch (what) {
        case OWN_INFO_READY:
            own->ready = info.ready;
            break;
        case OWN_INFO_NEXT_SIDE:
            // Steps through the list and wraps from Random to the first side: of three sides, 2 is
            // followed by 0. Without sides the remainder would divide by zero, so the side stays.
            if (sides > 0)
                own->side = (own->side + 1) % sides;
            break;
        case OWN_INFO_NAME:
            own->name = info.name;
            break;
        default:
            break;
    }
}

void CCommonGameCreationInfo::BroadcastPlayer(int slot) {
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet != nullptr && pNetDriver != nullptr) {
        WritePlayerAnnounce(packet, vPlayers[static_cast<size_t>(slot)]);
        pNetDriver->Broadcast(packet);
    }
}

void CCommonGameCreationInfo::QueuePlayerRefreshed(const SMultiplayerPlayerInfo& player) {
    QueueMessage(new CPlayerInfoRefreshed(player, GetSideName(player.side)));
}

bool CCommonGameCreationInfo::ReadRealTime(Milliseconds* now) { return GetRealTime(now); }

CRefPtr<IDataStream> CCommonGameCreationInfo::NewPacket() {
    return CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
}

bool CCommonGameCreationInfo::ReceiveMainEvent(int* kind, int* peer, IDataStream* packet,
                                               std::string* address) {
    char text[NET_ADDRESS_TEXT_SIZE] = "";
    if (pNetDriver == nullptr || !pNetDriver->ReceiveMain(kind, peer, text, packet))
        return false;
    // The bounded length keeps the copy inside the array even if the text fills it without a
    // terminator.
    if (address != nullptr)
        address->assign(text, strnlen(text, sizeof text));
    return true;
}

std::optional<SMultiplayerPlayerInfo> CCommonGameCreationInfo::FindPlayerOfPeer(int peer) const {
    const int slot = FindSlotOfPeer(peer);
    // A connection not yet past its name request (and so the password) has
    // no say in the room.
    if (slot < 0 || !IsJoined(vPlayers[static_cast<size_t>(slot)]))
        return std::nullopt;
    // The caller gets a copy, which does not follow later changes of the slot.
    return vPlayers[static_cast<size_t>(slot)];
}

int CCommonGameCreationInfo::FindSlotOfPeer(int peer) const {
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // The peer number in a free slot means nothing, so it must not match.
        if (player.state != PLAYER_SLOT_FREE && player.peer == peer)
            return slot;
    }
    return -1;
}

int CCommonGameCreationInfo::GetDefaultSide() const {
    return vSides.empty() ? CLIENT_RANDOM_SIDE : GetRandomSide();
}

ICommandsHistory* CCommonGameCreationInfo::StartReplayPlayback() {
    auto* history = FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY);
    const bool playing = history != nullptr && history->StartPlayback();
    // Removing the variable matters as much as setting it: a value left from an earlier game would
    // make the mission play a replay when none was started.
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        if (playing)
            vars->SetVar(LOAD_HISTORY_VARIABLE, "1");
        else
            vars->RemoveVar(LOAD_HISTORY_VARIABLE);
    }
    return playing ? history : nullptr;
}

IMultiplayerMessage* CCommonGameCreationInfo::GetNextMessage() {
    if (vMessages.empty())
        return nullptr;
    // The caller gets a bare pointer, and pLastMessage holds the reference behind it. The message
    // stays valid until a later call takes the next one or ClearContents runs; a call on an empty
    // queue leaves it alone.
    pLastMessage = std::move(vMessages.front());
    vMessages.pop_front();
    return pLastMessage;
}

std::string CCommonGameCreationInfo::GetSideName(int side) const {
    // A side index can come from another machine's record, so one outside the list reads as Random
    // instead of running past the vector.
    if (side < 0 || side >= static_cast<int>(vSides.size()))
        return RANDOM_SIDE_NAME;
    return vSides[static_cast<size_t>(side)].name;
}

bool CCommonGameCreationInfo::FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) {
    // Among equal names the lowest slot wins. A connected player who has not joined is not found.
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        if (IsJoined(player) && player.name == name) {
            *out = player;
            return true;
        }
    }
    return false;
}

// Slot 0 is the host's; the client's room overrides this with the slot it was given.
bool CCommonGameCreationInfo::GetOwnPlayer(SMultiplayerPlayerInfo* out) {
    *out = vPlayers[0];
    return true;
}

// Equal parties fold into one side in the order of their first appearance, and the capacity counts
// them: A, B, A gives A with 2 places, B with 1, and Random at index 2. Returns the map's number
// of players, which is -1 without diplomacies.
int CCommonGameCreationInfo::BuildSides() {
    vSides.clear();
    for (const std::string& party : oQuickMapInfo.Parties) {
        auto found = std::find_if(vSides.begin(), vSides.end(),
                                  [&](const SSideInfo& side) { return side.name == party; });
        if (found != vSides.end())
            ++found->capacity;
        else
            vSides.push_back({1, party});
    }
    // A map of one party still shows two sides, so that players can play
    // each other on it.
    if (vSides.size() == 1)
        vSides.push_back(vSides.front());
    // Must follow the doubling above, which looks for exactly one side, and must stay last,
    // because every index before Random is taken as a real side.
    vSides.push_back({RANDOM_SIDE_CAPACITY, RANDOM_SIDE_NAME});
    // Used below to lower the game's limit, never to raise it: on a map for 4 players a limit of 8
    // becomes 4, while a limit of 2 stays.
    const int playersInMap = GetPlayersInMap(oQuickMapInfo);
    // A map without diplomacies would cap the game below nobody.
    oGameInfo.maxPlayers = std::min(oGameInfo.maxPlayers, std::max(playersInMap, 0));
    return playersInMap;
}

bool CCommonGameCreationInfo::CanStart() {
    const int randomSide = GetRandomSide();
    std::vector<int> counts(vSides.size(), 0);
    int joined = 0;
    int randomPlayers = 0;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // A connected player who has not joined neither counts nor holds up the start.
        if (!IsJoined(player))
            continue;
        // Started before its map files are in, a client could not play.
        if (!player.ready || player.progress < MAP_RECEIVED)
            return false;
        ++joined;
        if (player.side >= randomSide)
            ++randomPlayers;
        else if (player.side >= 0)
            ++counts[static_cast<size_t>(player.side)];
    }
    // Two sides of 2 places with 2 and 1 players leave one place, so one Random player may start
    // and two may not.
    const SRealRoom room = GetRealRoom(vSides, oQuickMapInfo.Parties, counts, randomSide);
    // Random players who find no room would start without a side.
    if (room.overfull || randomPlayers > room.freePlaces)
        return false;
    // The sides can have more places than the game's own limit allows.
    return joined <= oGameInfo.maxPlayers;
}

// A Random player among several could land on any side, so the answer is then false. A single
// player gives true even on Random, and so does an empty room.
bool CCommonGameCreationInfo::AllOnOneSide() {
    const int randomSide = GetRandomSide();
    int joined = 0;
    bool randomSeen = false;
    int commonSide = -1;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        if (!IsJoined(player))
            continue;
        ++joined;
        if (player.side >= randomSide) {
            randomSeen = true;
            continue;
        }
        if (commonSide != -1 && commonSide != player.side)
            return false;
        commonSide = player.side;
    }
    return !(joined > 1 && randomSeen);
}

// Works in three passes: Random players get real sides, each side's players are dealt over the
// Parties entries of its name, and those whose entry was already given take a free one. A LogicID
// thus becomes an index into Parties. The draws come from one random sequence, so adding, dropping
// or reordering a draw changes all later ones.
void CCommonGameCreationInfo::AssignSidesAndLogicIDs() {
    const int sideCount = static_cast<int>(vSides.size());
    if (sideCount == 0)
        return;
    const int randomSide = sideCount - 1;
    std::vector<int> counts(static_cast<size_t>(sideCount), 0);
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // A side beyond the Random entry counts as Random, which keeps the index inside counts.
        if (IsJoined(player) && player.side >= 0)
            ++counts[static_cast<size_t>(std::min(player.side, randomSide))];
    }

    // Worked out anew in each round, as every placement raises counts.
    const auto hasRealRoom = [&] {
        return GetRealRoom(vSides, oQuickMapInfo.Parties, counts, randomSide).freePlaces > 0;
    };
    for (;;) {
        // Finds the lowest slot still on Random. The draw below may pick Random itself, and the
        // same player then comes up again. With one player on each of two real sides and one on
        // Random, the counts 1, 1, 1 make all three candidates; drawing Random gives 1, 1, 2, and
        // the next round offers only the real sides.
        auto randomPlayer =
            std::find_if(vPlayers.begin(), vPlayers.begin() + MAX_PLAYER_SLOTS,
                         [&](const auto& player) { return IsJoined(player) && player.side >= randomSide; });
        // Without room on a real side the Random entry would be the only
        // candidate for ever; such players stay unplaced.
        if (randomPlayer == vPlayers.begin() + MAX_PLAYER_SLOTS || !hasRealRoom())
            break;
        std::vector<int> candidates;
        int least = CANDIDATE_COUNT_START;
        for (int side = 0; side < sideCount; ++side) {
            const int count = counts[static_cast<size_t>(side)];
            if (count >= vSides[static_cast<size_t>(side)].capacity)
                continue;
            // A smaller count throws away the candidates gathered so far, so the list ends with
            // the least crowded sides that still have a place.
            if (count < least) {
                least = count;
                candidates.clear();
            }
            if (count == least)
                candidates.push_back(side);
        }
        const int candidateCount = static_cast<int>(candidates.size());
        int k = static_cast<int>(NCrt::rand() * (1.0 / NCrt::RAND_MAX_VALUE) * candidateCount);
        // The largest random value can scale to candidateCount itself, one past the end: with
        // three candidates, 3 becomes 2.
        k = std::min(k, candidateCount - 1);
        randomPlayer->side = candidates[static_cast<size_t>(k)];
        ++counts[static_cast<size_t>(randomPlayer->side)];
    }

    // A one-party map lists its side twice over the same Parties entries.
    // Each copy still draws over all of them, so that every draw the
    // algorithm makes stays as it is; only a player whose drawn entry the
    // other copy has given already waits for one of the entries left.
    const std::vector<std::string>& parties = oQuickMapInfo.Parties;
    std::vector<bool> partyTaken(parties.size(), false);
    std::vector<int> waiting;
    for (int side = 0; side < randomSide; ++side) {
        const SSideInfo& sideInfo = vSides[static_cast<size_t>(side)];
        std::vector<int> slots;
        for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
            const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
            if (IsJoined(player) && player.side == side)
                slots.push_back(slot);
        }
        // The -1 fillers stand for empty places, so the shuffle also decides which entries of the
        // party stay free, not only which player gets which entry.
        while (static_cast<int>(slots.size()) < sideInfo.capacity)
            slots.push_back(-1);
        // Each element changes places with itself or an earlier one. A side with 4 places takes 3
        // draws even when nobody plays on it.
        for (size_t i = 1; i < slots.size(); ++i)
            std::swap(slots[i], slots[static_cast<size_t>(NCrt::rand()) % (i + 1)]);
        size_t next = 0;
        // Goes through the entries from the back: for a party at 0 and 2, the first shuffled slot
        // gets 2 and the second gets 0. Decrementing inside the condition lets the unsigned index
        // reach 0 without wrapping in the body.
        for (size_t party = parties.size(); party-- > 0 && next < slots.size();) {
            if (parties[party] != sideInfo.name)
                continue;
            // Moves on before the filler test, so an empty place uses up its entry and leaves it
            // free.
            const int slot = slots[next++];
            if (slot == -1)
                continue;
            if (partyTaken[party]) {
                waiting.push_back(slot);
                continue;
            }
            vPlayers[static_cast<size_t>(slot)].logicID = static_cast<int>(party);
            partyTaken[party] = true;
        }
    }
    // In slot order, each takes the first entry of its side left free; with
    // none left (the room could not start) it keeps its LogicID.
    std::sort(waiting.begin(), waiting.end());
    for (int slot : waiting) {
        SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // Take one party with two entries. The first copy gives entry 1 to slot 0, and the second
        // copy draws entry 1 for slot 3. Slot 3 then waits and takes entry 0 here.
        const std::string& name = vSides[static_cast<size_t>(player.side)].name;
        for (size_t party = 0; party < parties.size(); ++party) {
            if (parties[party] == name && !partyTaken[party]) {
                player.logicID = static_cast<int>(party);
                partyTaken[party] = true;
                break;
            }
        }
    }
}

void CCommonGameCreationInfo::StoreGlobals(int ourLogicID) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (vars == nullptr)
        return;
    const auto setNumber = [&](const std::string& name, int value) {
        vars->SetVar(name.c_str(), FormatString("%d", value).c_str());
    };
    int joined = 0;
    // Players are numbered in slot order without gaps: when slots 0 and 2 have joined, slot 2 is
    // written as Player1. That number is neither the slot nor the LogicID.
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        if (!IsJoined(player))
            continue;
        vars->SetWVar(FormatString("Multiplayer.Player%d.Name", joined).c_str(), player.name.c_str());
        setNumber(FormatString("Multiplayer.Player%d.Side", joined), player.side);
        setNumber(FormatString("Multiplayer.Player%d.LogicID", joined), player.logicID);
        ++joined;
    }
    for (size_t side = 0; side < vSides.size(); ++side) {
        vars->SetVar(FormatString("Multiplayer.Side%d.Name", static_cast<int>(side)).c_str(),
                     vSides[side].name.c_str());
    }
    // This is a LogicID, to be compared with the players' LogicID variables and not with their
    // numbers; the client passes -1 when it has no slot.
    setNumber("Multiplayer.OurPlayerID", ourLogicID);
    setNumber("Multiplayer.NumPlayersInMap", GetPlayersInMap(oQuickMapInfo));
    // Tells how many of the numbered player entries this call has written.
    setNumber("Multiplayer.NumGamingPlayers", joined);
    vars->SetVar("Multiplayer.MapName", oGameInfo.mapName.c_str());
    setNumber("Multiplayer.GameType", oGameInfo.gameType);
    setNumber("Multiplayer.AttackingParty", oQuickMapInfo.AttackingSide);
    const SGameSettings& settings = oGameInfo.settings;
    setNumber("Multiplayer.GameSettings.FlagScoreLimit", settings.flagScoreLimit);
    setNumber("Multiplayer.GameSettings.KillScoreLimit", settings.killScoreLimit);
    setNumber("Multiplayer.GameSettings.TimeToCapture", settings.timeToCapture);
    setNumber("Multiplayer.GameSettings.TimeLimit", settings.timeLimit);
    // Written as unsigned, since the %d of setNumber would show a checksum above 2147483647 as
    // negative.
    vars->SetVar("Multiplayer.CheckSumMap", FormatString("%u", oGameInfo.mapCheckSum).c_str());
    vars->SetVar("Multiplayer.CheckSumRes", FormatString("%u", oGameInfo.resCheckSum).c_str());
}

void CCommonGameCreationInfo::RefreshPings() {
    Milliseconds now = 0;
    if (pNetDriver == nullptr || !GetRealTime(&now))
        return;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // The sum is made in 64 bits so that it cannot overflow. A player last asked at 5000 is
        // due again from 6001.
        if (!IsJoined(player) || static_cast<int64_t>(player.lastPingTime) + PING_INTERVAL >= now)
            continue;
        // Stamped before the answer is known, so a player whose ping is not available also waits a
        // full interval. The -1 then leaves his last ping standing and queues nothing.
        player.lastPingTime = static_cast<int>(now);
        const float ping = pNetDriver->GetPing(player.peer);
        if (ping == -1.0f)
            continue;
        player.ping = ping;
        QueuePlayerRefreshed(player);
    }
}

void CCommonGameCreationInfo::SendKeepAlive() {
    Milliseconds now = 0;
    if (pNetDriver == nullptr || !GetRealTime(&now) ||
        static_cast<int64_t>(now) <= static_cast<int64_t>(nKeepAliveTime) + KEEP_ALIVE_INTERVAL)
        return;
    // Stamped before the packet exists, so a failed creation is not tried again on every step.
    nKeepAliveTime = now;
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet == nullptr)
        return;
    const uint8_t code = PACKET_KEEP_ALIVE;
    // Emptied first, so that the packet is the code byte alone.
    packet->SetSize(0);
    packet->Write(&code, sizeof(code));
    pNetDriver->Broadcast(packet);
}

// Has to run after the driver is set, as the routing belongs to that driver. The codes listed here
// go to a queue of their own, apart from the room's main events, and the map transfer has to read
// or drop them there.
void CCommonGameCreationInfo::RegisterTransferCodes() {
    nKeepAliveTime = 0;
    if (pNetDriver != nullptr) {
        pNetDriver->RouteCodes(
            MAP_TRANSFER_QUEUE,
            {PACKET_MAP_REQUEST, PACKET_MAP_TOTAL_SIZE, PACKET_MAP_PACKED_FILE, PACKET_MAP_TEXT_FILE,
             PACKET_MAP_FILE_PART, PACKET_MAP_ALL_SENT, PACKET_MAP_FILE_END});
    }
    oTransferData.packed = false;
}
