#pragma once
// The multiplayer manager's tests without a network: scripted stages (a
// servers list, a staging room, a running game, a chat) that write each
// action they are asked for to one log and hand out what the test scripted;
// a manager whose servers lists are scripted; and a fixture that puts the
// services the manager finds in the registry in place: the screens' stand-in
// queue, a user profile, global variables, a console buffer, the real game
// timer, and the debug output taken over.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/multiplayer/games/Multiplayer.h"
#include "game/multiplayer/messages/CommandRecords.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/GlobalVars.h"
#include "tests/game/multiplayer/chat/ChatTestSupport.h"
#include "tests/game/multiplayer/servers/ScriptedBrowsing.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/NullUserProfile.h"

using CCallLog = std::vector<std::string>;
// The log followed by more.
inline CCallLog Then(CCallLog log, const CCallLog& more) {
    log.insert(log.end(), more.begin(), more.end());
    return log;
}

using CMessageQueue = std::deque<CRefPtr<IMultiplayerMessage>>;

inline CRefPtr<IMultiplayerMessage> TakeFirst(CMessageQueue& queue) {
    if (queue.empty())
        return nullptr;
    CRefPtr<IMultiplayerMessage> first = std::move(queue.front());
    queue.pop_front();
    return first;
}

// A stage's message that only notes its delivery.
class CLoggedMessage : public CTRefCount<IMultiplayerMessage> {
public:
    CLoggedMessage(CCallLog* log, int id) : pLog(log), nId(id) {}
    int GetMessageID() override { return nId; }
    void Deliver() override { pLog->push_back(Text("deliver %d", nId)); }

private:
    CCallLog* pLog;
    int nId;
};

inline SMultiplayerPlayerInfo Player(const wchar_t* name, int logicID) {
    SMultiplayerPlayerInfo player;
    player.name = name;
    player.logicID = logicID;
    return player;
}

// The players a room or a game knows, for the chat's look-ups.
struct SScriptedPlayers {
    std::vector<SMultiplayerPlayerInfo> players;
    // Index into players of this machine's own; -1 for none.
    int own = -1;

    bool Find(const wchar_t* name, SMultiplayerPlayerInfo* out) const {
        for (const SMultiplayerPlayerInfo& player : players) {
            if (player.name == name) {
                *out = player;
                return true;
            }
        }
        return false;
    }
    bool Own(SMultiplayerPlayerInfo* out) const {
        if (own < 0)
            return false;
        *out = players[static_cast<size_t>(own)];
        return true;
    }
};

class CScriptedChat : public CTRefCount<IChat> {
public:
    explicit CScriptedChat(CCallLog* log) : pLog(log) {}

    void Connect(const std::wstring& nick) override { pLog->push_back("chat Connect " + Quoted(nick)); }
    void SetNetDriver(INetDriver* /*driver*/) override { pLog->push_back("chat SetNetDriver"); }
    void DropGameChat() override { pLog->push_back("chat DropGameChat"); }
    void SendLobbyMessage(const std::wstring& text, const std::wstring& target, bool isPrivate) override {
        pLog->push_back("chat lobby " + Quoted(text) + " to " + Quoted(target) +
                        Text(" private %d", isPrivate));
    }
    void SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) override {
        pLog->push_back("chat all " + Quoted(text) + " from " + Quoted(sender.name));
    }
    void SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                      const SMultiplayerPlayerInfo& sender) override {
        pLog->push_back("chat to " + Quoted(recipient.name) + " " + Quoted(text) + " from " +
                        Quoted(sender.name));
    }
    void Step() override { pLog->push_back("chat Step"); }
    CRefPtr<IMultiplayerMessage> GetNextMessage() override { return TakeFirst(vMessages); }
    void SetPresence(CHAT_PRESENCE presence) override { pLog->push_back(Text("chat presence %d", presence)); }

    CMessageQueue vMessages;

private:
    CCallLog* pLog;
};

class CScriptedGamePlaying : public CTRefCount<IGamePlaying> {
public:
    explicit CScriptedGamePlaying(CCallLog* log) : pLog(log) {}

