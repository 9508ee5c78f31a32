/*
 * Runs one player's session with the lobby. peerSetTitle has to succeed first, since it makes the
 * link that the other calls send on; login and then the room join follow. Those calls note their
 * handlers, set the state and send a message without waiting for the answer. peerThink later takes
 * the answers and events from the link and passes them to the Take functions, which update the
 * handle and run the caller's handlers. A room list gathers in `incoming` and replaces `room` only
 * when its end arrives, so a half-sent list is never seen.
 */
#include "platform/gamespy/Peer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gamespy/LobbyLink.h"

namespace {

// The connection and the answer together: the game's main thread waits on
// them, and a missing lobby gives no refusal over UDP, only silence. A live
// lobby on loopback answers in milliseconds.
constexpr auto TITLE_LIMIT = std::chrono::milliseconds(1000);
// What one peerThink takes at most, so that a flooding lobby cannot hold the
// caller; what is left waits for the next call.
constexpr int MAX_MESSAGES_PER_THINK = 256;
// Room keys a player may set in one call: the message carries two fields
// for each.
constexpr int MAX_KEYS = static_cast<int>(LOBBY_MAX_FIELDS / 2);

// One player as the lobby last described them; changes come from the server's messages, not from
// the kit's own setters.
struct SRoomPlayer {
    uint32_t flags = 0;
    std::map<std::string, std::string> keys;
};

// How far the session has come. A refused join or a kick falls back to KIT_LOGGED_IN, a refused
// login or a closed link to KIT_IDLE. TakeClose chooses the handler to run by this state.
enum EKitState { KIT_IDLE, KIT_LOGGING_IN, KIT_LOGGED_IN, KIT_JOINING, KIT_IN_ROOM };

}  // namespace

// Everything a handle knows. `link` is null until a title is accepted and again once the
// connection has ended, so testing it tells whether there is a lobby to talk to.
struct SPeerKit {
    PEERCallbacks callbacks{};
    std::unique_ptr<CLobbyLink> link;
    EKitState state = KIT_IDLE;
    // The nick as the lobby confirmed it, not as it was asked for; it follows nick changes and
    // decides whose keys may be set.
    std::string nick;
    // The player's own flags as last set here. The entry in `room` changes separately, when the
    // lobby reports it.
    uint32_t flags = 0;
    std::map<std::string, SRoomPlayer> room;
    // The players of a room list on its way, until its end replaces `room`.
    std::map<std::string, SRoomPlayer> incoming;
    peerNickErrorCallback nickError = nullptr;
    peerConnectCallback connected = nullptr;
    // Shared by the connect and nick-error handlers, and kept so that a retry reports to the same
    // place.
    void* connectParam = nullptr;
    peerJoinRoomCallback joined = nullptr;
    void* joinParam = nullptr;
    // A login asked for without a title: its failure is reported by peerThink.
    bool loginRefused = false;
    // A nick the lobby would not take: its error is reported by peerThink.
    bool nickRefused = false;
    std::string refusedNick;
};

