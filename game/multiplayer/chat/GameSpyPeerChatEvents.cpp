/*
 * Translates what the lobby reports into a new connection state and messages on the chat's queue.
 * No handler here joins a room, retries a nick or shuts the kit down: a failed login, nick or join
 * only leaves state 5 or 6 behind, for the chat's own steps to act on. Room lines, comings and
 * goings are queued only while InChatRoom holds, whereas private lines and presence changes are
 * queued regardless. The handlers must not take oLock: their caller holds it, and a std::mutex
 * cannot be locked twice by one thread.
 */
#include "game/multiplayer/chat/GameSpyPeerChatEvents.h"

#include "base/StringFormat.h"
#include "game/multiplayer/chat/ChatMessages.h"

namespace {

// The void pointer must have been made from a CGameSpyPeerChat*, as Table and its `chat` parameter
// ensure. The class has several bases, so a pointer to one of them passed as the parameter could
// come back as a wrong address.
CGameSpyPeerChat& ChatOf(void* param) { return *static_cast<CGameSpyPeerChat*>(param); }

}  // namespace

void SPeerChatEvents::Connected(PEER /*peer*/, PEERBool success, void* param) {
    CGameSpyPeerChat& chat = ChatOf(param);
    // Success counts only in state 1, so a late one cannot revive an attempt that has already
    // failed; a failure leads to state 6 from any state.
    if (success == PEERTrue && chat.nConnection == CHAT_CONNECTING) {
        chat.nConnection = CHAT_CONNECTED;
    } else if (success == PEERFalse) {
        if (chat.InChatRoom())
            chat.Queue(new CSimpleChatMessage(CHAT_LOBBY_CONNECT_FAILED));
        chat.nConnection = CHAT_FAILED;
    }
}

void SPeerChatEvents::NickError(PEER /*peer*/, int type, const char* /*nick*/, void* param) {
    CGameSpyPeerChat& chat = ChatOf(param);
    if (type != PEER_IN_USE) {
        if (chat.InChatRoom())
            chat.Queue(new CSimpleChatMessage(CHAT_LOBBY_CONNECT_FAILED));
        chat.nConnection = CHAT_FAILED;
        return;
    }
    // The count starts at -1, meaning no suffix yet. For "Bob" the first clash gives "Bob{0}"; the
    // next one cuts "{0}" off, raises the count to 1 and gives "Bob{1}", so the suffixes do not
    // pile up.
    if (chat.nNickRetries < 0) {
        chat.nNickRetries = 0;
    } else {
        // Built from the count before it is raised, since that is the suffix the nick carries now.
        // A nick that does not end with it is left uncut.
        const std::string earlier = FormatString("{%d}", chat.nNickRetries);
        if (chat.sOwnNick.ends_with(earlier))
            chat.sOwnNick.resize(chat.sOwnNick.size() - earlier.size());
        ++chat.nNickRetries;
    }
    chat.sOwnNick += FormatString("{%d}", chat.nNickRetries);
    // State 5 also shields the retry: the disconnected handler ignores a loss of connection in
    // this state instead of turning it into a failure.
    chat.nConnection = CHAT_NICK_RETRY_DUE;
}

void SPeerChatEvents::RoomJoined(PEER /*peer*/, PEERBool success, PEERJoinResult result,
                                 RoomType /*roomType*/, void* param) {
    CGameSpyPeerChat& chat = ChatOf(param);
    if (success != PEERTrue || result != PEERJoinSuccess) {
        if (chat.InChatRoom())
            chat.Queue(new CSimpleChatMessage(CHAT_LOBBY_CONNECT_FAILED));
        chat.nConnection = CHAT_FAILED;
        return;
    }
    // A join that succeeds after the state has moved on, for example to 6 through a disconnection,
    // must not put the chat back in the room.
    if (chat.nConnection != CHAT_JOINING_ROOM)
        return;
    chat.nConnection = CHAT_IN_ROOM;
    // A presence chosen before the join was only stored, so it is handed in again now that the
    // state is 4.
    chat.SetPresenceLocked(chat.nPresence);
    if (chat.InChatRoom()) {
        chat.EnumeratePlayers();
        chat.RequestPresenceKeys();
    }
}

void SPeerChatEvents::PlayerEnumerated(PEER /*peer*/, PEERBool success, RoomType /*roomType*/, int index,
                                       const char* nick, int flags, void* param) {
    CGameSpyPeerChat& chat = ChatOf(param);
    if (!chat.InChatRoom() || success != PEERTrue || index < 0 || nick == nullptr)
        return;
    const int presence = CGameSpyPeerChat::PresenceFromFlags(flags);
    // An enumerated player whose flags give no presence is reported as CHAT_PRESENCE_IN_GS_CHAT,
    // unlike in the playerJoined handler, which passes CHAT_PRESENCE_NONE on.
    chat.Queue(new CChatUserChanged(CHAT_USER_JOINED, std::string(nick),
                                    presence != CHAT_PRESENCE_NONE ? presence : CHAT_PRESENCE_IN_GS_CHAT));
}

