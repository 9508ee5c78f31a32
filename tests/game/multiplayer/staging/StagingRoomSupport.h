#pragma once
// Whole staging rooms inside one process: a host and its clients, each over
// an in-process transport that keeps every packet it carries, each with a
// data folder of its own made the main storage, and the wanted name put in
// the options, while its Segment runs. The real game timer stands still, so
// that pings and keep-alives do not add messages between two looks. The
// host's transport announces the game itself, as on a LAN.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/ClientGameCreation.h"
#include "game/multiplayer/staging/ServerGameCreation.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "kavio/IGlobalVars.h"
#include "outside/network/NetAddress.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/game/shell/timers/TimerTestSupport.h"

constexpr int ROOM_NET_VERSION = 3;
constexpr int ROOM_PORT = 8891;
constexpr const char* ROOM_MAP = "Alpha";
constexpr const char* OPTIONS_NAME_VARIABLE = "Options.Multiplayer.GameSpyPlayerName";
constexpr int ROOM_ROUNDS = 6;

// The in-process double that keeps the bytes of every packet it sends.
class CRecordingNetDriver : public CInProcessNetDriver {
public:
    bool Send(int peer, IDataStream* stream) override {
        vCarried.push_back(StreamBytes(stream));
        return CInProcessNetDriver::Send(peer, stream);
    }
    void Broadcast(IDataStream* stream) override {
        vCarried.push_back(StreamBytes(stream));
        CInProcessNetDriver::Broadcast(stream);
    }
    // The codes of the packets received so far in the main queue, taken.
    std::vector<int> TakeCodes() {
        std::vector<int> codes;
        CRefPtr<IDataStream> stream = new CMemFileStream;
        int kind = 0;
        int peer = 0;
        char address[NET_ADDRESS_TEXT_SIZE];
        while (ReceiveMain(&kind, &peer, address, stream)) {
            const Bytes packet = StreamBytes(stream);
            if (!packet.empty())
                codes.push_back(packet[0]);
        }
        return codes;
    }

    std::vector<Bytes> vCarried;
};

class CHostRoom : public CServerGameCreation {
public:
    using CServerGameCreation::GetRandomSide;
    using CServerGameCreation::oGameInfo;
    using CServerGameCreation::vPlayers;
};

class CClientRoom : public CClientGameCreation {
public:
    using CClientGameCreation::oGameInfo;
    using CClientGameCreation::vPlayers;
};