namespace {

// Without a link the message is dropped without a word to the caller.
void Send(PEER peer, uint8_t type, uint32_t number, std::vector<std::string> fields) {
    if (peer->link)
        peer->link->Send({type, number, std::move(fields)});
}

void SetFlags(PEER peer, uint32_t flags) {
    // The whole word is kept and sent, not just the changed bit, so the next setter can build on
    // it.
    peer->flags = flags;
    Send(peer, LOBBY_SET_FLAGS, flags, {});
}

void Login(PEER peer, const char* nick) {
    if (!peer->link) {
        // Only noted here, because handlers must not run inside peerConnect or peerRetryWithNick.
        peer->loginRefused = true;
        return;
    }
    const std::string name = nick ? nick : "";
    // The lobby ends a connection whose login breaks the protocol's bound.
    if (name.size() > LOBBY_MAX_NICK) {
        peer->nickRefused = true;
        peer->refusedNick = name;
        return;
    }
    // Set while the answer is pending, so that a connection lost meanwhile is reported to the
    // connect handler as a failed login.
    peer->state = KIT_LOGGING_IN;
    Send(peer, LOBBY_LOGIN, 0, {name});
}

// The player's keys from a message's key and value pairs, after `first`: a
// key beyond the player's bound is not kept. Whether the key at `i` was.
bool TakeKey(SRoomPlayer* player, const SLobbyMessage& message, size_t i) {
    // A known key takes its new value even when the player is full. With 16 keys held, a 17th new
    // one is refused.
    const auto found = player->keys.find(message.fields[i]);
    if (found != player->keys.end())
        found->second = message.fields[i + 1];
    else if (player->keys.size() < LOBBY_MAX_KEYS_PER_PLAYER)
        player->keys.emplace(message.fields[i], message.fields[i + 1]);
    else
        return false;
    return true;
}

void TakeKeys(SRoomPlayer* player, const SLobbyMessage& message, size_t first) {
    // Message types with a nick pass 1 as `first`: fields 1 and 2 make the first pair, 3 and 4 the
    // next.
    for (size_t i = first; i + 1 < message.fields.size(); i += 2)
        TakeKey(player, message, i);
}

// The room's entry for `nick`, made when the room has space for it; null
// when it has none.
SRoomPlayer* RoomEntry(std::map<std::string, SRoomPlayer>& room, const std::string& nick) {
    const auto found = room.find(nick);
    // Looked up before the bound is tested, so a player already kept can still be refreshed in a
    // full room.
    if (found != room.end())
        return &found->second;
    if (room.size() >= LOBBY_MAX_ROOM_PLAYERS)
        return nullptr;
    return &room[nick];
}

void TakeLogin(PEER peer, const SLobbyMessage& message) {
    const std::string& nick = message.fields[0];
    if (message.number == LOBBY_LOGIN_DONE) {
        // State and nick are in place before the handler runs, so it can go straight on to join
        // the room.
        peer->state = KIT_LOGGED_IN;
        peer->nick = nick;
        if (peer->connected)
            peer->connected(peer, PEERTrue, peer->connectParam);
        return;
    }
    // Must come before the handler: a retry made inside it sets KIT_LOGGING_IN, which would
    // otherwise be overwritten.
    peer->state = KIT_IDLE;
    // Any result other than done or in use counts as an invalid nick.
    if (peer->nickError)
        peer->nickError(peer, message.number == LOBBY_LOGIN_IN_USE ? PEER_IN_USE : PEER_INVALID, nick.c_str(),
                        peer->connectParam);
}

void TakeJoined(PEER peer, const SLobbyMessage& message) {
    const bool success = message.number == 0;
    peer->state = success ? KIT_IN_ROOM : KIT_LOGGED_IN;
    // On failure the players gathered so far are thrown away with the room.
    peer->room = success ? std::move(peer->incoming) : std::map<std::string, SRoomPlayer>{};
    // A moved-from map has no specified content, so it is emptied for the next list.
    peer->incoming.clear();
    if (peer->joined)
        peer->joined(peer, success ? PEERTrue : PEERFalse, success ? PEERJoinSuccess : PEERJoinFailed,
                     TitleRoom, peer->joinParam);
}

void TakeNickChange(PEER peer, const std::string& oldNick, const std::string& newNick) {
    const auto found = peer->room.find(oldNick);
    if (found != peer->room.end()) {
        // Flags and keys move to the new nick. Erasing the old entry first keeps the room within
        // its bound, and an entry already under the new nick is replaced.
        SRoomPlayer player = std::move(found->second);
        peer->room.erase(found);
        peer->room[newNick] = std::move(player);
    }
    // Without this the player could no longer set their own room keys after a change of nick.
    if (oldNick == peer->nick)
        peer->nick = newNick;
    const PEERCallbacks& on = peer->callbacks;
    if (on.playerChangedNick)
        on.playerChangedNick(peer, TitleRoom, oldNick.c_str(), newNick.c_str(), on.param);
}

void TakeFlags(PEER peer, const std::string& nick, uint32_t flags) {
    const auto found = peer->room.find(nick);
    if (found == peer->room.end())
        return;
    SRoomPlayer& player = found->second;
    // Read before the new flags overwrite them, since the handler gets both.
    const int oldFlags = static_cast<int>(player.flags);
    player.flags = flags;
    const PEERCallbacks& on = peer->callbacks;
    if (on.playerFlagsChanged)
        on.playerFlagsChanged(peer, TitleRoom, nick.c_str(), oldFlags, static_cast<int>(flags), on.param);
}

void TakeKeyChanges(PEER peer, const SLobbyMessage& message) {
    const std::string& nick = message.fields[0];
    const auto found = peer->room.find(nick);
    if (found == peer->room.end())
        return;
    const PEERCallbacks& on = peer->callbacks;
    // Each pair is stored and reported before the next is taken, so a handler sees this key's new
    // value but not yet the later ones.
    for (size_t i = 1; i + 1 < message.fields.size(); i += 2)
        if (TakeKey(&found->second, message, i) && on.roomKeyChanged)
            on.roomKeyChanged(peer, TitleRoom, nick.c_str(), message.fields[i].c_str(),
                              message.fields[i + 1].c_str(), on.param);
}

void TakeMessage(PEER peer, const SLobbyMessage& message) {
    // The fields are indexed below without a check of their count; that rests on the shape which
    // ReadServerMessage demands for each type.
    const PEERCallbacks& on = peer->callbacks;
    const char* first = message.fields.empty() ? "" : message.fields[0].c_str();
    switch (message.type) {
        case LOBBY_LOGIN_ANSWER:
            TakeLogin(peer, message);
            break;
        case LOBBY_ROOM_PLAYER:
        case LOBBY_PLAYER_JOINED: {
            // A listed player goes to `incoming` unreported, since the end of the list speaks for
            // all of them. A player who joins goes straight to `room` and is reported.
            const bool listed = message.type == LOBBY_ROOM_PLAYER;
            SRoomPlayer* player = RoomEntry(listed ? peer->incoming : peer->room, message.fields[0]);
            if (!player)
                break;
            *player = SRoomPlayer{message.number, {}};
            // The entry has just been reset, so keys from an earlier entry under this nick do not
            // survive.
            TakeKeys(player, message, 1);
            if (!listed && on.playerJoined)
                on.playerJoined(peer, TitleRoom, first, on.param);
            break;
        }
        case LOBBY_JOINED:
            TakeJoined(peer, message);
            break;
        case LOBBY_PLAYER_LIST:
            // Swaps the players as LOBBY_JOINED does, but leaves the state alone and runs no join
            // handler.
            peer->room = std::move(peer->incoming);
            peer->incoming.clear();
            if (on.newPlayerList)
                on.newPlayerList(peer, TitleRoom, on.param);
            break;
        case LOBBY_PLAYER_LEFT:
            peer->room.erase(message.fields[0]);
            if (on.playerLeft)
                on.playerLeft(peer, TitleRoom, first, "", on.param);
            break;
        case LOBBY_NICK_CHANGED:
            TakeNickChange(peer, message.fields[0], message.fields[1]);
            break;
        case LOBBY_FLAGS_CHANGED:
            TakeFlags(peer, message.fields[0], message.number);
            break;
        case LOBBY_KEYS_CHANGED:
            TakeKeyChanges(peer, message);
            break;
        case LOBBY_KICKED:
            // The link and the login stay, so the player may ask to join again.
            peer->state = KIT_LOGGED_IN;
            peer->room.clear();
            if (on.kicked)
                on.kicked(peer, TitleRoom, "", "", on.param);
            break;
        case LOBBY_ROOM_TEXT:
        case LOBBY_PLAYER_TEXT: {
            const char* text = message.fields[1].c_str();
            // A number beyond the known types, such as 7, becomes 0, a normal message, so that
            // handlers only see values of the enum.
            const MessageType type =
                static_cast<MessageType>(message.number <= NoticeMessage ? message.number : 0);
            if (message.type == LOBBY_ROOM_TEXT && on.roomMessage)
                on.roomMessage(peer, TitleRoom, first, text, type, on.param);
            if (message.type == LOBBY_PLAYER_TEXT && on.playerMessage)
                on.playerMessage(peer, first, text, type, on.param);
            break;
        }
        default:
            // A title answer after its time: the title call has given up.
            break;
    }
}

// The connection has ended: whoever waits for it learns so.
void TakeClose(PEER peer) {
    // Saved because the state is reset before a handler runs; the handler may then start a new
    // title call without its work being undone here.
    const EKitState state = peer->state;
    peer->link.reset();
    peer->state = KIT_IDLE;
    peer->room.clear();
    peer->incoming.clear();
    // A pending login hears through the connect handler. From KIT_LOGGED_IN on, a pending join
    // included, the disconnected handler is told instead. An idle kit reports nothing.
    if (state == KIT_LOGGING_IN) {
        if (peer->connected)
            peer->connected(peer, PEERFalse, peer->connectParam);
    } else if (state != KIT_IDLE && peer->callbacks.disconnected) {
        peer->callbacks.disconnected(peer, "the lobby closed the connection", peer->callbacks.param);
    }
}

// Null is refused, an empty text is not, and a text of exactly LOBBY_MAX_TEXT bytes still passes.
bool Valid(const char* text) { return text && std::char_traits<char>::length(text) <= LOBBY_MAX_TEXT; }

}  // namespace

