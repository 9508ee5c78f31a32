#include "tools/lobby-server/LobbyRooms.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Takes as long whatever the guess: its time tells nothing of how much of
// the key it had right, nor of the key's length.
bool SameKey(const std::string& guess, const std::string& key) {
    size_t difference = guess.size() ^ key.size();
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char guessed = i < guess.size() ? static_cast<unsigned char>(guess[i]) : 0;
        difference |= guessed ^ static_cast<unsigned char>(key[i]);
    }
    return difference == 0;
}

}  // namespace

CLobbyRooms::CLobbyRooms(std::string titleKey, Sender send, Lister list,
                         std::chrono::milliseconds firstBackOff)
    : sTitleKey(std::move(titleKey)),
      pSend(std::move(send)),
      pList(std::move(list)),
      oWrongKeys(firstBackOff) {}

void CLobbyRooms::Connect(int connection, std::string host, uint32_t port) {
    mTitled[connection] = false;
    mOrigins[connection] = {std::move(host), port};
}

CLobbyRooms::ETaken CLobbyRooms::Take(int connection, const SLobbyMessage& message) {
    const auto titled = mTitled.find(connection);
    if (titled == mTitled.end())
        return END_NOW;
    if (message.type == LOBBY_TITLE)
        return TakeTitle(titled, message);
    if (!titled->second)
        return END_NOW;
    SPlayer& player = mPlayers[connection];
    if (message.type == LOBBY_GAME_SET || message.type == LOBBY_GAME_DROP || message.type == LOBBY_GAME_LIST)
        return TakeGame(connection, player, message) ? KEEP : END_NOW;
    if (message.type != LOBBY_LOGIN)
        return !player.nick.empty() && TakeLoggedIn(connection, player, message) ? KEEP : END_NOW;
    if (!player.nick.empty())
        return END_NOW;
    const std::string& nick = message.fields[0];
    const uint32_t answer = !IsLobbyNick(nick)    ? LOBBY_LOGIN_INVALID
                            : FindNick(nick) >= 0 ? LOBBY_LOGIN_IN_USE
                                                  : LOBBY_LOGIN_DONE;
    if (answer == LOBBY_LOGIN_DONE)
        player.nick = nick;
    pSend(connection, {LOBBY_LOGIN_ANSWER, answer, {nick}});
    return KEEP;
}

bool CLobbyRooms::IsTitled(int connection) const {
    const auto titled = mTitled.find(connection);
    return titled != mTitled.end() && titled->second;
}

CLobbyRooms::ETaken CLobbyRooms::TakeTitle(std::map<int, bool>::iterator titled,
                                           const SLobbyMessage& message) {
    if (titled->second)
        return END_NOW;
    const std::string& host = mOrigins[titled->first].first;
    const auto now = CFailureBackOff::Clock::now();
    if (oWrongKeys.MayTry(host, now)) {
        titled->second = SameKey(message.fields[1], sTitleKey);
        if (!titled->second)
            oWrongKeys.NoteFailure(host, now);
    }
    if (titled->second)
        mPlayers[titled->first].title = message.fields[0];
    pSend(titled->first, {LOBBY_TITLE_ANSWER, titled->second ? 1u : 0u, {}});
    return titled->second ? KEEP : END_AFTER_ANSWER;
}

