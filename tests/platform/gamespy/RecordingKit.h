#pragma once
// A kit handle whose handlers write each call as a line of text ("connected
// 1", "room Alice hello", ...), and the waits of the kit's tests: every kit
// of a test keeps thinking while one waits for a line, for a limited time.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/gamespy/Peer.h"

// The game's name and the room keys' one, as the lobby chat uses them.
inline const char* const TEST_TITLE = "ostenval";
inline const char* const PRESENCE_KEY = "b_player_flag";
// Long enough for ENet's slowest step under the sanitizers, and for a lost
// server to be noticed by the kit's time-out.
constexpr auto KIT_WAIT_LIMIT = std::chrono::milliseconds(10000);

class CRecordingKit {
public:
    CRecordingKit() {
        PEERCallbacks callbacks{};
        callbacks.disconnected = [](PEER, const char*, void* param) { Record(param, "disconnected"); };
        callbacks.roomMessage = [](PEER, RoomType, const char* nick, const char* text, MessageType,
                                   void* param) { Record(param, "room " + std::string(nick) + " " + text); };
        callbacks.playerMessage = [](PEER, const char* nick, const char* text, MessageType, void* param) {
            Record(param, "player " + std::string(nick) + " " + text);
        };
        callbacks.playerJoined = [](PEER, RoomType, const char* nick, void* param) {
            Record(param, "joined " + std::string(nick));
        };
        callbacks.playerLeft = [](PEER, RoomType, const char* nick, const char*, void* param) {
            Record(param, "left " + std::string(nick));
        };
        callbacks.kicked = [](PEER, RoomType, const char*, const char*, void* param) {
            Record(param, "kicked");
        };
        callbacks.playerChangedNick = [](PEER, RoomType, const char* oldNick, const char* newNick,
                                         void* param) {
            Record(param, "nick " + std::string(oldNick) + " " + newNick);
        };
        callbacks.playerFlagsChanged = [](PEER, RoomType, const char* nick, int oldFlags, int newFlags,
                                          void* param) {
            Record(param, "flags " + std::string(nick) + " " + std::to_string(oldFlags) + " " +
                              std::to_string(newFlags));
        };
        callbacks.roomKeyChanged = [](PEER, RoomType, const char* nick, const char* key, const char* value,
                                      void* param) {
            Record(param, "key " + std::string(nick) + " " + key + " " + value);
        };
        callbacks.newPlayerList = [](PEER, RoomType, void* param) { Record(param, "playerList"); };
        callbacks.param = this;
        pPeer = peerInitialize(&callbacks);
    }
    ~CRecordingKit() { peerShutdown(pPeer); }
    CRecordingKit(const CRecordingKit&) = delete;
    CRecordingKit& operator=(const CRecordingKit&) = delete;

    PEER Get() const { return pPeer; }

    // The title call as the lobby chat makes it, both keys the same.
    PEERBool SetTitle(const std::string& key) {
        const PEERBool pingRooms[NumRooms] = {PEERTrue, PEERTrue, PEERTrue};
        const PEERBool crossPingRooms[NumRooms] = {PEERFalse, PEERFalse, PEERTrue};
        return peerSetTitle(pPeer, TEST_TITLE, key.c_str(), TEST_TITLE, key.c_str(), 10, pingRooms,
                            crossPingRooms);
    }

    void Connect(const std::string& nick) {
        peerConnect(
            pPeer, nick.c_str(), 0,
            [](PEER, int type, const char* nick, void* param) {
                Record(param, "nickError " + std::to_string(type) + " " + nick);
            },
            [](PEER, PEERBool success, void* param) {
                Record(param, "connected " + std::to_string(success));
            },
            this, PEERFalse);
    }

    void JoinRoom() {
        peerJoinTitleRoom(
            pPeer,
            [](PEER, PEERBool success, PEERJoinResult result, RoomType, void* param) {
                Record(param, "roomJoined " + std::to_string(success) + " " + std::to_string(result));
            },
            this, PEERFalse);
    }

    // Every line so far, and whether `line` is among them.
    const std::vector<std::string>& Lines() const { return vLines; }
    bool Saw(const std::string& line) const { return std::count(vLines.begin(), vLines.end(), line) > 0; }
    void Forget() { vLines.clear(); }

    static void Record(void* param, const std::string& line) {
        static_cast<CRecordingKit*>(param)->vLines.push_back(line);
    }

private:
    PEER pPeer;
    std::vector<std::string> vLines;
};

// Every kit thinks until `done` holds or the limit passes; what `done` says at the end.
template <class F>
bool ThinkUntil(const std::vector<CRecordingKit*>& kits, F done,
                std::chrono::milliseconds limit = KIT_WAIT_LIMIT) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (CRecordingKit* kit : kits)
            peerThink(kit->Get());
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Until `kit` has seen `line`.
inline bool ThinkUntilSeen(const std::vector<CRecordingKit*>& kits, const CRecordingKit& kit,
                           const std::string& line) {
    return ThinkUntil(kits, [&] { return kit.Saw(line); });
}

// Every kit thinks for a while, so that whatever is on its way arrives.
inline void ThinkFor(const std::vector<CRecordingKit*>& kits, std::chrono::milliseconds period) {
    ThinkUntil(
        kits, [] { return false; }, period);
}
