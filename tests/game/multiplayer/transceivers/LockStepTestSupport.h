#pragma once
// A multiplayer game around the lock-step transceiver for its tests and its
// fuzz target. The other players are a scripted multiplayer manager that the
// transceiver creates through the common factory (the three managers'
// classes): it hands out the records a test queues and, for the players that
// echo, their next block (the commands given to it, then the block end)
// whenever we send ours. The AI logic records every call, a history double
// records what runs and replays what it is given, and the real game timer
// advances only through Frame. The players come from the test, not from the
// staging room's variables.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/games/GameSpyMultiplayer.h"
#include "game/multiplayer/games/InternetMultiplayer.h"
#include "game/multiplayer/games/LanMultiplayer.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "kavio/IDataStream.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/game/shell/commands/RecordingServices.h"

using CRecord = IMultiplayer::CCommand;

class CScriptedMultiplayer : public CTRefCount<IMultiplayer> {
public:
    ~CScriptedMultiplayer() override {
        if (Latest() == this)
            Latest() = nullptr;
    }

    // The manager the last Init was called on, while it lives.
    static CScriptedMultiplayer*& Latest() {
        static CScriptedMultiplayer* latest = nullptr;
        return latest;
    }

    int nClassID = -1;
    int nState = MULTIPLAYER_STATE_GAME_PLAYING;
    // Each packet we broadcast, as bytes.
    std::vector<std::string> vPackets;
    // The other calls, in order.
    CCallLog vCalls;
    // The players that send their block whenever we send ours, in this order.
    std::vector<int> vEchoing;
    // Our time-out records (true: start) and alive records sent.
    std::vector<bool> vTimeOutsSent;
    int nAliveSent = 0;

    void Queue(int kind, IRefCount* payload, int player, int parameter) {
        vRecords.emplace_back(new CRecord(kind, payload, player, parameter));
    }
    // The command goes with the player's next echoed block.
    void PeerGives(int player, IAILogicCommand* command) { mNextBlocks[player].emplace_back(command); }

    void Init() override { Latest() = this; }
    void Segment() override {}
    void ResetToServersList() override { vCalls.push_back("ResetToServersList"); }
    bool JoinGame(const char*, int, bool, const char*) override { return true; }
    int GetState() override { return nState; }
    CRecord* ReceiveGamePacket() override {
        pLast = nullptr;
        if (vRecords.empty())
            return nullptr;
        pLast = vRecords.front();
        vRecords.pop_front();
        return pLast.Get();
    }
    void BroadcastGamePacket(IDataStream* stream) override {
        std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
        stream->Seek(0, SEEK_ORIGIN_BASE);
        stream->Read(bytes.data(), static_cast<int>(bytes.size()));
        vPackets.push_back(bytes);
        for (int player : vEchoing) {
            for (const CRefPtr<IAILogicCommand>& command : mNextBlocks[player])
                Queue(CRecord::KIND_AI_LOGIC_COMMAND, command, player, -1);
            mNextBlocks[player].clear();
            Queue(CRecord::KIND_BLOCK_END, nullptr, player, 0);
        }
    }
    void SendChat(const std::wstring& target, const std::wstring& text) override {
        vCalls.push_back(FormatString("SendChat %ls: %ls", target.c_str(), text.c_str()));
    }
    int GetNumPlayers() override { return 3; }
    void SendPause() override {}
    void SendSpeed(int) override {}
    void DropPlayer(int logicID) override { vCalls.push_back(FormatString("DropPlayer %d", logicID)); }
    void SendTimeOut(bool on) override { vTimeOutsSent.push_back(on); }
    void SendAlive() override { ++nAliveSent; }
    void LeaveGame() override { vCalls.push_back("LeaveGame"); }
    INetDriver* GetNetDriver() override { return nullptr; }
    CRefPtr<IServersList> CreateServersList() override { return nullptr; }

private:
    std::deque<CRefPtr<CRecord>> vRecords;
    CRefPtr<CRecord> pLast;
    std::map<int, std::vector<CRefPtr<IAILogicCommand>>> mNextBlocks;
};

