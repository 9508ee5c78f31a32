/*
 * Creates the network manager, starts and ends the lock-stepped game, and turns the local player's
 * orders into commands that are run later at a common segment. Init picks the manager and hands it
 * to the lag and time-out keepers; PrepareMission, which needs that manager, sets up the players
 * and rebuilds the lock-step state. From then on each order passes through AddCommand into a ring
 * slot and, in a live game, into the packet stream, both of which the frame code empties at block
 * boundaries. During a replay the order methods refuse the player's input, and the history calls
 * AddCommand instead.
 */
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"

#include <algorithm>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "game/multiplayer/games/GameSpyMultiplayer.h"
#include "game/multiplayer/games/InternetMultiplayer.h"
#include "game/multiplayer/games/LanMultiplayer.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "game/multiplayer/transceivers/CheckSumComparison.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/ISegmentTimer.h"
#include "game/shell/ISingleTimer.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr int NO_MANAGER = -1;
// In seconds, the fallback for the net constant that Init reads.
constexpr int DEFAULT_DROP_BY_LAG_TIME = 30;
// The same name serves as campaign, chapter and mission in PrepareMission.
constexpr const char* MULTIPLAYER_NAME = "MULTIPLAYER";
constexpr int CAMPAIGN_TYPE_MULTIPLAYER = 1;

// A kind outside 0 to 2 gives NO_MANAGER, on which Init stops and leaves the transceiver without a
// manager.
int ManagerClassOf(int kind) {
    switch (kind) {
        case 0:
            return CLASS_ID_LAN_MULTIPLAYER;
        case 1:
            return CLASS_ID_INTERNET_MULTIPLAYER;
        case 2:
            return CLASS_ID_GAMESPY_MULTIPLAYER;
        default:
            return NO_MANAGER;
    }
}

// Lines of an earlier game must not travel as this game's checksums.
void DrainCheckSums() {
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER)) {
        while (console->ReadW(CHECK_SUM_CHANNEL, nullptr) != nullptr) {
        }
    }
}

// The order as the player's own.
SUnitOrder PlayersOrder(const SUnitOrder& order) {
    // The caller's order is const, so the flag is cleared in a copy.
    SUnitOrder given = order;
    given.FromAIFlag = false;
    return given;
}

}  // namespace

// Each count starts one block before segment 0, because ReceiveBlockEnd adds a block length before
// it uses the value. The slots hold no player lists until StartLockStep sizes them.
CMultiPlayerTransceiver::SLockStep::SLockStep()
    : lastBlockSegments(RING_SLOTS, -DEFAULT_BLOCK_LENGTH), ring(RING_SLOTS) {}

CMultiPlayerTransceiver::~CMultiPlayerTransceiver() = default;

// The remainder takes the sign of the dividend in C++, so a segment before 0 needs the correction:
// -10 becomes slot 118.
int CMultiPlayerTransceiver::SlotOf(int64_t segment) {
    const int64_t slot = segment % RING_SLOTS;
    return static_cast<int>(slot < 0 ? slot + RING_SLOTS : slot);
}

// Null for a slot outside the ring and for a player without a list, -1 included. The pointer holds
// only until the slot's lists are resized.
CMultiPlayerTransceiver::CCommandList* CMultiPlayerTransceiver::FindList(int slot, int player) {
    if (slot < 0 || slot >= static_cast<int>(oLockStep.ring.size()))
        return nullptr;
    std::vector<CCommandList>& lists = oLockStep.ring[static_cast<size_t>(slot)];
    return player >= 0 && player < static_cast<int>(lists.size()) ? &lists[static_cast<size_t>(player)]
                                                                  : nullptr;
}

