#pragma once
// A servers list's messages as short texts: "+id name" for a refreshed
// server, "-id" for a removed one, "?" for anything else.

#include <string>
#include <vector>

#include "game/multiplayer/servers/ServersListMessages.h"

inline std::string ListMessageText(IMultiplayerMessage* message) {
    if (auto* refreshed = dynamic_cast<CServerInfoRefreshed*>(message)) {
        const SUIServerInfoFields& info = refreshed->GetInfo();
        return "+" + std::to_string(info.serverID) + " " +
               std::string(info.gameName.begin(), info.gameName.end());
    }
    if (auto* removed = dynamic_cast<CServerRemoved*>(message))
        return "-" + std::to_string(removed->GetServerID());
    return "?";
}

// Every queued message of the list, taken out.
inline std::vector<std::string> TakeListTexts(IServersList* list) {
    std::vector<std::string> texts;
    while (CRefPtr<IMultiplayerMessage> message = list->GetNextMessage())
        texts.push_back(ListMessageText(message));
    return texts;
}
