#pragma once
// What the lobby server keeps: its connected players with their unique
// nicks, flags and room keys, one room per title, and the messages each
// change sends to whom. Connections are numbers given by the caller, who
// carries the messages and ends a connection when Take says so.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/FailureBackOff.h"
#include "platform/gamespy/LobbyProtocol.h"

class CLobbyRooms {
public:
    using Sender = std::function<void(int connection, const SLobbyMessage& message)>;
    // What becomes of a connection after one of its messages: a refused
    // title keeps its answer, so that the kit learns why; a message out of
    // order has none to keep.
    enum ETaken { KEEP, END_AFTER_ANSWER, END_NOW };

    // `titleKey` is what every title message must carry; `firstBackOff` is
    // how long an address's titles are first refused after its wrong guesses.
    CLobbyRooms(std::string titleKey, Sender send,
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
    };

    ETaken TakeTitle(std::map<int, bool>::iterator titled, const SLobbyMessage& message);
    bool TakeLoggedIn(int connection, SPlayer& player, const SLobbyMessage& message);
    bool TakeKeys(SPlayer& player, const SLobbyMessage& message);
    void TakeGame(int connection, SPlayer& player, const SLobbyMessage& message);
    void Join(int connection, SPlayer& player);
    // The room's players as LOBBY_ROOM_PLAYER messages to `connection`.
    void SendRoomList(int connection, const SPlayer& player);
    void LeaveRoom(int connection, SPlayer& player);
    int FindNick(const std::string& nick) const;
    // To every player in `title`'s room, the one of `except` aside.
    void SendToRoom(const std::string& title, const SLobbyMessage& message, int except = -1);
    static SLobbyMessage PlayerMessage(uint8_t type, const SPlayer& player);

    std::string sTitleKey;
    Sender pSend;
    std::map<int, SPlayer> mPlayers;
    // Every connection, and whether its title was accepted.
    std::map<int, bool> mTitled;
    // Where each connection came from.
    std::map<int, std::pair<std::string, uint32_t>> mOrigins;
    // By address, those that guessed wrong lately.
    CFailureBackOff oWrongKeys;
};