template <int CLASS_ID>
class CTScriptedMultiplayer : public CScriptedMultiplayer {
public:
    CTScriptedMultiplayer() { nClassID = CLASS_ID; }
};

// The scripted managers, and Kavio's memory stream, which the program's
// loader puts in the common factory, for our blocks.
class CLockStepClasses : public CBasicObjectFactory {
public:
    CLockStepClasses() {
        RegisterType<CMemFileStream>(CLASS_ID_MEM_FILE_STREAM);
        RegisterType<CTScriptedMultiplayer<CLASS_ID_LAN_MULTIPLAYER>>(CLASS_ID_LAN_MULTIPLAYER);
        RegisterType<CTScriptedMultiplayer<CLASS_ID_INTERNET_MULTIPLAYER>>(CLASS_ID_INTERNET_MULTIPLAYER);
        RegisterType<CTScriptedMultiplayer<CLASS_ID_GAMESPY_MULTIPLAYER>>(CLASS_ID_GAMESPY_MULTIPLAYER);
    }
};

// The game's classes, with the scripted managers in place of the real ones.
inline IObjectFactory* CommonFactoryWithScriptedManagers() {
    static CLockStepClasses classes;
    static const bool added =
        (CommonFactoryWithGameClasses(), GetKavioBinding().pSLS->AddFactory(&classes), true);
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

class CLockStepAILogic : public CRecordingAILogic {
public:
    bool bGameTimeStopped = false;

    bool IsGameTimeStopped() override { return bGameTimeStopped; }
    void OnStartPhase() override { vLog.push_back("OnStartPhase"); }
    void DropPlayer(int player) override { vLog.push_back(FormatString("DropPlayer %d", player)); }
};

// Records each command a replay keeps as "segment: what it does", and hands
// the commands given for a segment back when it is played.
class CHistoryDouble : public CRecordingHistory {
public:
    CCallLog vRecorded;
    std::map<int, std::vector<CRefPtr<IAILogicCommand>>> mToPlay;

    void AddCommand(int segment, IAILogicCommand* command) override {
        if (!command->IsRecorded())
            return;
        command->Execute(pDescriber);
        for (const std::string& line : pDescriber->vLog)
            vRecorded.push_back(FormatString("%d: %s", segment, line.c_str()));
        pDescriber->vLog.clear();
    }
    void PlaySegment(int segment, ITransceiver* transceiver) override {
        for (const CRefPtr<IAILogicCommand>& command : mToPlay[segment])
            transceiver->AddCommand(command);
    }

private:
    CRefPtr<CLockStepAILogic> pDescriber = new CLockStepAILogic;
};

// The players come from the test.
class CLockStepTransceiver : public CMultiPlayerTransceiver {
public:
    SPlayerSetup oSetup;

protected:
    SPlayerSetup SetUpMissionPlayers() override { return oSetup; }
};

// Players 0 to count - 1 in the map, all in the game, each with a record
// named "P<number>"; we are `ourPlayer`.
inline SPlayerSetup PlayersOf(int count, int ourPlayer) {
    SPlayerSetup setup;
    setup.ourPlayerID = ourPlayer;
    setup.playersInMap = count;
    setup.gamingPlayers = count;
    setup.playerMask = static_cast<uint16_t>((1u << count) - 1u);
    for (int player = 0; player < count; ++player) {
        SMultiplayerPlayerRecord record;
        record.name = L"P" + std::to_wstring(player);
        record.side = player % 2;
        record.logicID = player;
        setup.players.push_back(record);
    }
    return setup;
}

// A unit order of the player, which the recording AI logic logs as
// "UnitCommand <code> <group> player <player> fromAI 0".
inline IAILogicCommand* PlayerOrder(int player, int code) {
    SUnitOrder order;
    order.Command = code;
    order.FromAIFlag = false;
    return new CUnitCommand(order, 1, player);
}

// The AI logic's steps before the first time it logged `line`; -1 when it
// never did.
inline int StepsBefore(const CCallLog& log, const std::string& line) {
    const auto found = std::find(log.begin(), log.end(), line);
    return found == log.end() ? -1 : static_cast<int>(std::count(log.begin(), found, "Segment"));
}

// The game time advances only through Frame, by whole milliseconds.
class CLockStepGame {
public:
    // One segment of game time.
    static constexpr Milliseconds SEGMENT = 50;

    using CVariables = std::vector<std::pair<const char*, const char*>>;

    // `variables` are set before the transceiver's Init.
    explicit CLockStepGame(const SPlayerSetup& setup, int kind = 0, const CVariables& variables = {})
        : pLogic(new CLockStepAILogic),
          pHistory(new CHistoryDouble),
          pTimer((CommonFactoryWithScriptedManagers(), InitedGameTimer())),
          pInput(new CPostedInput),
          pMainLoop(new CRecordingMainLoop),
          pConsole(new CConsoleBuffer),
          pTransceiver(new CLockStepTransceiver),
          oLogicSlot(SINGLETON_AI_LOGIC, pLogic),
          oHistorySlot(SINGLETON_COMMANDS_HISTORY, pHistory),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer),
          oInputSlot(SINGLETON_INPUT, pInput),
          oMainLoopSlot(SINGLETON_MAIN_LOOP, pMainLoop),
          oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole),
          oTransceiverSlot(SINGLETON_TRANSCEIVER, pTransceiver) {
        for (const char* name : VARIABLES)
            RemoveVar(name);
        CallLog().clear();
        for (const auto& [name, value] : variables)
            SetVar(name, value);
        pTransceiver->oSetup = setup;
        pTransceiver->Init(GetKavioBinding().pSingleton, kind);
        pManager = CScriptedMultiplayer::Latest();
    }
    ~CLockStepGame() {
        pTransceiver->Done();
        // The checksum lists are the program's: none of this game's is left.
        GetCheckSumLists().Reset(0);
        for (const char* name : VARIABLES)
            RemoveVar(name);
        CallLog().clear();
    }
    CLockStepGame(const CLockStepGame&) = delete;
    CLockStepGame& operator=(const CLockStepGame&) = delete;

    // Every other player of the setup echoes our blocks.
    void EchoAllPeers() {
        const SPlayerSetup& setup = pTransceiver->oSetup;
        for (int player = 0; player < setup.playersInMap; ++player) {
            if (player != setup.ourPlayerID && (setup.playerMask & (1u << player)) != 0)
                pManager->vEchoing.push_back(player);
        }
    }

    // The host's start record arrives; the frame after it lays the segment
    // grid, so that each frame of SEGMENT runs one segment from then on.
    void Start() {
        pManager->Queue(CRecord::KIND_GAME_START, nullptr, -1, -1);
        Frame(0);
        Frame(0);
    }

    void Frame(Milliseconds milliseconds) {
        nClock += milliseconds;
        pTimer->Update(nClock);
        pTransceiver->Segment();
    }

    void RunSegments(int count) {
        for (int i = 0; i < count; ++i)
            Frame(SEGMENT);
    }

    int Segments() const { return pTransceiver->GetLockStep().segment; }

    CCallLog TakeLog() {
        CCallLog log;
        log.swap(pLogic->vLog);
        return log;
    }

    CRefPtr<CLockStepAILogic> pLogic;
    CRefPtr<CHistoryDouble> pHistory;
    CRefPtr<CGameTimer> pTimer;
    CRefPtr<CPostedInput> pInput;
    CRefPtr<CRecordingMainLoop> pMainLoop;
    CRefPtr<CConsoleBuffer> pConsole;
    CRefPtr<CLockStepTransceiver> pTransceiver;
    // Null when the kind makes no manager.
    CRefPtr<CScriptedMultiplayer> pManager;

    static constexpr const char* VARIABLES[] = {
        "History.Playing",       "MultiplayerGame",     "Multiplayer.InternetGame",
        "Multiplayer.GameSpeed", "Multiplayer.MapName",
    };

private:
    Milliseconds nClock = 1000;
    CRegistrySlot oLogicSlot;
    CRegistrySlot oHistorySlot;
    CRegistrySlot oTimerSlot;
    CRegistrySlot oInputSlot;
    CRegistrySlot oMainLoopSlot;
    CRegistrySlot oConsoleSlot;
    CRegistrySlot oTransceiverSlot;
};
