#pragma once
// Multiplayer games in lock-step, each machine in a child process of its own
// over the real loopback transport, with the child and parent pieces of
// ManagerLoopbackSupport.h. A child holds the program's stack around the
// multi-player transceiver: the AI logic's stand-in with the same units on
// every machine, the real commands history and scenario tracker, a main loop
// and an input module that keep what they are asked, and the scripted
// session's screens, console and game timer. The transceiver makes the LAN
// manager; the screens' commands lead into the game, and from then on each
// frame updates the game timer and segments the transceiver, which segments
// the manager. Every player orders his own units at fixed segments. The child
// reports its player number, where every unit was sent, the multiplayer
// notices posted and how far it played; meanwhile its AI logic logs every
// checksum into a file of the child's own, for the parent to compare.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/GlobalVar.h"
#include "base/StringFormat.h"
#include "game/multiplayer/history/CommandsHistory.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "game/scenario/ScenarioTracker2.h"
#include "kavio/IDataStorage.h"
#include "outside/ailogic/AILogic.h"
#include "tests/game/multiplayer/games/ManagerLoopbackSupport.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/CheckSumLogs.h"
#include "tests/support/NullModules.h"

// The transceiver's kind of a LAN game.
constexpr int LAN_GAME_KIND = 0;
// The players of the machines, the host's first.
const char* const PLAYER_NAMES[] = {"Host", "Tom", "Ann"};
// The room map's players: every machine's world has units of each.
constexpr int MAP_PLAYERS = 4;
constexpr int UNITS_PER_PLAYER = 2;
// The first execution at the latency, then twenty blocks.
constexpr int PLAYED_SEGMENTS = DEFAULT_LATENCY + 20 * DEFAULT_BLOCK_LENGTH;
// A deviant machine's world goes its own way from block 10 (counted from 0) on.
constexpr int DEVIATION_SEGMENT = 10 * DEFAULT_BLOCK_LENGTH;
// The main loop's multiplayer notice: the low byte its kind, the next one
// the player.
constexpr int MULTIPLAYER_NOTICE = 0x110007;
// Names the file the AI logic's stand-in logs its checksums into.
constexpr const char* CHECK_SUM_LOG_VARIABLE = "OSTENVAL_CHECKSUM_LOG";

// A staging room of three under the sanitizers, and its start.
constexpr auto ROOM_LIMIT = std::chrono::milliseconds(20000);
// The played segments of game time, with the waits for late blocks.
constexpr auto PLAY_LIMIT = std::chrono::milliseconds(30000);

// Where each player sends his group, and when.
inline CVec2 OrderPoint(int player) { return {100.0f + 10.0f * static_cast<float>(player), 50.0f}; }
inline int GroupOrderSegment(int player) { return 20 + 5 * player; }
inline int UnitOrderSegment(int player) { return 60 + 5 * player; }

// The line a machine reports for a unit of the player sent to `point`.
inline std::string DestinationLine(int player, const CVec2& point) {
    return FormatString("dest %d %g %g", player, point.x, point.y);
}

// Keeps the multiplayer notices that the main loop would be sent.
class CNoticeInput : public CNullInput {
public:
    std::vector<int> vNotices;
    void PostMessage(int code, int param) override {
        if (code == MULTIPLAYER_NOTICE)
            vNotices.push_back(param);
    }
};

// The stand-in until its segment `from`; from there on each segment folds one
// value more into its state, as a machine whose simulation went its own way.
class CDeviantAILogic : public CAILogic {
public:
    explicit CDeviantAILogic(int from) : nFrom(from) {}
    void Segment() override {
        if (GetSegmentCount() >= nFrom)
            SetDifficulty(GetSegmentCount());
        CAILogic::Segment();
    }

private:
    int nFrom;
};

// One machine of a game: its player's name, the file of its checksums and
// whether its world deviates.
struct SMachine {
    std::string name;
    std::string checkSumLog;
    bool deviant = false;
    // The consts.xml the transceiver reads its times from; empty: the data
    // folder's.
    std::string consts = {};
};

