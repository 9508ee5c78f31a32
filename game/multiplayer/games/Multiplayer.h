#pragma once
// What the three multiplayer managers share: the state machine from the
// servers list to the staging room, into the game and back, the screens'
// commands of each state, and the chat between the chat object, the screens
// and the game console. The kinds differ in their servers list, in how the
// manager starts and, for the online service, in keeping its lobby chat
// across the stages.

#include <cstdint>
#include <optional>
#include <string>

#include "game/multiplayer/IChat.h"
#include "game/multiplayer/IGameCreation.h"
#include "game/multiplayer/IGamePlaying.h"
#include "game/multiplayer/IMultiplayer.h"
#include "game/multiplayer/IServersList.h"
#include "game/multiplayer/messages/CommandRecords.h"

struct SInterfaceNotification;
struct SChatMessage;

class CMultiplayer : public CTRefCount<IMultiplayer> {
public:
    ~CMultiplayer() override;

    void Init() override {}
    void Segment() override;
    void ResetToServersList() override;
    bool JoinGame(const char* /*address*/, int /*port*/, bool /*hasPassword*/,
                  const char* /*password*/) override {
        return true;
    }
    int GetState() override { return nState; }
    CCommand* ReceiveGamePacket() override;
    void BroadcastGamePacket(IDataStream* stream) override;
    void SendChat(const std::wstring& target, const std::wstring& text) override;
    int GetNumPlayers() override;
    void SendPause() override;
    void SendSpeed(int steps) override;
    void DropPlayer(int logicID) override;
    void SendTimeOut(bool on) override;
    void SendAlive() override;
    void LeaveGame() override;
    INetDriver* GetNetDriver() override;

protected:
    void ClearContents() override;

    void SetPresence(CHAT_PRESENCE presence);
    // The chat names a line's sender through the current stage's players.
    void BindChatSenders();
    void UnbindChatSenders();
    // The room, the game, the chat and the list.
    void ReleaseStages();

    int nState = MULTIPLAYER_STATE_NOT_STARTED;
    uint16_t nSavedServerID = 0;
    CRefPtr<IServersList> pServersList;
    CRefPtr<IGameCreation> pGameCreation;
    CRefPtr<IChat> pChat;
    CRefPtr<IGamePlaying> pGamePlaying;
    bool bInLobbyChat = false;
    // Real time of the game timer at which a left game is dropped; 0 for none.
    uint32_t nLeaveDeadline = 0;

private:
    // False, with notification 10, when no staging room results; the list
    // and state 0 stay.
    bool CreateGame(const SMultiplayerGameInfo& game, const SQuickLoadMapInfo& map);
    bool JoinServer(uint16_t serverID, bool hasPassword, const std::string& password);
    // The staging room of a created, joined or connected game.
    bool EnterGameCreation(const CRefPtr<IGameCreation>& gameCreation);
    void StartPlaying();
    std::optional<SMultiplayerPlayerInfo> FindPlayerOfPeer(int peer) const;

    // Each step's commands; false once a command has given up the stage, so
    // that the rest of the drain is ignored.
    bool ExecuteServersListCommand(const SInterfaceNotification& command);
    bool ExecuteGameCreationCommand(const SInterfaceNotification& command);
    bool ExecuteGamePlayingCommand(const SInterfaceNotification& command);
    void ServersListStep();
    void GameCreationStep();
    void GamePlayingStep();
    // False when a message ended the staging room.
    bool HandleGameCreationMessage(int messageID);
    // False when the address does not resolve (notification 2) or nothing
    // answers there (notification 10).
    bool ConnectToAddress(const SConnectAddressFields& target);

    void ChatStep();
    void SendTypedLine(const SChatMessage& line);
    bool FindOwnPlayer(SMultiplayerPlayerInfo* own);
    bool FindStagePlayer(const std::wstring& name, SMultiplayerPlayerInfo* out);

    // Connection failures of the staging room so far, for the debug trace.
    int nConnectionFailures = 0;
};
