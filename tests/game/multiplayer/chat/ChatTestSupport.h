#pragma once
// What chat messages gave the screens' stand-in queue, as text, so that
// tables of cases compare it whole.

#include <string>

#include "game/multiplayer/chat/ChatMessages.h"
#include "outside/screens/InterfaceNotifications.h"
#include "tests/game/multiplayer/messages/MessagesTestSupport.h"

inline std::string ChatRecordText(IRefCount* record) {
    if (auto* player = dynamic_cast<SUIChatPlayerInfo*>(record))
        return Text("chat player %d,%d,", player->relation, player->status) + Quoted(player->nick) + "," +
               Quoted(player->text);
    if (auto* nicks = dynamic_cast<SUIChatPlayerChangedNick*>(record))
        return "nick " + Quoted(nicks->oldNick) + "," + Quoted(nicks->newNick);
    return RecordText(record);
}

// Every chat line the screens got so far as "line flag,'name','text'", then
// every notification as "code: record", separated by " | ".
inline std::string TakeShown(CInterfaceNotifications* screens) {
    std::string text;
    const auto add = [&](const std::string& item) { text += (text.empty() ? "" : " | ") + item; };
    CRefPtr<SChatMessage> line;
    while (screens->TakeChatMessage(line))
        add(Text("line %d,", line->privateFlag ? 1 : 0) + Quoted(line->name) + "," + Quoted(line->text));
    SInterfaceNotification posted;
    while (screens->TakeNotification(posted))
        add(std::to_string(posted.code) + ": " + ChatRecordText(posted.record));
    return text;
}