// The child's side: a machine's game driven as the screens and the main loop
// would drive it.
class CLockStepSession : public CScriptedSession {
public:
    CLockStepSession(const SMachine& machine, CLineChannel& parent)
        : CScriptedSession(nullptr, parent),
          pAILogic(machine.deviant ? new CDeviantAILogic(DEVIATION_SEGMENT) : new CAILogic),
          pHistory(new CCommandsHistory),
          pTracker(new CScenarioTracker2),
          pMainLoop(new CRecordingMainLoop),
          pInput(new CNoticeInput),
          pTransceiver(CreateCommonObject<ITransceiver>(CLASS_ID_MULTI_PLAYER_TRANSCEIVER)),
          oAILogicSlot(SINGLETON_AI_LOGIC, pAILogic.Get()),
          oHistorySlot(SINGLETON_COMMANDS_HISTORY, pHistory.Get()),
          oTrackerSlot(SINGLETON_SCENARIO_TRACKER, pTracker.Get()),
          oMainLoopSlot(SINGLETON_MAIN_LOOP, pMainLoop.Get()),
          oInputSlot(SINGLETON_INPUT, pInput.Get()),
          oTransceiverSlot(SINGLETON_TRANSCEIVER, pTransceiver.Get()) {
        // The child's own process: nobody else reads its environment.
        setenv(CHECK_SUM_LOG_VARIABLE, machine.checkSumLog.c_str(), 1);
        for (int player = 0; player < MAP_PLAYERS; ++player) {
            for (int unit = 0; unit < UNITS_PER_PLAYER; ++unit) {
                const CVec2 start = {10.0f * static_cast<float>(player), 5.0f * static_cast<float>(unit)};
                vUnits.push_back(pAILogic->AddUnit(player, start));
            }
        }
        if (!pTransceiver)
            return;
        InitTransceiver(machine.consts);
        pTransceiver->ShowServersList();
    }
    ~CLockStepSession() override {
        if (pTransceiver)
            pTransceiver->Done();
    }

    ITransceiver* Transceiver() const { return pTransceiver; }
    const std::vector<int>& Notices() const { return pInput->vNotices; }
    int Segments() const { return pAILogic->GetSegmentCount(); }

    // Whether the main loop was asked to open the room map's mission screen.
    bool MissionOpened() const {
        const std::string opened =
            FormatString("Command 0x%x %s", CLASS_ID_CUSTOM_MISSION_COMMAND, ROOM_MAP_NAME);
        return std::ranges::find(CallLog(), opened) != CallLog().end();
    }

    // "player <our LogicID> user <the tracker's user> of <players>"; false
    // when the game gave us no LogicID.
    bool ReportPlayer() {
        nPlayer = GetGlobalVarInt("Multiplayer.OurPlayerID", -1);
        Report(FormatString("player %d user %d of %d", nPlayer, pTracker->GetUserPlayerID(),
                            pTransceiver->GetNumPlayers()));
        return nPlayer >= 0 && nPlayer < MAP_PLAYERS;
    }

    // Frames, with our orders given as their segments come, until the AI
    // logic has run `segments`; then the world is reported ("dest" per unit,
    // "notices", "played") and the checksum log ends, so that it holds only
    // segments that every machine ran before anybody left.
    bool Play(int segments) {
        const bool played = RunUntil(
            [&] {
                GiveDueOrders();
                return pAILogic->GetSegmentCount() >= segments;
            },
            PLAY_LIMIT);
        setenv(CHECK_SUM_LOG_VARIABLE, "", 1);
        for (const CRefPtr<CAIUnit>& unit : vUnits)
            Report(DestinationLine(unit->GetPlayer(), unit->GetDestination()));
        std::string notices = "notices";
        for (int notice : pInput->vNotices)
            notices += " " + std::to_string(notice);
        Report(notices);
        Report(FormatString("played %d", pAILogic->GetSegmentCount()));
        return played;
    }

    // Leaves the game and goes back to the servers list, as the screens do.
    bool Leave() {
        pTransceiver->LeaveGame();
        Queue(COMMAND_RETURN_FROM_GAME);
        return RunUntil([&] { return pTransceiver->GetNumPlayers() == 0; });
    }

protected:
    void SegmentFrame() override { pTransceiver->Segment(); }

private:
    // The transceiver reads consts.xml only at Init: the machine's own one
    // stands in for the data folder's that long, the map staying there.
    void InitTransceiver(const std::string& consts) {
        CRefPtr<IDataStorage> storage;
        std::optional<CRegistrySlot> slot;
        if (!consts.empty()) {
            const int access = STREAM_ACCESS_READ | STREAM_ACCESS_WRITE;
            storage = GetKavioBinding().pSLS->CreateStorage("", access, STORAGE_TYPE_MEMORY);
            CRefPtr<IDataStream> stream = storage->CreateStream("consts.xml", access);
            stream->Write(consts.data(), static_cast<int>(consts.size()));
            slot.emplace(SINGLETON_MAIN_STORAGE, storage.Get());
        }
        pTransceiver->Init(GetKavioBinding().pSingleton, LAN_GAME_KIND);
    }

    // Our units as a group sent to our point, and later an order to a new
    // group; each given once, in the frame its segment has come.
    void GiveDueOrders() {
        const int segment = pAILogic->GetSegmentCount();
        if (!bGroupOrdered && segment >= GroupOrderSegment(nPlayer)) {
            bGroupOrdered = true;
            std::vector<SGroupUnit> group;
            for (const CRefPtr<CAIUnit>& unit : vUnits) {
                if (unit->GetPlayer() == nPlayer)
                    group.push_back({unit.Get(), 0});
            }
            // In one frame, so in one block: a group id of another player's
            // in between cannot take the order.
            const GroupID id = pTransceiver->RegisterGroup(group.data(), static_cast<int>(group.size()));
            SUnitOrder order;
            order.Command = 1;
            order.Position = OrderPoint(nPlayer);
            pTransceiver->GroupCommand(&order, id, false);
        }
        if (!bUnitOrdered && segment >= UnitOrderSegment(nPlayer)) {
            bUnitOrdered = true;
            SUnitOrder order;
            order.Command = 2;
            order.Position = {1.0f, static_cast<float>(nPlayer)};
            pTransceiver->UnitCommand(&order);
        }
    }