    void Init(INetDriver*, INetDriver*, const std::vector<SMultiplayerPlayerInfo>&, bool, int,
              const std::vector<uint8_t>&) override {
        pLog->push_back("game Init");
    }
    IMultiplayer::CCommand* GetNextCommand() override {
        pLog->push_back("game GetNextCommand");
        return pCommand;
    }
    void Broadcast(IDataStream* /*stream*/) override { pLog->push_back("game Broadcast"); }
    void ReleaseNetDriver() override { pLog->push_back("game ReleaseNetDriver"); }
    void Segment() override { pLog->push_back("game Segment"); }
    bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) override {
        return oPlayers.Find(name, out);
    }
    bool GetOwnPlayer(SMultiplayerPlayerInfo* out) override { return oPlayers.Own(out); }
    int GetNumAllies() override { return static_cast<int>(vAllies.size()); }
    bool GetAlly(int n, SMultiplayerPlayerInfo* out) override {
        if (n < 0 || n >= GetNumAllies())
            return false;
        *out = oPlayers.players[vAllies[static_cast<size_t>(n)]];
        return true;
    }
    int GetNumPlayers() override { return static_cast<int>(oPlayers.players.size()); }
    void SendPause() override { pLog->push_back("game SendPause"); }
    void SendSpeed(int steps) override { pLog->push_back(Text("game SendSpeed %d", steps)); }
    void DropPlayer(int logicID) override { pLog->push_back(Text("game DropPlayer %d", logicID)); }
    void SendTimeOut(bool on) override { pLog->push_back(Text("game SendTimeOut %d", on)); }
    void SendAlive() override { pLog->push_back("game SendAlive"); }
    void SendLeave() override { pLog->push_back("game SendLeave"); }
    INetDriver* GetNetDriver() override { return pDriver; }

    SScriptedPlayers oPlayers;
    // Indices into the players, the own one among them.
    std::vector<size_t> vAllies;
    CRefPtr<IMultiplayer::CCommand> pCommand = new IMultiplayer::CCommand;
    CRefPtr<INetDriver> pDriver = new CInProcessNetDriver;

private:
    CCallLog* pLog;
};

class CScriptedGameCreation : public CTRefCount<IGameCreation> {
public:
    explicit CScriptedGameCreation(CCallLog* log) : pLog(log) {}

    void Close() override { pLog->push_back("room Close"); }
    void Kick(int slot) override { pLog->push_back(Text("room Kick %d", slot)); }
    // Only the ready field is read, and only for that kind of change.
    void SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) override {
        pLog->push_back(*what == OWN_INFO_READY ? Text("room SetOwnInfo 0 ready %d", info->ready)
                                                : Text("room SetOwnInfo %d", *what));
    }
    IMultiplayerMessage* GetNextMessage() override {
        pLastMessage = TakeFirst(vMessages);
        return pLastMessage;
    }
    void Segment() override { pLog->push_back("room Segment"); }
    bool CanStart() override { return bCanStart; }
    bool AllOnOneSide() override { return bAllOnOneSide; }
    // The scripted game goes to the caller: the room keeps no reference.
    IGamePlaying* StartGame() override {
        pLog->push_back("room StartGame");
        CRefPtr<IGamePlaying> game = std::move(pGame);
        return game.Get();
    }
    bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) override {
        return oPlayers.Find(name, out);
    }
    bool GetOwnPlayer(SMultiplayerPlayerInfo* out) override { return oPlayers.Own(out); }
    void SetSettings(const SGameSettings* settings) override {
        pLog->push_back("room SetSettings " + SettingsText(*settings));
    }
    void MapInfoLoaded() override { pLog->push_back("room MapInfoLoaded"); }
    INetDriver* GetNetDriver() override { return pDriver; }

    bool bCanStart = true;
    bool bAllOnOneSide = false;
    // Must be held elsewhere too: StartGame drops the room's reference.
    CRefPtr<IGamePlaying> pGame;
    SScriptedPlayers oPlayers;
    CMessageQueue vMessages;
    CRefPtr<INetDriver> pDriver = new CInProcessNetDriver;

private:
    CCallLog* pLog;
    CRefPtr<IMultiplayerMessage> pLastMessage;
};

class CScriptedServersList : public CTRefCount<IServersList> {
public:
    explicit CScriptedServersList(CCallLog* log) : pLog(log) {}

    CRefPtr<IGameCreation> CreateGame(const SMultiplayerGameInfo& game, const SQuickLoadMapInfo& map,
                                      CRefPtr<IChat>* chat) override {
        pLog->push_back("list CreateGame");
        oCreated = game;
        oCreatedMap = map;
        return HandOutRoom(chat);
    }
    bool CanJoin(uint16_t serverID) override { return mJoinable.count(serverID) != 0; }
    bool NeedsPassword(uint16_t serverID) override { return mWithPassword.count(serverID) != 0; }
    CRefPtr<IGameCreation> Join(uint16_t serverID, CRefPtr<IChat>* chat, bool hasPassword,
                                const std::string& password) override {
        pLog->push_back(Text("list Join %d %d ", serverID, hasPassword) + Quoted(password));
        return HandOutRoom(chat);
    }
    CRefPtr<IGameCreation> Connect(INetAddress* address, CRefPtr<IChat>* chat, int port, bool hasPassword,
                                   const std::string& password) override {
        pLog->push_back(std::string("list Connect ") + address->GetText() +
                        Text(" %d %d ", port, hasPassword) + Quoted(password));
        return HandOutRoom(chat);
    }
    CRefPtr<IMultiplayerMessage> GetNextMessage() override { return TakeFirst(vMessages); }
    void Step() override { pLog->push_back("list Step"); }
    void Refresh() override { pLog->push_back("list Refresh"); }
    INetDriver* GetNetDriver() override { return nullptr; }
    CRefPtr<INetDriver> GetOrCreateNetDriver(int /*port*/) override { return nullptr; }
    void CreateChat(CRefPtr<IChat>* /*chat*/, INetDriver* /*driver*/) override {}

