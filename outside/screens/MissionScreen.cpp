/*
 * Plays a multiplayer mission without a player at the keyboard. The constructor places the units
 * or, for a refused replay, leaves at once; after that each Step gives the orders that have come
 * due and compares the world's segment count with the limit. Commands come in through
 * ProcessCommand, which changes the speed or reads a notice, and notices wait in a queue until
 * GetCommand hands them out. Segments, not frames or time, decide when orders are given and when
 * the mission ends.
 */
#include "outside/screens/MissionScreen.h"

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/ailogic/IAIWorld.h"
#include "outside/screens/MultiplayerScript.h"

namespace {

// The main loop's multiplayer notice: the low byte its kind, the next one
// the player, the high half the seconds left before a drop.
constexpr int COMMAND_MULTIPLAYER_NOTICE = 0x110007;
constexpr int NOTICE_PLAYER_LEFT = 0;
constexpr int NOTICE_LAG = 2;
constexpr int NOTICE_IN_STEP = 3;
// The game-speed keys' messages, which a replay's speed comes back as.
constexpr int MESSAGE_FASTER = 0x100015;
constexpr int MESSAGE_SLOWER = 0x100016;
constexpr int NO_PLAYER = -1;

// Where each player's units stand and go, and when he orders them: the
// players' orders fall into different blocks.
CVec2 UnitStart(int player, int unit) {
    // Players are 10 apart in x and units 5 apart in y: unit 1 of player 2 starts at (20, 5).
    return {10.0f * static_cast<float>(player), 5.0f * static_cast<float>(unit)};
}
CVec2 GroupOrderPoint(int player) { return {100.0f + 10.0f * static_cast<float>(player), 50.0f}; }
CVec2 UnitOrderPoint(int player) { return {1.0f, static_cast<float>(player)}; }
// Player 0 orders his group at segment 20 and his unit at 60; player 2 does so at 30 and 70.
int GroupOrderSegment(int player) { return 20 + 5 * player; }
int UnitOrderSegment(int player) { return 60 + 5 * player; }
constexpr int GROUP_ORDER = 1;
constexpr int UNIT_ORDER = 2;

ITransceiver* Transceiver() { return FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER); }

}  // namespace

// The world stays null when the cast fails, and each use of it below checks for that. Only the
// value 1 of the history setting counts as replaying.
CMissionScreen::CMissionScreen(IMainLoop* mainLoop, int segments)
    : pMainLoop(mainLoop),
      nSegments(segments),
      pWorld(dynamic_cast<IAIWorld*>(FindSingleton<IAILogic>(SINGLETON_AI_LOGIC))),
      nPlayer(GetGlobalVarInt("Multiplayer.OurPlayerID", NO_PLAYER)),
      bReplaying(GetGlobalVarInt("LoadCommandLineHistory", 0) == 1) {
    // A replay refused for other data leaves nothing to play: the player is
    // shown why and leaves before the first segment.
    if (const int error = GetGlobalVarInt("ReplayError", 0); error != 0) {
        DebugTrace("Screens: the replay does not fit the data (ReplayError %d)\n", error);
        // This runs before the screen is handed to SetInterface. It sets bLeft, so a later Step
        // does nothing, and no units are placed.
        Leave();
        return;
    }
    PlaceUnits();
}

// Adds the units of all players, not just ours, in a fixed order: by player, then by unit. Keep
// that order the same on every machine. Only our own are remembered, as plain pointers, for the
// group order.
void CMissionScreen::PlaceUnits() {
    const int players = GetGlobalVarInt("Multiplayer.NumPlayersInMap", 0);
    DebugTrace("Screens: mission of %d players opened, we are player %d%s\n", players, nPlayer,
               bReplaying ? ", replaying" : "");
    if (pWorld == nullptr)
        return;
    for (int player = 0; player < players; ++player) {
        for (int unit = 0; unit < MISSION_UNITS_PER_PLAYER; ++unit) {
            IRefCount* placed = pWorld->AddUnit(player, UnitStart(player, unit));
            if (player == nPlayer)
                vOwnUnits.push_back(placed);
        }
    }
}

void CMissionScreen::Step(bool /*active*/) {
    if (bLeft)
        return;
    ITransceiver* transceiver = Transceiver();
    // A replay gives no orders here, since the recorded ones would then be doubled.
    if (!bReplaying && transceiver != nullptr)
        GiveDueOrders(transceiver);
    // Without a world no segments can be counted, so the limit itself stands in and the screen
    // leaves on its first step.
    const int played = pWorld != nullptr ? pWorld->GetSegmentCount() : nSegments;
    if (played < nSegments)
        return;
    DebugTrace("Screens: %d segments played, leaving the game\n", played);
    Leave();
}

// The flag is set first, which makes Step return early from then on, so the game is left once. The
// transceiver leaves the game before the exit command is given.
void CMissionScreen::Leave() {
    bLeft = true;
    if (ITransceiver* transceiver = Transceiver())
        transceiver->LeaveGame();
    pMainLoop->Command(CLASS_ID_EXIT_GAME_COMMAND, nullptr);
}