PEER peerInitialize(const PEERCallbacks* callbacks) {
    PEER peer = new SPeerKit;
    // Without a table the handlers stay null, and each one is tested before it is called.
    if (callbacks)
        peer->callbacks = *callbacks;
    return peer;
}

PEERBool peerSetTitle(PEER peer, const char* title, const char* qrSecretKey, const char* /*sbName*/,
                      const char* sbSecretKey, int /*sbMaxUpdates*/, const PEERBool* /*pingRooms*/,
                      const PEERBool* /*crossPingRooms*/) {
    // The old session goes before anything is checked, so a failed title call leaves no link, and
    // a login after it is reported as failed.
    peer->link.reset();
    peer->state = KIT_IDLE;
    peer->nick.clear();
    peer->flags = 0;
    peer->room.clear();
    peer->incoming.clear();
    const std::string key = qrSecretKey ? qrSecretKey : "";
    SLobbyAddress address;
    // The null test has to stand before the comparison, which reads the second key as a string.
    if (key.empty() || !sbSecretKey || key != sbSecretKey || !Valid(title) || !ReadLobbyAddress(&address))
        return PEERFalse;
    // Taken before connecting, so both steps share one limit: 300 ms spent on the connection leave
    // 700 ms for the answer.
    const auto deadline = std::chrono::steady_clock::now() + TITLE_LIMIT;
    std::unique_ptr<CLobbyLink> link = CLobbyLink::Connect(address, TITLE_LIMIT);
    if (!link)
        return PEERFalse;
    link->Send({LOBBY_TITLE, 0, {title, key}});
    SLobbyMessage answer;
    while (std::chrono::steady_clock::now() < deadline) {
        // Short waits bring the loop back to its deadline even when the lobby is silent. Messages
        // other than the title answer are passed over.
        const CLobbyLink::EReceived received = link->Receive(&answer, 10);
        if (received == CLobbyLink::CLOSED)
            return PEERFalse;
        if (received == CLobbyLink::MESSAGE && answer.type == LOBBY_TITLE_ANSWER) {
            if (answer.number != 1)
                return PEERFalse;
            // The handle takes the link only now; on the other returns it is destroyed with the
            // local pointer.
            peer->link = std::move(link);
            return PEERTrue;
        }
    }
    return PEERFalse;
}