    // What the next CreateGame, Join or Connect hands out, then forgets;
    // null for a stage that cannot be reached.
    CRefPtr<IGameCreation> pNextRoom;
    std::set<uint16_t> mJoinable;
    std::set<uint16_t> mWithPassword;
    CMessageQueue vMessages;
    // What the last CreateGame was given.
    SMultiplayerGameInfo oCreated;
    SQuickLoadMapInfo oCreatedMap;

private:
    // The chat slot keeps the manager's chat: these tests put it in.
    CRefPtr<IGameCreation> HandOutRoom(CRefPtr<IChat>* chat) {
        EXPECT_NE(chat, nullptr);
        return std::move(pNextRoom);
    }

    CCallLog* pLog;
};

// A manager of kind Base whose stage the test may lay and read.
template <class Base>
class CTStageAccess : public Base {
public:
    using Base::nLeaveDeadline;
    using Base::nState;
    using Base::pChat;
    using Base::pGameCreation;
    using Base::pGamePlaying;
    using Base::pServersList;
};

// Each servers list it makes is a new scripted one, which the test scripts
// through pList.
class CTestManager : public CTStageAccess<CMultiplayer> {
public:
    explicit CTestManager(CCallLog* log) : pLog(log) {}

    CRefPtr<IServersList> CreateServersList() override {
        ++nListsMade;
        pList = new CScriptedServersList(pLog);
        return pList.Get();
    }

    int nListsMade = 0;
    CRefPtr<CScriptedServersList> pList;

private:
    CCallLog* pLog;
};

// Keeps every chat relation it is given, unless told to ignore them.
class CRelationsProfile : public CNullUserProfile {
public:
    explicit CRelationsProfile(CCallLog* log) : pLog(log) {}

    void SetChatRelation(const wchar_t* name, int relation) override {
        pLog->push_back("profile SetChatRelation " + Quoted(std::wstring(name)) + Text(" %d", relation));
        if (bKeepsRelations)
            mRelations[name] = relation;
    }
    int GetChatRelation(const wchar_t* name) override {
        const auto found = mRelations.find(name);
        return found != mRelations.end() ? found->second : 0;
    }

    bool bKeepsRelations = true;
    std::map<std::wstring, int> mRelations;

private:
    CCallLog* pLog;
};

// Whether anything but the test's own reference holds the object.
template <class I>
bool HeldElsewhere(const CRefPtr<I>& object) {
    return (object->GetRefCountWord() & ~REF_INVALID_FLAG) > REF_ORDINARY;
}

// Makes the record of type R with the fields given.
template <class R, class F>
CRefPtr<IRefCount> Record(const F& fields) {
    CRefPtr<R> record = new R;
    static_cast<F&>(*record) = fields;
    return record.Get();
}

inline CRefPtr<IRefCount> Simple(int value) {
    return Record<SNotificationSimpleParam>(SNotificationSimpleFields{value});
}

inline CRefPtr<IRefCount> Join(uint16_t serverID) {
    return Record<SJoinServerParam>(SJoinServerFields{serverID});
}

constexpr uint16_t JOINABLE_SERVER = 1;
constexpr int CONSOLE_FEEDBACK = 2;
constexpr int CONSOLE_CHAT = 4;

class CManagerFixture : public ::testing::Test {
protected:
    CManagerFixture() {
        AddScriptedAddressClass();
        pTimer->Update(nClock);
    }
    ~CManagerFixture() override { CScriptedAddress::Vanished().clear(); }