void SPeerChatEvents::KeysReceived(PEER /*peer*/, PEERBool success, RoomType /*roomType*/, const char* nick,
                                   int num, const char** keys, const char** values, void* param) {
    CGameSpyPeerChat& chat = ChatOf(param);
    if (success != PEERTrue || nick == nullptr)
        return;
    // One reply can hold several keys of the player; each pair that ParsePresence accepts becomes
    // its own message, and the others are skipped.
    for (int i = 0; i < num; ++i) {
        int presence = CHAT_PRESENCE_NONE;
        if (CGameSpyPeerChat::ParsePresence(keys[i], values[i], &presence))
            chat.Queue(new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, std::string(nick), presence));
    }
}

// The handlers are lambdas without captures, so they convert to the kit's plain function pointers
// and reach the chat only through `param`. Written inside this member, they share the friend
// access of SPeerChatEvents to the chat's private fields.
PEERCallbacks SPeerChatEvents::Table(CGameSpyPeerChat* chat) {
    PEERCallbacks on{};
    on.disconnected = [](PEER, const char*, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        const int connection = chat.nConnection;
        // In these states there is no connection left to lose, or a nick retry is due that state 6
        // would cancel.
        if (connection == CHAT_DISCONNECTED || connection == CHAT_NICK_RETRY_DUE || connection == CHAT_FAILED)
            return;
        if (chat.InChatRoom())
            chat.Queue(new CSimpleChatMessage(CHAT_LOBBY_CONNECTION_LOST));
        chat.nConnection = CHAT_FAILED;
    };
    on.kicked = [](PEER, RoomType, const char*, const char*, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        if (chat.InChatRoom())
            chat.Queue(new CSimpleChatMessage(CHAT_LOBBY_KICKED));
        chat.nConnection = CHAT_FAILED;
    };
    on.roomMessage = [](PEER, RoomType, const char* nick, const char* text, MessageType, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        if (chat.InChatRoom())
            chat.Queue(new CChatMessage(std::string(nick), std::string(text), false));
    };
    on.playerMessage = [](PEER, const char* nick, const char* text, MessageType, void* param) {
        ChatOf(param).Queue(new CChatMessage(std::string(nick), std::string(text), true));
    };
    on.playerJoined = [](PEER peer, RoomType, const char* nick, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        if (!chat.InChatRoom())
            return;
        // The event brings no flags, so they are asked for here; the zero start gives a defined
        // value should the call fill nothing in.
        int flags = 0;
        peerGetPlayerFlags(peer, nick, TitleRoom, &flags);
        chat.Queue(new CChatUserChanged(CHAT_USER_JOINED, std::string(nick),
                                        CGameSpyPeerChat::PresenceFromFlags(flags)));
    };
    on.playerLeft = [](PEER, RoomType, const char* nick, const char*, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        if (chat.InChatRoom())
            chat.Queue(new CChatUserChanged(CHAT_USER_LEFT, std::string(nick), CHAT_PRESENCE_NONE));
    };
    on.playerChangedNick = [](PEER, RoomType, const char* oldNick, const char* newNick, void* param) {
        CGameSpyPeerChat& chat = ChatOf(param);
        if (chat.InChatRoom())
            chat.Queue(new CChatUserChangedNick(std::string(oldNick), std::string(newNick)));
    };
    on.playerFlagsChanged = [](PEER, RoomType, const char* nick, int, int newFlags, void* param) {
        const int presence = CGameSpyPeerChat::PresenceFromFlags(newFlags);
        // A change of flags that say nothing about presence is dropped, so it does not reset the
        // player's presence to none.
        if (presence != CHAT_PRESENCE_NONE)
            ChatOf(param).Queue(
                new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, std::string(nick), presence));
    };
    on.roomKeyChanged = [](PEER, RoomType, const char* nick, const char* key, const char* value,
                           void* param) {
        int presence = CHAT_PRESENCE_NONE;
        if (CGameSpyPeerChat::ParsePresence(key, value, &presence))
            ChatOf(param).Queue(
                new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, std::string(nick), presence));
    };
    on.newPlayerList = [](PEER, RoomType, void* param) { ChatOf(param).EnumeratePlayers(); };
    on.param = chat;
    return on;
}