bool CLobbyRooms::TakeLoggedIn(int connection, SPlayer& player, const SLobbyMessage& message) {
    const auto now = CSendAllowance::Clock::now();
    // Every member is sent the joiner's record, keys and all.
    if (message.type == LOBBY_JOIN)
        return !player.inRoom &&
               player.allowance.Spend(LobbyMessageBytes(PlayerMessage(LOBBY_PLAYER_JOINED, player)), now) &&
               Join(connection, player);
    // What the others are sent for it is about the size of the message; out
    // of the room, only a line to a player reaches anyone.
    const bool reachesOthers = player.inRoom || message.type == LOBBY_SAY_PLAYER;
    if (reachesOthers && !player.allowance.Spend(LobbyMessageBytes(message) + player.nick.size(), now))
        return false;
    switch (message.type) {
        case LOBBY_SAY_ROOM:
            if (player.inRoom)
                SendToRoom(player.title, {LOBBY_ROOM_TEXT, message.number, {player.nick, message.fields[0]}});
            return true;
        case LOBBY_SAY_PLAYER: {
            const int target = FindNick(message.fields[0]);
            if (target >= 0 && mPlayers[target].title == player.title)
                pSend(target, {LOBBY_PLAYER_TEXT, message.number, {player.nick, message.fields[1]}});
            return true;
        }
        case LOBBY_SET_FLAGS: {
            const bool backInChatRoom = (message.number & ~player.flags & LOBBY_FLAG_CHAT_ROOM) != 0;
            if (player.flags != message.number && player.inRoom)
                SendToRoom(player.title, {LOBBY_FLAGS_CHANGED, message.number, {player.nick}}, -1,
                           connection);
            player.flags = message.number;
            // What the player's chat room showed went stale while it was away.
            return !backInChatRoom || !player.inRoom || StartList(connection, player, LOBBY_PLAYER_LIST);
        }
        case LOBBY_SET_KEYS:
            return TakeKeys(connection, player, message);
        default:
            return false;
    }
}

bool CLobbyRooms::TakeKeys(int connection, SPlayer& player, const SLobbyMessage& message) {
    for (size_t i = 0; i + 1 < message.fields.size(); i += 2) {
        if (player.keys.size() >= LOBBY_MAX_KEYS_PER_PLAYER && !player.keys.count(message.fields[i]))
            return false;
        player.keys[message.fields[i]] = message.fields[i + 1];
    }
    if (player.inRoom) {
        SLobbyMessage changed{LOBBY_KEYS_CHANGED, 0, message.fields};
        changed.fields.insert(changed.fields.begin(), player.nick);
        SendToRoom(player.title, changed, -1, connection);
    }
    return true;
}

bool CLobbyRooms::TakeGame(int connection, SPlayer& player, const SLobbyMessage& message) {
    if (message.type == LOBBY_GAME_SET) {
        player.game = message.fields[0];
        return true;
    }
    if (message.type == LOBBY_GAME_DROP) {
        player.game.clear();
        return true;
    }
    // A page from the cursor: the connection of the last game listed before,
    // which later connections follow.
    std::vector<SLobbyMessage> page;
    uint32_t cursor = 0;
    int last = 0;
    const int after = static_cast<int>(std::min<uint32_t>(message.number, INT_MAX));
    for (auto other = mPlayers.upper_bound(after); other != mPlayers.end(); ++other) {
        const SPlayer& host = other->second;
        if (host.game.empty() || host.title != player.title)
            continue;
        if (page.size() == LOBBY_GAMES_PER_PAGE) {
            cursor = static_cast<uint32_t>(last);
            break;
        }
        const auto& [address, port] = mOrigins[other->first];
        page.push_back({LOBBY_GAME_ENTRY, port, {address, host.game}});
        last = other->first;
    }
    page.push_back({LOBBY_GAMES_END, cursor, {}});
    // The asker pays for the entry each message of the page waits in, as a
    // sender does for its recipients' copies, so that requests fill what
    // waits for it no faster than messages of its own would. The
    // descriptions' bytes are left to that bound: a kit walks every page of
    // its title at once.
    if (!player.allowance.Spend(0, CSendAllowance::Clock::now(), page.size()))
        return false;
    for (const SLobbyMessage& answer : page)
        pSend(connection, answer);
    return true;
}

bool CLobbyRooms::Join(int connection, SPlayer& player) {
    player.inRoom = true;
    if (!StartList(connection, player, LOBBY_JOINED)) {
        player.inRoom = false;
        return false;
    }
    SendToRoom(player.title, PlayerMessage(LOBBY_PLAYER_JOINED, player), connection, connection);
    return true;
}

bool CLobbyRooms::StartList(int connection, SPlayer& player, uint8_t end) {
    if (player.listings.size() >= MAX_WAITING_LISTS)
        return false;
    player.listings.push_back({0, end});
    if (pList) {
        pList(connection);
        return true;
    }
    SLobbyMessage message;
    while (NextListed(connection, &message) != LISTED_NONE)
        pSend(connection, message);
    return true;
}

