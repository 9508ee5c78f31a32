/*
 * Delivers a chat's queued events to the interface screens: a line goes straight to the chat
 * through AddChatMessage, while lobby failures, player changes and renamings are posted as
 * notifications with a record. Narrow texts are widened in the delegating constructors, so Deliver
 * works on wide strings only.
 */
#include "game/multiplayer/chat/ChatMessages.h"

#include "base/AnsiText.h"
#include "base/KavioBinding.h"
#include "game/scenario/IUserProfile.h"
#include "outside/screens/IInterfaceNotifications.h"

namespace {

// The relation is 0 when no user profile is registered.
int ChatRelationOf(const std::wstring& nick) {
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    return profile != nullptr ? profile->GetChatRelation(nick.c_str()) : 0;
}

}  // namespace

// The statuses do not follow the order of the presences: the staging room gives 4 but a running
// game 3. CHAT_PRESENCE_NONE and unknown values fall to 6.
int ChatStatusOf(int presence) {
    switch (presence) {
        case CHAT_PRESENCE_AWAY:
            return 1;
        case CHAT_PRESENCE_NOT_AWAY:
        case CHAT_PRESENCE_IN_GS_CHAT:
            return 0;
        case CHAT_PRESENCE_IN_SERVERS_LIST:
            return 2;
        case CHAT_PRESENCE_IN_STAGING_ROOM:
            return 4;
        case CHAT_PRESENCE_IN_GAME:
            return 3;
        default:
            return 6;
    }
}

CChatMessage::CChatMessage(const std::string& sender, const std::string& text, bool isPrivate)
    : CChatMessage(FromAnsiText(sender), FromAnsiText(text), isPrivate) {}

// Without the screens the line is dropped, not kept for later.
void CChatMessage::Deliver() {
    auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS);
    if (screens == nullptr)
        return;
    CRefPtr<SChatMessage> line = new SChatMessage;
    line->privateFlag = bPrivate;
    line->name = sSender;
    line->text = sText;
    screens->AddChatMessage(line);
}

void CChatMessage::ClearContents() {
    sSender.clear();
    sText.clear();
    bPrivate = false;
}

// A message whose contents were cleared has kind 0 and so posts nothing.
void CSimpleChatMessage::Deliver() {
    if (nKind != CHAT_LOBBY_CONNECT_FAILED && nKind != CHAT_LOBBY_CONNECTION_LOST &&
        nKind != CHAT_LOBBY_KICKED)
        return;
    // The screens tell the player the lobby is gone the same way for all three.
    CRefPtr<SNotificationSimpleParam> param = new SNotificationSimpleParam;
    param->value = -1;
    PostToScreens(NOTIFY_CONNECTION_FAILED, param);
}

CChatUserChanged::CChatUserChanged(int kind, const std::string& nick, int presence)
    : CChatUserChanged(kind, FromAnsiText(nick), presence) {}

void CChatUserChanged::Deliver() {
    if (nKind != CHAT_USER_JOINED && nKind != CHAT_USER_LEFT && nKind != CHAT_USER_PRESENCE_CHANGED)
        return;
    CRefPtr<SUIChatPlayerInfo> info = new SUIChatPlayerInfo;
    // Looked up at delivery, so the relation is the profile's present one and not that of the
    // moment the event was queued.
    info->relation = ChatRelationOf(sNick);
    info->status = ChatStatusOf(nPresence);
    info->nick = sNick;
    // A joining and a change of presence share one notification; only a leaving has its own, with
    // the same record filled in.
    PostToScreens(nKind == CHAT_USER_LEFT ? NOTIFY_CHAT_PLAYER_LEFT : NOTIFY_CHAT_PLAYER_INFO, info);
}

void CChatUserChanged::ClearContents() {
    nKind = 0;
    sNick.clear();
    nPresence = CHAT_PRESENCE_NONE;
}

CChatUserChangedNick::CChatUserChangedNick(const std::string& oldNick, const std::string& newNick)
    : CChatUserChangedNick(FromAnsiText(oldNick), FromAnsiText(newNick)) {}

void CChatUserChangedNick::Deliver() {
    CRefPtr<SUIChatPlayerChangedNick> nicks = new SUIChatPlayerChangedNick;
    nicks->oldNick = sOldNick;
    nicks->newNick = sNewNick;
    PostToScreens(NOTIFY_CHAT_PLAYER_CHANGED_NICK, nicks);
}

void CChatUserChangedNick::ClearContents() {
    sOldNick.clear();
    sNewNick.clear();
}