// May be called again: the old game's flags and manager are cleared before the kind is looked at,
// so an early return leaves no manager behind.
void CMultiPlayerTransceiver::Init(ISingleton* registry, int kind) {
    oLockStep.players.dropByLagTime = ReadNetConst("TimeToAllowDropByLag", DEFAULT_DROP_BY_LAG_TIME);
    oTimeOutKeeper.ReadTimes();
    pHistory = FindSingleton<ICommandsHistory>(registry, SINGLETON_COMMANDS_HISTORY);
    bStarted = false;
    oLockStep.replaying = false;
    oLockStep.outOfSync = false;
    // A manager of an earlier Init must not go on under a kind that makes none.
    oLagKeeper.SetUp(nullptr);
    oTimeOutKeeper.SetUp(nullptr);
    pMultiplayer = nullptr;
    const int classID = ManagerClassOf(kind);
    if (classID == NO_MANAGER)
        return;
    // While a history plays, the variable is left as it stands.
    if (!IsHistoryPlaying()) {
        if (kind == 0)
            RemoveGlobalVar("Multiplayer.InternetGame");
        else
            SetGlobalVar("Multiplayer.InternetGame", "1");
    }
    pMultiplayer = CreateCommonObject<IMultiplayer>(classID);
    if (!pMultiplayer)
        return;
    pMultiplayer->Init();
    // The keepers get the manager only after its own Init has run.
    oLagKeeper.SetUp(pMultiplayer);
    oTimeOutKeeper.SetUp(pMultiplayer);
}

void CMultiPlayerTransceiver::Done() {
    oLockStep.players.records.clear();
    // The lag keeper holds a reference of its own, so clearing pMultiplayer alone would keep the
    // manager alive.
    oLagKeeper.SetUp(nullptr);
    oTimeOutKeeper.SetUp(nullptr);
    pMultiplayer = nullptr;
}

// With a block length of 5 a latency of 10 passes, 12 fails as no multiple of it, and 130 fails as
// longer than the ring. The length is tested before the remainder, which would otherwise divide by
// zero.
bool CMultiPlayerTransceiver::SLockStep::RunsWithLatency(int segments) const {
    // Only a boundary's slot is ever received, and the ring must still hold
    // the slot a latency back.
    return segments > 0 && segments < RING_SLOTS && blockLength > 0 && segments % blockLength == 0;
}

// A latency that does not fit is ignored and the old one stays.
void CMultiPlayerTransceiver::SetLatency(int segments) {
    if (oLockStep.RunsWithLatency(segments))
        oLockStep.latency = segments;
}

// The caller gets the group's number at once, while the registration is a command that runs only
// when its slot is executed. 0 means that nothing was registered.
GroupID CMultiPlayerTransceiver::RegisterGroup(SGroupUnit* units, int count) {
    if (oLockStep.replaying || !pAILogic || count < 0 || (units == nullptr && count > 0))
        return 0;
    const auto group = static_cast<GroupID>(pAILogic->GetNewGroupID());
    // Must come before the loop, which reads the IDs from the caller's array.
    pAILogic->UnitsToIDs(units, count);
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ids.push_back(units[i].id);
    AddCommand(CRefPtr<IAILogicCommand>(new CRegisterGroupCommand(ids.data(), count, group)));
    return group;
}

void CMultiPlayerTransceiver::UnregisterGroup(int group) {
    if (!oLockStep.replaying && pAILogic)
        AddCommand(CRefPtr<IAILogicCommand>(new CUnregisterGroupCommand(group)));
}

void CMultiPlayerTransceiver::GroupCommand(const SUnitOrder* order, int group, bool placeToQueue) {
    if (oLockStep.replaying || !pAILogic || order == nullptr)
        return;
    AddCommand(CRefPtr<IAILogicCommand>(
        new CGroupCommand(PlayersOrder(*order), static_cast<GroupID>(group), placeToQueue, pAILogic)));
}

// The new group number is returned before the command has run. The command also carries our player
// number.
GroupID CMultiPlayerTransceiver::UnitCommand(const SUnitOrder* order) {
    if (oLockStep.replaying || !pAILogic || order == nullptr)
        return 0;
    const auto group = static_cast<GroupID>(pAILogic->GetNewGroupID());
    AddCommand(
        CRefPtr<IAILogicCommand>(new CUnitCommand(PlayersOrder(*order), group, oLockStep.players.ourPlayer)));
    return group;
}

void CMultiPlayerTransceiver::ShowAreas(int group, int areaType, bool show) {
    if (!oLockStep.replaying && pAILogic)
        AddCommand(CRefPtr<IAILogicCommand>(new CShowAreasCommand(group, areaType, show)));
}

