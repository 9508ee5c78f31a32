#pragma once
// The staging room's events on their way to the screens. A game creation
// queues them; each delivers itself as a notification code with its interface
// record (InterfaceRecords.h). A message whose last owning reference goes
// keeps its identifier and drops its payload.

#include <string>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayerMessage.h"
#include "game/multiplayer/messages/InterfaceRecords.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

// Posts the code with the record (or null) to the screens' queue; nothing
// when there are no screens.
void PostToScreens(int code, IRefCount* record);

template <int ID>
class CTMultiplayerMessage : public CTRefCount<IMultiplayerMessage> {
public:
    int GetMessageID() override { return ID; }
};

// A message without payload, delivered as a bare code.
template <int ID, int CODE>
class CTBareMessage : public CTMultiplayerMessage<ID> {
public:
    void Deliver() override { PostToScreens(CODE, nullptr); }
};

class CConnectionFailed : public CTMultiplayerMessage<MM_CONNECTION_FAILED> {
public:
    // Besides the transport's own error codes.
    static constexpr int REASON_BAD_START_DATA = 4;
    static constexpr int REASON_STARTED_WITHOUT_SLOT = 7;

    explicit CConnectionFailed(int reason = 0) : nReason(reason) {}
    void Deliver() override;
    int GetReason() const { return nReason; }

protected:
    void ClearContents() override { nReason = 0; }

private:
    int nReason;
};

class CPlayerInfoRefreshed : public CTMultiplayerMessage<MM_PLAYER_INFO_REFRESHED> {
public:
    CPlayerInfoRefreshed() = default;
    CPlayerInfoRefreshed(const SMultiplayerPlayerInfo& player, std::string sideName)
        : oPlayer(player), sSideName(std::move(sideName)) {}
    void Deliver() override;
    const SMultiplayerPlayerInfo& GetPlayer() const { return oPlayer; }
    const std::string& GetSideName() const { return sSideName; }

protected:
    void ClearContents() override;

private:
    SMultiplayerPlayerInfo oPlayer;
    std::string sSideName;
};

class CPlayerDeleted : public CTMultiplayerMessage<MM_PLAYER_DELETED> {
public:
    CPlayerDeleted() = default;
    CPlayerDeleted(bool kicked, int slot, std::wstring name)
        : bKicked(kicked), nSlot(slot), sName(std::move(name)) {}
    void Deliver() override;

protected:
    void ClearContents() override;

private:
    bool bKicked = false;
    int nSlot = 0;
    std::wstring sName;
};

class CGameInfoReceived : public CTMultiplayerMessage<MM_GAME_INFO_RECEIVED> {
public:
    CGameInfoReceived() = default;
    CGameInfoReceived(const SMultiplayerGameInfo& game, bool isHost, int ownSlot)
        : oGame(game), nIsHost(isHost ? 1 : 0), nOwnSlot(ownSlot) {}
    void Deliver() override;

protected:
    void ClearContents() override;

private:
    SMultiplayerGameInfo oGame;
    int nIsHost = 0;
    int nOwnSlot = 0;
};

class CGameStarted : public CTBareMessage<MM_GAME_STARTED, NOTIFY_GAME_STARTED> {};
class CWrongResources : public CTBareMessage<MM_WRONG_RESOURCES, NOTIFY_WRONG_RESOURCES> {};
class CWrongPassword : public CTBareMessage<MM_WRONG_PASSWORD, NOTIFY_WRONG_PASSWORD> {};
class CGameIsAlreadyStarted
    : public CTBareMessage<MM_GAME_IS_ALREADY_STARTED, NOTIFY_GAME_IS_ALREADY_STARTED> {};
class CAIMKicked : public CTBareMessage<MM_AIM_KICKED, NOTIFY_AIM_KICKED> {};

class CCanStartGameState : public CTMultiplayerMessage<MM_CAN_START_GAME_STATE> {
public:
    explicit CCanStartGameState(bool canStart = false) : bCanStart(canStart) {}
    void Deliver() override;

protected:
    void ClearContents() override { bCanStart = false; }

private:
    bool bCanStart;
};

class CGameSettingsChanged : public CTMultiplayerMessage<MM_GAME_SETTINGS_CHANGED> {
public:
    CGameSettingsChanged() = default;
    explicit CGameSettingsChanged(const SGameSettings& settings) : oSettings(settings) {}
    void Deliver() override;

protected:
    void ClearContents() override { oSettings = {}; }

private:
    SGameSettings oSettings;
};