    CRefPtr<CAILogic> pAILogic;
    CRefPtr<CCommandsHistory> pHistory;
    CRefPtr<CScenarioTracker2> pTracker;
    CRefPtr<CRecordingMainLoop> pMainLoop;
    CRefPtr<CNoticeInput> pInput;
    CRefPtr<ITransceiver> pTransceiver;
    CRegistrySlot oAILogicSlot;
    CRegistrySlot oHistorySlot;
    CRegistrySlot oTrackerSlot;
    CRegistrySlot oMainLoopSlot;
    CRegistrySlot oInputSlot;
    CRegistrySlot oTransceiverSlot;
    // Held here too: a player the world drops takes its units out of it.
    std::vector<CRefPtr<CAIUnit>> vUnits;
    int nPlayer = -1;
    bool bGroupOrdered = false;
    bool bUnitOrdered = false;
};

// The game from the mission's start: our player reported, the segments
// played, and at the parent's word the game left.
inline std::vector<SScriptStep> PlayThenLeave(CLockStepSession& session) {
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"played", [&session] { return session.Play(PLAYED_SEGMENTS); }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD); }},
        {"left", [&session] { return session.Leave(); }},
    };
}

// The steps that bring a machine into the game, ending when its mission
// opens, or those of the game from there on.
using CStepsIntoGame = std::function<std::vector<SScriptStep>(CLockStepSession&)>;

// The host creates the room game, reports "serving", and starts the game
// once every client is shown in its room.
inline CStepsIntoGame Hosting(const SQuickLoadMapInfo& quick, const std::vector<std::wstring>& clients) {
    return [quick, clients](CLockStepSession& session) -> std::vector<SScriptStep> {
        return {
            {"created",
             [&session, quick] {
                 session.Queue(COMMAND_CREATE_GAME, CreateRoomGame(quick));
                 const bool created = session.RunUntil([&] { return session.Posted(NOTIFY_GAME_CREATED); });
                 if (created)
                     session.Report("serving");
                 return created;
             }},
            {"clients shown",
             [&session, clients] {
                 return session.RunUntil(
                     [&] {
                         return std::ranges::all_of(clients, [&](const std::wstring& client) {
                             return session.ShowsPlayer(client.c_str());
                         });
                     },
                     ROOM_LIMIT);
             }},
            // Until every client is ready the command does nothing: the
            // player presses again.
            {"started",
             [&session] {
                 return session.RepeatUntil(
                     COMMAND_START_GAME, SimpleParam(1), [&] { return session.MissionOpened(); }, START_RETRY,
                     ROOM_LIMIT);
             }},
        };
    };
}

// The client connects to the host by address, and is ready once it has its
// slot; the host's start opens its mission.
inline std::vector<SScriptStep> Joining(CLockStepSession& session) {
    return {
        {"own slot",
         [&session] {
             session.Queue(COMMAND_CONNECT_ADDRESS, AddressParam(HOST_ADDRESS));
             return session.RunUntil([&] { return session.Posted(NOTIFY_STAGING_ROOM_CONFIGURE); },
                                     ROOM_LIMIT);
         }},
        {"started",
         [&session] {
             session.Queue(COMMAND_SET_READY, SimpleParam(1));
             return session.RunUntil([&] { return session.MissionOpened(); }, ROOM_LIMIT);
         }},
    };
}

// A machine's whole script: into the game, then the game.
inline int RunLockStepMachine(CLineChannel& parent, const SMachine& machine, const CStepsIntoGame& intoGame,
                              const CStepsIntoGame& inGame = PlayThenLeave) {
    CPlayerNameOption name(machine.name.c_str());
    CLockStepSession session(machine, parent);
    const SScriptStep made = {"made", [&session] { return session.Transceiver() != nullptr; }};
    return session.Run(Concat({{made}, intoGame(session), inGame(session)}));
}

// Every machine's lines, for a failure's message.
inline std::string AllLines(const std::vector<std::unique_ptr<CSessionProcess>>& machines) {
    std::string text;
    for (size_t index = 0; index < machines.size(); ++index)
        text += FormatString("\nmachine %d: ", static_cast<int>(index)) + machines[index]->Lines();
    return text;
}

// The number a machine's line carries after its word; -1 when the line never
// came or carries none.
inline long NumberAfter(const std::optional<std::string>& line, const char* format) {
    long number = -1;
    if (line)
        std::sscanf(line->c_str(), format, &number);
    return number;
}