// Orders given inside a block are filed under the boundary that ends it: with a length of 5,
// segment 12 gives slot 15, and segment 15 gives 15 itself. Near the ring's end it wraps, so
// segment 127 gives slot 2.
int CMultiPlayerTransceiver::NextBoundarySlot() const {
    const int64_t intoBlock = static_cast<int64_t>(oLockStep.segment) % oLockStep.blockLength;
    return intoBlock == 0 ? oLockStep.ringPosition
                          : SlotOf(oLockStep.ringPosition + oLockStep.blockLength - intoBlock);
}

// Files the command in our own list and writes it to the stream in the same order, so that the
// others receive the block as we will run it. Without a list for our player it is neither filed
// nor sent.
void CMultiPlayerTransceiver::AddCommand(IAILogicCommand* command) {
    // Held from the start, so that a command nobody else owns is released on the early return too.
    CRefPtr<IAILogicCommand> held = command;
    CCommandList* list = FindList(NextBoundarySlot(), oLockStep.players.ourPlayer);
    if (list == nullptr || !held)
        return;
    list->push_back(held);
    // A replay's block is never sent.
    if (!oLockStep.replaying && pStream)
        held->Write(pStream);
}

int CMultiPlayerTransceiver::GetNumPlayers() { return pMultiplayer ? pMultiplayer->GetNumPlayers() : 0; }

bool CMultiPlayerTransceiver::JoinGame(const char* address, int port, bool hasPassword,
                                       const char* password) {
    return pMultiplayer && pMultiplayer->JoinGame(address, port, hasPassword, password);
}

void CMultiPlayerTransceiver::ResetMultiplayer() {
    if (pMultiplayer)
        pMultiplayer->ResetToServersList();
}

// Unlike ResetMultiplayer, does nothing once the manager has left its initial state.
void CMultiPlayerTransceiver::ShowServersList() {
    if (pMultiplayer && pMultiplayer->GetState() == MULTIPLAYER_STATE_NOT_STARTED)
        pMultiplayer->ResetToServersList();
}

// FindPlayerToDrop gives -1 for ourselves as well, so we cannot drop our own player by name.
void CMultiPlayerTransceiver::DropPlayerByName(const wchar_t* name) {
    const int player = CLagKeeper::FindPlayerToDrop(oLockStep.players, name);
    if (player == -1)
        return;
    // Once out of sync, the drop stays on this machine.
    if (!oLockStep.outOfSync && pMultiplayer)
        pMultiplayer->DropPlayer(player);
    DropPlayer(player);
}

// Shared by the drop by name and the player-left record. A time-out of the player ends with him,
// as he can no longer end it himself.
void CMultiPlayerTransceiver::DropPlayer(int player) {
    CLagKeeper::DropPlayer(oLockStep.players, player, this);
    oTimeOutKeeper.EndTimeOutOf(player);
}

// Always acts for our own player; the other players' time-outs arrive as records in HandleRecord.
void CMultiPlayerTransceiver::SetTimeOut(bool on) {
    if (on)
        oTimeOutKeeper.StartTimeOut(oLockStep.players.ourPlayer);
    else
        oTimeOutKeeper.EndTimeOut(true);
}

// Takes the speed out of the timer's game time. Speed 2 has the factor 3, so 6000 becomes 2000;
// speed -1 has the factor 1/2, so 6000 becomes 12000; speed 0 changes nothing.
float CMultiPlayerTransceiver::GetGameTime() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    // Without a timer, or while the AI logic has stopped the time, the last computed value is
    // repeated.
    if (timer == nullptr || (pAILogic && pAILogic->IsGameTimeStopped()))
        return oLockStep.gameTime;
    const int speed = timer->GetSpeed();
    const float factor =
        speed >= 0 ? static_cast<float>(speed) + 1.0f : 1.0f / (1.0f - static_cast<float>(speed));
    oLockStep.gameTime = static_cast<float>(timer->GetGameTime()) / factor;
    return oLockStep.gameTime;
}

SPlayerSetup CMultiPlayerTransceiver::SetUpMissionPlayers() { return SetUpPlayers(pAILogic); }

