/*
 * Turns staging-room events into notifications for the interface. Each Deliver copies its
 * message's fields into a fresh interface record and hands that record with a notification code to
 * PostToScreens, the one place here that looks up the screens. The ClearContents methods set the
 * payload back to its defaults, so a cleared message carries nothing over from its earlier use.
 */
#include "game/multiplayer/messages/StagingMessages.h"

#include "base/KavioBinding.h"
#include "outside/screens/IInterfaceNotifications.h"

void PostToScreens(int code, IRefCount* record) {
    auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS);
    if (screens == nullptr)
        return;
    SInterfaceNotification notification;
    notification.code = code;
    notification.record = record;
    screens->PostNotification(notification);
}

void CConnectionFailed::Deliver() {
    // The local reference owns the new record, so it is still alive while PostToScreens works with
    // it.
    CRefPtr<SNotificationSimpleParam> param = new SNotificationSimpleParam;
    param->value = nReason;
    PostToScreens(NOTIFY_CONNECTION_FAILED, param);
}

void CPlayerInfoRefreshed::Deliver() {
    CRefPtr<SUIPlayerInfo> info = new SUIPlayerInfo;
    info->player = oPlayer.logicID;
    info->sideName = sSideName;
    info->ready = oPlayer.ready;
    info->ping = oPlayer.ping;
    info->progress = oPlayer.progress;
    info->name = oPlayer.name;
    PostToScreens(NOTIFY_PLAYER_INFO_REFRESHED, info);
}

void CPlayerInfoRefreshed::ClearContents() {
    // Assigning a default record also resets fields that Deliver does not read.
    oPlayer = {};
    sSideName.clear();
}

void CPlayerDeleted::Deliver() {
    // A player who is gone has no side, ping or transfer left to show.
    CRefPtr<SUIPlayerInfo> info = new SUIPlayerInfo;
    info->player = nSlot;
    info->ready = false;
    info->ping = -1.0f;
    info->progress = 100;
    info->name = sName;
    PostToScreens(bKicked ? NOTIFY_PLAYER_KICKED : NOTIFY_PLAYER_LEFT, info);
}

void CPlayerDeleted::ClearContents() {
    bKicked = false;
    nSlot = 0;
    sName.clear();
}

void CGameInfoReceived::Deliver() {
    CRefPtr<SUIStagingRoomConfigure> configure = new SUIStagingRoomConfigure;
    // The record is filled even when the map name is held back: without mapLoaded, mapName keeps
    // the new record's default while the game name, slot and settings still reach the screens.
    configure->isHost = nIsHost;
    // A client still receiving the map files cannot show the map yet.
    if (oGame.mapLoaded)
        configure->mapName = oGame.mapName;
    configure->gameName = oGame.gameName;
    configure->maxPlayers = oGame.maxPlayers;
    configure->ownSlot = nOwnSlot;
    configure->settings = oGame.settings;
    PostToScreens(NOTIFY_STAGING_ROOM_CONFIGURE, configure);
}

void CGameInfoReceived::ClearContents() {
    oGame = {};
    nIsHost = 0;
    nOwnSlot = 0;
}

void CCanStartGameState::Deliver() {
    CRefPtr<SNotificationSimpleParam> param = new SNotificationSimpleParam;
    // The parameter record carries a number, so the flag travels as 1 or 0.
    param->value = bCanStart ? 1 : 0;
    PostToScreens(NOTIFY_CAN_START_GAME_STATE, param);
}

void CGameSettingsChanged::Deliver() {
    CRefPtr<SServerNewSettings> settings = new SServerNewSettings;
    settings->settings = oSettings;
    PostToScreens(NOTIFY_GAME_SETTINGS_CHANGED, settings);
}