void peerConnect(PEER peer, const char* nick, int /*profileID*/, peerNickErrorCallback nickErrorCallback,
                 peerConnectCallback connectCallback, void* param, PEERBool /*blocking*/) {
    // Noted before Login, which may leave a refusal for peerThink to report through these same
    // handlers.
    peer->nickError = nickErrorCallback;
    peer->connected = connectCallback;
    peer->connectParam = param;
    Login(peer, nick);
}

void peerRetryWithNick(PEER peer, const char* nick) { Login(peer, nick); }

void peerThink(PEER peer) {
    if (peer->loginRefused) {
        // Cleared before the handler runs: if it connects again and is refused again, the flag it
        // sets must last until the next call.
        peer->loginRefused = false;
        if (peer->connected)
            peer->connected(peer, PEERFalse, peer->connectParam);
    }
    if (peer->nickRefused) {
        peer->nickRefused = false;
        // A copy: the handler may retry with another nick that is refused too.
        const std::string nick = peer->refusedNick;
        if (peer->nickError)
            peer->nickError(peer, PEER_INVALID, nick.c_str(), peer->connectParam);
    }
    SLobbyMessage message;
    // The link is tested on each turn, because a close or a handler's title call may have taken it
    // away.
    for (int taken = 0; peer->link && taken < MAX_MESSAGES_PER_THINK; ++taken) {
        // Only the first turn reads the socket, without waiting; later turns take what that read
        // brought.
        const CLobbyLink::EReceived received =
            taken == 0 ? peer->link->Receive(&message, 0) : peer->link->ReceiveRead(&message);
        if (received == CLobbyLink::NOTHING)
            break;
        if (received == CLobbyLink::CLOSED)
            TakeClose(peer);
        else
            TakeMessage(peer, message);
    }
}

void peerJoinTitleRoom(PEER peer, peerJoinRoomCallback callback, void* param, PEERBool /*blocking*/) {
    peer->joined = callback;
    peer->joinParam = param;
    // The old players are forgotten at once. Until the join is answered, peerEnumPlayers reports
    // failure.
    peer->room.clear();
    peer->incoming.clear();
    peer->state = KIT_JOINING;
    Send(peer, LOBBY_JOIN, 0, {});
}

void peerShutdown(PEER peer) { delete peer; }

void peerMessageRoom(PEER peer, RoomType /*roomType*/, const char* message, MessageType messageType) {
    if (Valid(message))
        Send(peer, LOBBY_SAY_ROOM, static_cast<uint32_t>(messageType), {message});
}

void peerMessagePlayer(PEER peer, const char* nick, const char* message, MessageType messageType) {
    // The server's reader refuses the whole message when its target is not a nick, so such a name
    // is stopped here.
    if (Valid(message) && nick && IsLobbyNick(nick))
        Send(peer, LOBBY_SAY_PLAYER, static_cast<uint32_t>(messageType), {nick, message});
}

