/*
 * Copies a list entry into the message at construction, so later changes of the entry do not reach
 * a queued message. Delivery posts a fresh record.
 */
#include "game/multiplayer/servers/ServersListMessages.h"

CServerInfoRefreshed::CServerInfoRefreshed(const SServerEntry& entry, int flag) {
    oInfo.serverID = static_cast<int16_t>(entry.serverID);
    oInfo.gameName = entry.gameName;
    oInfo.mapName = entry.mapName;
    oInfo.ping = entry.ping;
    oInfo.open = entry.started == 0;
    oInfo.maxPlayers = entry.maxPlayers;
    oInfo.currentPlayers = entry.currentPlayers;
    oInfo.passwordRequired = entry.passwordRequired;
    // Only a driver flag of 0 gives true.
    oInfo.flag = flag == 0;
    oInfo.modName = entry.modName;
    oInfo.modVersion = entry.modVersion;
    oInfo.gameType = entry.gameType;
    oInfo.settings = entry.settings;
}

void CServerInfoRefreshed::Deliver() {
    CRefPtr<SUIServerInfo> info = new SUIServerInfo;
    static_cast<SUIServerInfoFields&>(*info) = oInfo;
    PostToScreens(NOTIFY_SERVER_INFO_REFRESHED, info);
}

void CServerRemoved::Deliver() {
    // The same narrowing as in the refreshed record, so both name a server alike: id 65535 becomes
    // -1.
    PostToScreens(NOTIFY_SERVER_REMOVED, MakeRemovedServerInfo(static_cast<int16_t>(nServerID)));
}