    // At the servers list with the scripted chat, which the list keeps
    // handing on; the log and the screens emptied.
    void ToServersList() {
        pManager->ResetToServersList();
        pManager->pChat = pChat.Get();
        pManager->pList->mJoinable = {JOINABLE_SERVER};
        pManager->pList->pNextRoom = pRoom.Get();
        Forget();
    }
    // In the scripted room, joined from the list.
    void ToRoom() {
        ToServersList();
        Command(COMMAND_JOIN_SERVER, Join(JOINABLE_SERVER));
        pManager->Segment();
        ASSERT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_CREATION);
        Forget();
    }
    // In the scripted game, started by the room.
    void ToGame() {
        ToRoom();
        pRoom->pGame = pGame.Get();
        RoomMessage(MM_GAME_STARTED);
        pManager->Segment();
        ASSERT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_PLAYING);
        Forget();
    }

    // At the state, by the ways above; a new manager holding the scripted
    // chat for the state not started.
    void ToState(int state) {
        switch (state) {
            case MULTIPLAYER_STATE_SERVERS_LIST:
                return ToServersList();
            case MULTIPLAYER_STATE_GAME_CREATION:
                return ToRoom();
            case MULTIPLAYER_STATE_GAME_PLAYING:
                return ToGame();
            default:
                pManager = new CTestManager(&vLog);
                pManager->pChat = pChat.Get();
                return Forget();
        }
    }
    // What the stage of the state logs in a frame.
    static CCallLog StageStep(int state) {
        switch (state) {
            case MULTIPLAYER_STATE_SERVERS_LIST:
                return {"list Step"};
            case MULTIPLAYER_STATE_GAME_CREATION:
                return {"room Segment"};
            case MULTIPLAYER_STATE_GAME_PLAYING:
                return {"game Segment"};
            default:
                return {};
        }
    }

    void Command(int code, IRefCount* record = nullptr) { pScreens->AddCommand({code, record}); }
    void RoomMessage(int id) { pRoom->vMessages.emplace_back(new CLoggedMessage(&vLog, id)); }
    void TypedLine(bool privateFlag, const wchar_t* target, const wchar_t* text) {
        CRefPtr<SChatMessage> line = new SChatMessage;
        line->privateFlag = privateFlag;
        line->name = target;
        line->text = text;
        pScreens->AddTypedLine(line);
    }
    // One frame: its log, taken.
    CCallLog Frame() {
        pManager->Segment();
        return TakeLog();
    }
    CCallLog TakeLog() { return std::exchange(vLog, {}); }
    // The codes the screens were given, taken.
    std::vector<int> TakeCodes() {
        std::vector<int> codes;
        SInterfaceNotification posted;
        while (pScreens->TakeNotification(posted))
            codes.push_back(posted.code);
        return codes;
    }
    // Whether commands wait that the manager has not taken.
    bool CommandsWait() {
        SInterfaceNotification command;
        return pScreens->GetNextCommand(command);
    }
    // The lines of a console channel, taken, and their colours when asked.
    std::vector<std::string> TakeConsoleTexts(int channel, std::vector<uint32_t>* colours = nullptr) {
        std::vector<std::string> lines;
        uint32_t colour = 0;
        while (const char* line = pConsole->Read(channel, &colour)) {
            lines.emplace_back(line);
            if (colours != nullptr)
                colours->push_back(colour);
        }
        return lines;
    }
    size_t LoggedConsoleLines(int channel) const {
        const auto* lines = pConsole->GetLogLines(channel);
        return lines != nullptr ? lines->size() : 0;
    }
    void PassRealTime(uint32_t milliseconds) {
        nClock += milliseconds;
        pTimer->Update(nClock);
    }
    void Forget() {
        vLog.clear();
        TakeShown(pScreens);
        oDebug.Clear();
    }

    CCallLog vLog;
    CRefPtr<CInterfaceNotifications> pScreens = new CInterfaceNotifications;
    CRegistrySlot oScreensSlot{SINGLETON_INTERFACE_NOTIFICATIONS, pScreens.Get()};
    CRefPtr<CRelationsProfile> pProfile = new CRelationsProfile(&vLog);
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile.Get()};
    CRefPtr<CGlobalVars> pVars = new CGlobalVars;
    CRegistrySlot oVarsSlot{SINGLETON_GLOBAL_VARS, pVars.Get()};
    CRefPtr<CConsoleBuffer> pConsole = new CConsoleBuffer;
    CRegistrySlot oConsoleSlot{SINGLETON_CONSOLE_BUFFER, pConsole.Get()};
    // The timer counts from its first clock reading, which must not be 0.
    uint32_t nClock = 1000;
    CRefPtr<CGameTimer> pTimer = InitedGameTimer();
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    CDebugOutputCapture oDebug;

    CRefPtr<CScriptedChat> pChat = new CScriptedChat(&vLog);
    CRefPtr<CScriptedGameCreation> pRoom = new CScriptedGameCreation(&vLog);
    CRefPtr<CScriptedGamePlaying> pGame = new CScriptedGamePlaying(&vLog);
    CRefPtr<CTestManager> pManager = new CTestManager(&vLog);
};