// Each order once, in the frame its segment has come.
void CMissionScreen::GiveDueOrders(ITransceiver* transceiver) {
    // Zero without a world, which is below the earliest order segment, 20, so nothing falls due.
    const int segment = pWorld != nullptr ? pWorld->GetSegmentCount() : 0;
    if (nPlayer == NO_PLAYER)
        return;
    // At or past the segment, not exactly on it, because the count may move by more than one
    // between two frames. The flag then keeps the order from being repeated.
    if (!bGroupOrdered && segment >= GroupOrderSegment(nPlayer)) {
        bGroupOrdered = true;
        std::vector<SGroupUnit> group;
        for (IRefCount* unit : vOwnUnits)
            group.push_back({unit, 0});
        // Registered and ordered in one frame, so in one block: another
        // player's group of the same number cannot come between.
        const GroupID id = transceiver->RegisterGroup(group.data(), static_cast<int>(group.size()));
        SUnitOrder order;
        order.Command = GROUP_ORDER;
        order.Position = GroupOrderPoint(nPlayer);
        transceiver->GroupCommand(&order, id, false);
        DebugTrace("Screens: group %d ordered at segment %d\n", static_cast<int>(id), segment);
    }
    // Independent of the group order: if the count jumps past both segments, both are given in
    // this frame, the group's first.
    if (!bUnitOrdered && segment >= UnitOrderSegment(nPlayer)) {
        bUnitOrdered = true;
        SUnitOrder order;
        order.Command = UNIT_ORDER;
        order.Position = UnitOrderPoint(nPlayer);
        transceiver->UnitCommand(&order);
        DebugTrace("Screens: unit order given at segment %d\n", segment);
    }
}

// Returns true for what the screen deals with itself. A notice is both read here and queued, so it
// counts as handled yet still reaches the main loop through GetCommand.
bool CMissionScreen::ProcessCommand(SMainLoopCommand& command) {
    switch (command.id) {
        case COMMAND_MULTIPLAYER_NOTICE:
            ReadNotice(command.param);
            // The main loop announces it.
            vPassedOn.push_back(command);
            return true;
        case MESSAGE_FASTER:
            ChangeSpeed(1);
            return true;
        case MESSAGE_SLOWER:
            ChangeSpeed(-1);
            return true;
        default:
            return false;
    }
}

bool CMissionScreen::GetCommand(SMainLoopCommand& command) {
    if (vPassedOn.empty())
        return false;
    command = vPassedOn.front();
    vPassedOn.pop_front();
    return true;
}

void CMissionScreen::ReadNotice(int notice) {
    // Unsigned, so that the shift brings in zeros from the top. For example, 0x00050102 is kind 2
    // (lag), player 1, 5 seconds left.
    const auto bits = static_cast<uint32_t>(notice);
    const int kind = static_cast<int>(bits & 0xFF);
    const int player = static_cast<int>((bits >> 8) & 0xFF);
    const int seconds = static_cast<int>(bits >> 16);
    const int segment = pWorld != nullptr ? pWorld->GetSegmentCount() : 0;
    if (kind == NOTICE_PLAYER_LEFT)
        DebugTrace("Screens: player %d left at segment %d\n", player, segment);
    if (kind == NOTICE_IN_STEP)
        DebugTrace("Screens: player %d in step again\n", player);
    if (kind != NOTICE_LAG)
        return;
    DebugTrace("Screens: player %d lags, %d seconds before a drop\n", player, seconds);
    // A player is entered in the set only when the countdown is at 0, and a second insert fails,
    // so repeated notices at 0 lead to one attempt. The entry is made before the lookups below,
    // whatever they find.
    if (seconds != 0 || !mDropped.insert(player).second)
        return;
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    IPlayerScenarioInfo* info = tracker != nullptr ? tracker->GetPlayer(player) : nullptr;
    ITransceiver* transceiver = Transceiver();
    if (info == nullptr || transceiver == nullptr)
        return;
    DebugTrace("Screens: dropping player %d by name at segment %d\n", player, segment);
    transceiver->DropPlayerByName(info->GetName().c_str());
}

// The step is added to the current speed; the trace shows what SetSpeed returned, not the sum
// asked for.
void CMissionScreen::ChangeSpeed(int step) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return;
    const int speed = timer->SetSpeed(timer->GetSpeed() + step);
    DebugTrace("Screens: game speed %d\n", speed);
}

// The screen is built in full before SetInterface is called, so units are already placed, or the
// exit already asked for, when the main loop receives it.
void CMissionCommand::Exec(IMainLoop* mainLoop) {
    mainLoop->SetInterface(
        new CMissionScreen(mainLoop, ReadPositiveSetting(MP_SEGMENTS_VARIABLE, MISSION_SEGMENTS)));
}
