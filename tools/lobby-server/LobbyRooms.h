#pragma once
// What the lobby server keeps: its connected players with their unique
// nicks, flags and room keys, one room per title, and the messages each
// change sends to whom. Connections are numbers given by the caller, who
// carries the messages and ends a connection when Take says so.
//
// A room list is not made whole when it is asked for: the caller is told
// that one is due and takes its records one by one (NextListed) as the
// connection reads them, so that a full room costs nothing while it waits.
// A change about a player that a list has yet to reach is left out of that
// recipient's messages, since the record shows it; the others follow the
// list.
// The room's changes a connection could not take as they came are told it
// by the room's list sent again (ResendRoom), which it reads as the room as
// it is.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/FailureBackOff.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tools/lobby-server/SendAllowance.h"

class CLobbyRooms {
public:
    using Sender = std::function<void(int connection, const SLobbyMessage& message)>;
    // A room list is due to `connection`, after what was sent to it before:
    // its messages are to be taken from NextListed in their turn.
    using Lister = std::function<void(int connection)>;
    enum EListed { LISTED_NONE, LISTED_RECORD, LISTED_END };
    // What becomes of a connection after one of its messages: a refused
    // title keeps its answer, so that the kit learns why; a message out of
    // order has none to keep.
    enum ETaken { KEEP, END_AFTER_ANSWER, END_NOW };

    // The room lists a connection may have waiting; one more ends it.
    static constexpr size_t MAX_WAITING_LISTS = 8;

    // `titleKey` is what every title message must carry. Without `list`,
    // room lists are sent whole when asked for. `firstBackOff` is how long
    // an address's titles are first refused after its wrong guesses.
    CLobbyRooms(std::string titleKey, Sender send, Lister list = {},
                std::chrono::milliseconds firstBackOff = CFailureBackOff::FIRST_BACK_OFF);

    // `host` and `port` are where the connection came from, which the game
    // it announces is listed under.
    void Connect(int connection, std::string host = {}, uint32_t port = 0);
    // The caller ends the connection when told to (Disconnect is then due):
    // one guess at the title key per connection. After a few wrong guesses
    // from one address, its titles are refused unchecked for a while that
    // doubles with each further wrong guess.
    ETaken Take(int connection, const SLobbyMessage& message);
    // Whether the connection's title was accepted.
    bool IsTitled(int connection) const;
    // The player leaves its room and its nick is free again.
    void Disconnect(int connection);
    // The next message of the connection's first waiting room list: a
    // player's record, or the message that ends the list, after which the
    // list is done. LISTED_NONE when no list waits.
    EListed NextListed(int connection, SLobbyMessage* message);
    // Whether the room's list, made now for `connection`, would tell what
    // `message` to it tells: a change of its room (a player's coming, going,
    // flags or keys, another's new nick). Its own new nick is no such change.
    bool IsRoomChange(int connection, const SLobbyMessage& message) const;
    // The room's list is due to `connection` again, after what was sent to
    // it, for changes of its room it was not sent; one due and not yet begun
    // serves. False when too many lists wait already.
    bool ResendRoom(int connection);

    // The administrator's actions; false when there is no such player in a
    // room, or the new nick is not free.
    bool Kick(const std::string& nick);
    bool Rename(const std::string& oldNick, const std::string& newNick);

private:
    struct SPlayer {
        std::string title;
        std::string nick;
        bool inRoom = false;
        uint32_t flags = 0;
        std::map<std::string, std::string> keys;
        // The announced game's description; empty when none.
        std::string game;
        // Room lists on their way, the first being sent: the connection
        // whose record comes next, and the type of the message that ends it.
        struct SListing {
            int next = 0;
            uint8_t end = 0;
        };
        std::deque<SListing> listings;
        CSendAllowance allowance;
    };

    ETaken TakeTitle(std::map<int, bool>::iterator titled, const SLobbyMessage& message);
    bool TakeLoggedIn(int connection, SPlayer& player, const SLobbyMessage& message);
    bool TakeKeys(int connection, SPlayer& player, const SLobbyMessage& message);
    // False when the player cannot pay for a page of games it asks for.
    bool TakeGame(int connection, SPlayer& player, const SLobbyMessage& message);
    bool Join(int connection, SPlayer& player);
    // The room's players as LOBBY_ROOM_PLAYER messages to `connection`, then
    // a message of type `end`; false when too many lists wait already.
    bool StartList(int connection, SPlayer& player, uint8_t end);
    void LeaveRoom(int connection, SPlayer& player);
    int FindNick(const std::string& nick) const;
    // To every player in `title`'s room, the one of `except` aside; a change
    // about the player of `about` is left out where a list has it to come.
    void SendToRoom(const std::string& title, const SLobbyMessage& message, int except = -1, int about = -1);
    static SLobbyMessage PlayerMessage(uint8_t type, const SPlayer& player);

    std::string sTitleKey;
    Sender pSend;
    Lister pList;
    std::map<int, SPlayer> mPlayers;
    // Every connection, and whether its title was accepted.
    std::map<int, bool> mTitled;
    // Where each connection came from.
    std::map<int, std::pair<std::string, uint32_t>> mOrigins;
    // By address, those that guessed wrong lately.
    CFailureBackOff oWrongKeys;
};