CLobbyRooms::EListed CLobbyRooms::NextListed(int connection, SLobbyMessage* message) {
    const auto found = mPlayers.find(connection);
    if (found == mPlayers.end() || found->second.listings.empty())
        return LISTED_NONE;
    SPlayer& player = found->second;
    SPlayer::SListing& listing = player.listings.front();
    // A player who left the room meanwhile is told the list has ended, as
    // the kit waits for that end.
    for (auto member = mPlayers.lower_bound(listing.next); player.inRoom && member != mPlayers.end();
         ++member) {
        if (member->second.inRoom && member->second.title == player.title) {
            *message = PlayerMessage(LOBBY_ROOM_PLAYER, member->second);
            listing.next = member->first + 1;
            return LISTED_RECORD;
        }
    }
    *message = {listing.end, 0, {}};
    player.listings.pop_front();
    return LISTED_END;
}

bool CLobbyRooms::IsRoomChange(int connection, const SLobbyMessage& message) const {
    const auto found = mPlayers.find(connection);
    if (found == mPlayers.end() || !found->second.inRoom)
        return false;
    switch (message.type) {
        case LOBBY_PLAYER_JOINED:
        case LOBBY_PLAYER_LEFT:
        case LOBBY_FLAGS_CHANGED:
        case LOBBY_KEYS_CHANGED:
            return true;
        case LOBBY_NICK_CHANGED:
            return message.fields[1] != found->second.nick;
        default:
            return false;
    }
}

bool CLobbyRooms::ResendRoom(int connection) {
    const auto found = mPlayers.find(connection);
    if (found == mPlayers.end() || !found->second.inRoom)
        return true;
    SPlayer& player = found->second;
    // A list that has not begun is made from the room as it will be.
    if (!player.listings.empty() && player.listings.back().next == 0)
        return true;
    return StartList(connection, player, LOBBY_PLAYER_LIST);
}

void CLobbyRooms::LeaveRoom(int connection, SPlayer& player) {
    if (!player.inRoom)
        return;
    player.inRoom = false;
    SendToRoom(player.title, {LOBBY_PLAYER_LEFT, 0, {player.nick}}, connection, connection);
}

void CLobbyRooms::Disconnect(int connection) {
    const auto found = mPlayers.find(connection);
    if (found != mPlayers.end())
        LeaveRoom(connection, found->second);
    mPlayers.erase(connection);
    mTitled.erase(connection);
    mOrigins.erase(connection);
}

bool CLobbyRooms::Kick(const std::string& nick) {
    const int connection = FindNick(nick);
    if (connection < 0 || !mPlayers[connection].inRoom)
        return false;
    // Out of the room first, so that the notice is no change of its room:
    // were it to wait behind changes its member could not take, no room
    // list sent again would come before it.
    LeaveRoom(connection, mPlayers[connection]);
    pSend(connection, {LOBBY_KICKED, 0, {}});
    return true;
}

bool CLobbyRooms::Rename(const std::string& oldNick, const std::string& newNick) {
    const int connection = FindNick(oldNick);
    if (connection < 0 || !IsLobbyNick(newNick) || FindNick(newNick) >= 0)
        return false;
    SPlayer& player = mPlayers[connection];
    player.nick = newNick;
    const SLobbyMessage changed{LOBBY_NICK_CHANGED, 0, {oldNick, newNick}};
    if (player.inRoom)
        SendToRoom(player.title, changed, -1, connection);
    else
        pSend(connection, changed);
    return true;
}

int CLobbyRooms::FindNick(const std::string& nick) const {
    for (const auto& [connection, player] : mPlayers)
        if (player.nick == nick)
            return connection;
    return -1;
}

void CLobbyRooms::SendToRoom(const std::string& title, const SLobbyMessage& message, int except, int about) {
    for (const auto& [connection, player] : mPlayers) {
        if (connection == except || !player.inRoom || player.title != title)
            continue;
        // The player's own changes it always hears: its nick is its own.
        const bool listedLater = about >= 0 && about != connection && !player.listings.empty() &&
                                 about >= player.listings.back().next;
        if (!listedLater)
            pSend(connection, message);
    }
}

SLobbyMessage CLobbyRooms::PlayerMessage(uint8_t type, const SPlayer& player) {
    SLobbyMessage message{type, player.flags, {player.nick}};
    for (const auto& [key, value] : player.keys) {
        message.fields.push_back(key);
        message.fields.push_back(value);
    }
    return message;
}