// True only for a replay; false both for a live game that has been prepared and when there is no
// manager.
bool CMultiPlayerTransceiver::PrepareMission() {
    if (!pMultiplayer)
        return false;
    // Looked up first, because the player setup and StartLockStep both use it.
    pAILogic = FindSingleton<IAILogic>(SINGLETON_AI_LOGIC);
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    if (tracker != nullptr)
        tracker->StartCampaign(MULTIPLAYER_NAME, CAMPAIGN_TYPE_MULTIPLAYER);
    const SPlayerSetup setup = SetUpMissionPlayers();
    if (tracker != nullptr) {
        tracker->EnterChapter(MULTIPLAYER_NAME);
        tracker->StartMission(MULTIPLAYER_NAME);
    }
    StartLockStep(setup);
    if (auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER)) {
        // The segment count has just been reset, so the timers restart along with it.
        timer->GetGameTimer()->Init();
        timer->GetSegmentTimer1()->SetValue(RESTART_SEGMENT_GRID);
    }
    oLockStep.speedApplied = false;
    return oLockStep.replaying;
}

// Replaces the whole lock-step state, then fills in the players, the ring and the masks. With a
// latency of 10 and a block length of 5 the boundaries -10 and -5, slots 118 and 123, are marked
// as received, so segments 0 and 5 run without waiting.
void CMultiPlayerTransceiver::StartLockStep(const SPlayerSetup& setup) {
    DrainCheckSums();
    pStream = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    // Init read this time, so it is carried over; the other fields, the latency included, return
    // to their defaults.
    const int32_t dropByLagTime = oLockStep.players.dropByLagTime;
    oLockStep = SLockStep();
    oLockStep.players.dropByLagTime = dropByLagTime;
    SLockStepPlayers& players = oLockStep.players;
    players.records = setup.players;
    players.ourPlayer = setup.ourPlayerID;
    oLockStep.gamingPlayers = setup.gamingPlayers;
    // The ring has a list only for the players of the map, and nobody else
    // can deliver a block.
    oLockStep.playersInMap = std::clamp(setup.playersInMap, 0, LOCK_STEP_PLAYERS);
    // RunBoundary waits for every bit of this mask, so a player outside the map would stall the
    // game at the first boundary not marked in advance.
    players.playerMask = static_cast<uint16_t>(setup.playerMask & oLockStep.MapMask());
    // The boundaries before segment 0 count as in from everybody, so that the
    // game starts without waiting.
    for (int segment = -oLockStep.latency; segment < 0; segment += oLockStep.blockLength)
        players.receivedMasks[static_cast<size_t>(SlotOf(segment))] = players.playerMask;
    for (std::vector<CCommandList>& slot : oLockStep.ring)
        slot.resize(static_cast<size_t>(oLockStep.playersInMap));
    // Needs the final player mask, so it follows the cut to the map's players.
    ResetCheckSums(players.playerMask);
    oTimeOutKeeper.Reset(players.ourPlayer);
    if (pAILogic)
        pAILogic->SetMultiplayerMode(1);
    SetGlobalVar("MultiplayerGame", "1");
    bStarted = true;
    // Read after the state was replaced, which had cleared the flag. PrepareMission returns this
    // value.
    oLockStep.replaying = GetGlobalVarInt("History.Playing", 0) == 1;
}

// The flag is cleared before the manager is told, so a second call does nothing.
void CMultiPlayerTransceiver::LeaveGame() {
    if (!bStarted)
        return;
    bStarted = false;
    if (pMultiplayer)
        pMultiplayer->LeaveGame();
}

INetDriver* CMultiPlayerTransceiver::GetNetDriver() {
    return pMultiplayer ? pMultiplayer->GetNetDriver() : nullptr;
}

// Puts every part back to its initial state. The keepers are replaced as a whole, which also
// releases the lag keeper's reference to the manager; Init has to run again before another game.
void CMultiPlayerTransceiver::ClearContents() {
    pAILogic = nullptr;
    pMultiplayer = nullptr;
    pStream = nullptr;
    pHistory = nullptr;
    bStarted = false;
    oLockStep = SLockStep();
    oLagKeeper = CLagKeeper();
    oTimeOutKeeper = CTimeOutKeeper();
}