// The queued messages, taken out, each as a short text: the identifier's
// name, with the reason of a failure and the slot, name and state of a
// refreshed player.
inline std::vector<std::string> TakeMessageTexts(IGameCreation* room) {
    static const std::map<int, std::string> NAMES{
        {MM_PLAYER_DELETED, "Deleted"},
        {MM_GAME_INFO_RECEIVED, "GameInfo"},
        {MM_GAME_STARTED, "Started"},
        {MM_WRONG_RESOURCES, "WrongResources"},
        {MM_WRONG_PASSWORD, "WrongPassword"},
        {MM_GAME_IS_ALREADY_STARTED, "AlreadyStarted"},
        {MM_CAN_START_GAME_STATE, "CanStart"},
        {MM_GAME_SETTINGS_CHANGED, "Settings"},
        {MM_AIM_KICKED, "Kicked"},
    };
    std::vector<std::string> texts;
    while (IMultiplayerMessage* message = room->GetNextMessage()) {
        const int id = message->GetMessageID();
        if (id == MM_CONNECTION_FAILED) {
            texts.push_back("Failed " +
                            std::to_string(static_cast<CConnectionFailed*>(message)->GetReason()));
        } else if (id == MM_PLAYER_INFO_REFRESHED) {
            const SMultiplayerPlayerInfo& player = static_cast<CPlayerInfoRefreshed*>(message)->GetPlayer();
            texts.push_back("Player " + std::to_string(player.logicID) + " " +
                            std::string(player.name.begin(), player.name.end()) + " " +
                            std::to_string(player.state));
        } else {
            const auto name = NAMES.find(id);
            texts.push_back(name != NAMES.end() ? name->second : std::to_string(id));
        }
    }
    return texts;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The data folder with the sample map and, when given, a consts.xml of that
// AI row; written while the folder is the main storage.
inline std::unique_ptr<CDataFolder> MapFolder(CMainStorageSlot& main, const std::string& aiRow = {},
                                              bool withMap = true) {
    auto folder = std::make_unique<CDataFolder>();
    main.Use(*folder);
    if (withMap && !WriteTestMap(*folder, ROOM_MAP, {}))
        return nullptr;
    if (!aiRow.empty())
        folder->Write("consts.xml", "<?xml version=\"1.0\"?><base><AI " + aiRow + "/></base>");
    return folder;
}

class CStagingRoomHarness {
public:
    struct SClient {
        CRefPtr<CRecordingNetDriver> driver;
        CRefPtr<CClientRoom> room;
        std::wstring name;
        const CDataFolder* folder;
    };

    CStagingRoomHarness()
        : pTimer(InitedGameTimer()),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer),
          oMainLoopSlot(SINGLETON_MAIN_LOOP, pMainLoop) {
        AddPacketStreamClass();
        pTimer->Update(1000);
        pHostFolder = MapFolder(oMain, "Speed=\"2\"");
        CallLog().clear();
    }
    ~CStagingRoomHarness() {
        pHostRoom->Close();
        for (SClient& client : vClients)
            client.driver->Shutdown();
        Vars()->RemoveWVar(OPTIONS_NAME_VARIABLE);
        Vars()->RemoveVarsByPrefix("Multiplayer.");
    }

    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

    // The game as a host announces it: the sample map, its checksums taken
    // by the host's Init.
    static SMultiplayerGameInfo Game() {
        SMultiplayerGameInfo game;
        game.gameName = L"Room";
        game.mapName = ROOM_MAP;
        game.maxPlayers = MAX_PLAYER_SLOTS;
        game.gameType = 1;
        return game;
    }

    // The host named "Host" serving on its folder's map.
    bool Host(const SMultiplayerGameInfo& game = Game()) {
        if (!pHostFolder)
            return false;
        oMain.Use(*pHostFolder);
        SMultiplayerGameInfo loaded = game;
        SQuickLoadMapInfo quick;
        SMapTransferData transfer;
        if (!LoadGameMapInfo(&loaded, &quick, &transfer, false, nullptr))
            return false;
        Vars()->SetWVar(OPTIONS_NAME_VARIABLE, L"Host");
        if (!pHostDriver->Init(ROOM_NET_VERSION, ROOM_PORT, false))
            return false;
        return pHostRoom->Init(pHostDriver, pHostDriver, game, quick) && pHostDriver->IsActive();
    }

    // A transport of the host's game, connected.
    CRefPtr<CRecordingNetDriver> ConnectDriver() {
        CRefPtr<CRecordingNetDriver> driver = new CRecordingNetDriver;
        CRefPtr<CNetAddress> address = new CNetAddress;
        address->Resolve("127.0.0.1", ROOM_PORT);
        driver->Init(ROOM_NET_VERSION, 0, true);
        driver->Connect(address, nullptr);
        return driver;
    }

    // A client room that wants the name, connected to the host; its folder
    // is the shared one with the sample map unless one is given.
    SClient& AddClient(const std::wstring& name, bool passwordRequired = false,
                       const std::string& password = {}, const CDataFolder* folder = nullptr) {
        if (folder == nullptr) {
            if (!pClientFolder)
                pClientFolder = MapFolder(oMain, "Speed=\"2\"");
            folder = pClientFolder.get();
        }
        SClient client{ConnectDriver(), new CClientRoom, name, folder};
        client.room->Init(client.driver, passwordRequired, password);
        vClients.push_back(client);
        return vClients.back();
    }

    void SegmentHost() {
        oMain.Use(*pHostFolder);
        pHostRoom->Segment();
    }
    void SegmentClient(const SClient& client) {
        oMain.Use(*client.folder);
        Vars()->SetWVar(OPTIONS_NAME_VARIABLE, client.name.c_str());
        client.room->Segment();
    }

    // Every room's Segment, the host's first while it segments, so many
    // rounds.
    void Pump(int rounds = ROOM_ROUNDS) {
        for (int round = 0; round < rounds; ++round) {
            if (bHostSegments)
                SegmentHost();
            for (const SClient& client : vClients)
                SegmentClient(client);
        }
    }
    // Pumps until `done` holds, at most `rounds` rounds; whether it held.
    bool PumpUntil(const std::function<bool()>& done, int rounds = 100) {
        for (int round = 0; round < rounds && !done(); ++round)
            Pump(1);
        return done();
    }

    // Pumps until the room queues the message; every message taken on the
    // way, joined by commas.
    std::string PumpUntilMessage(IGameCreation* room, const std::string& text) {
        std::vector<std::string> seen;
        PumpUntil([&] {
            const std::vector<std::string> taken = TakeMessageTexts(room);
            seen.insert(seen.end(), taken.begin(), taken.end());
            return Contains(seen, text);
        });
        std::string joined;
        for (const std::string& message : seen)
            joined += message + ",";
        return joined;
    }

    // Every client still connected has joined, on its side and the host's.
    bool AllJoined() const {
        for (const SClient& client : vClients) {
            if (!client.driver->IsActive())
                continue;
            const SMultiplayerPlayerInfo own = OwnPlayer(client);
            if (own.state != PLAYER_SLOT_JOINED || own.logicID <= 0 ||
                pHostRoom->vPlayers[static_cast<size_t>(own.logicID)].state != PLAYER_SLOT_JOINED)
                return false;
        }
        return true;
    }
    // Pumps until all have joined, then on while the answers of those who
    // joined earlier travel; whether they did.
    bool JoinAll() {
        if (!PumpUntil([&] { return AllJoined(); }))
            return false;
        Pump();
        return true;
    }

    // The slot as its own client sees it; a free record before it has one.
    static SMultiplayerPlayerInfo OwnPlayer(const SClient& client) {
        SMultiplayerPlayerInfo own;
        client.room->GetOwnPlayer(&own);
        return own;
    }

    // Every packet each transport of the room has sent.
    std::vector<Bytes> Carried() const {
        std::vector<Bytes> carried = pHostDriver->vCarried;
        for (const SClient& client : vClients)
            carried.insert(carried.end(), client.driver->vCarried.begin(), client.driver->vCarried.end());
        return carried;
    }

    CMainStorageSlot oMain;
    CRefPtr<CGameTimer> pTimer;
    CRegistrySlot oTimerSlot;
    CRefPtr<CRecordingMainLoop> pMainLoop = new CRecordingMainLoop;
    CRegistrySlot oMainLoopSlot;
    std::unique_ptr<CDataFolder> pHostFolder;
    std::unique_ptr<CDataFolder> pClientFolder;
    CRefPtr<CRecordingNetDriver> pHostDriver = new CRecordingNetDriver;
    CRefPtr<CHostRoom> pHostRoom = new CHostRoom;
    // Off once the host has started: its room then stays as it was.
    bool bHostSegments = true;
    // A deque, so that a client once added stays where it is.
    std::deque<SClient> vClients;
};