void peerSetAwayMode(PEER peer, const char* reason) {
    // With flags 0x1, a reason gives 0x9, and a null or empty one brings back 0x1.
    SetFlags(peer, reason && *reason ? peer->flags | LOBBY_FLAG_AWAY : peer->flags & ~LOBBY_FLAG_AWAY);
}

void peerSwitchChatRoom(PEER peer, PEERBool outOfChatRoom) {
    SetFlags(peer, outOfChatRoom ? peer->flags & ~LOBBY_FLAG_CHAT_ROOM : peer->flags | LOBBY_FLAG_CHAT_ROOM);
}

void peerSetPlaying(PEER peer) { SetFlags(peer, peer->flags | LOBBY_FLAG_PLAYING); }

void peerClearPlaying(PEER peer) { SetFlags(peer, peer->flags & ~LOBBY_FLAG_PLAYING); }

void peerSetStagingRoomFlag(PEER peer, PEERBool inStagingRoom) {
    SetFlags(peer,
             inStagingRoom ? peer->flags | LOBBY_FLAG_STAGING_ROOM : peer->flags & ~LOBBY_FLAG_STAGING_ROOM);
}

void peerEnumPlayers(PEER peer, RoomType roomType, peerEnumPlayersCallback callback, void* param) {
    const bool inRoom = peer->state == KIT_IN_ROOM;
    if (inRoom) {
        // A copy, so that a handler that calls the kit cannot change what is walked.
        const std::map<std::string, SRoomPlayer> room = peer->room;
        int index = 0;
        // The map is sorted, so the indices follow the order of the nicks, not the order of
        // joining.
        for (const auto& [nick, player] : room)
            callback(peer, PEERTrue, roomType, index++, nick.c_str(), static_cast<int>(player.flags), param);
    }
    // Uses the answer from the start of the call, so the closing call matches the players given
    // even if a handler has changed the state.
    callback(peer, inRoom ? PEERTrue : PEERFalse, roomType, -1, nullptr, 0, param);
}

PEERBool peerGetPlayerFlags(PEER peer, const char* nick, RoomType /*roomType*/, int* flags) {
    // A null nick counts as not found, and `flags` is then left untouched.
    const auto found = nick ? peer->room.find(nick) : peer->room.end();
    if (found == peer->room.end())
        return PEERFalse;
    *flags = static_cast<int>(found->second.flags);
    return PEERTrue;
}

void peerSetRoomKeys(PEER peer, RoomType /*roomType*/, const char* nick, int num, const char** keys,
                     const char** values) {
    // MAX_KEYS is 33 / 2 = 16 pairs, or 32 fields; the spare field leaves room for the nick when
    // the lobby passes the keys on.
    if (!nick || nick != peer->nick || num < 0 || num > MAX_KEYS)
        return;
    std::vector<std::string> fields;
    for (int i = 0; i < num; ++i) {
        // One bad key or value drops the whole call, so the lobby never gets part of a set.
        if (!Valid(keys[i]) || !Valid(values[i]))
            return;
        fields.push_back(keys[i]);
        fields.push_back(values[i]);
    }
    // The kit's own copy in `room` is not touched; it changes when the lobby sends the keys back.
    Send(peer, LOBBY_SET_KEYS, 0, std::move(fields));
}

void peerGetRoomKeys(PEER peer, RoomType roomType, const char* nick, int num, const char** keys,
                     peerGetRoomKeysCallback callback, void* param, PEERBool /*blocking*/) {
    const bool all = nick && std::string(nick) == "*";
    // A copy, because a handler may change the room and the values handed to it point into this
    // map.
    const std::map<std::string, SRoomPlayer> room = peer->room;
    for (const auto& [name, player] : room) {
        if (!all && (!nick || name != nick))
            continue;
        std::vector<const char*> values;
        for (int i = 0; i < num; ++i) {
            const auto value = player.keys.find(keys[i]);
            // These pointers end with this call, so a handler that wants to keep a value has to
            // copy the text.
            values.push_back(value != player.keys.end() ? value->second.c_str() : "");
        }
        callback(peer, PEERTrue, roomType, name.c_str(), num, keys, values.data(), param);
        if (!all)
            return;
    }
    // For "*" this closes the enumeration, with success even when the room is empty. For a single
    // nick it is reached only when the player was not found.
    callback(peer, all ? PEERTrue : PEERFalse, roomType, all ? nullptr : nick, 0, nullptr, nullptr, param);
}
