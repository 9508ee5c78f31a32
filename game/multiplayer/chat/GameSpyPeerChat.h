#pragma once
// The chat of the online service: it logs the player into the lobby with the
// online kit, joins the title's room, publishes the player's presence as a
// room key and turns the lobby's events into chat messages on its own queue.
// Once a game is created or joined, the game's lines go through an inner
// CLanChat over the game's net driver.
//
// The kit needs a periodic processing call, made on a worker thread every
// 500 ms; the handlers it calls run inside it. Every other operation comes
// from the main thread. One lock of the chat serialises the two: it is held
// around the worker step and around every main-thread operation that touches
// the kit, the connection, the nicks, the presence or the queue, so that the
// handlers, which run inside the kit's calls, always hold it too.
//
// Connection: 0 disconnected, 1 connecting, 2 connected (room join due on the
// worker), 3 joining, 4 in the room, 5 nick retry due, 6 failed (shutdown due
// on the main thread, then a new attempt after 5000 ms of the game timer's
// real time, or of the process's steady clock when there is no game timer).

#include <deque>
#include <mutex>
#include <string>

#include "base/Thread.h"
#include "game/multiplayer/IChat.h"
#include "game/multiplayer/chat/LanChat.h"
#include "game/shell/IBaseTimer.h"

struct SPeerKit;
struct SPeerChatEvents;

enum CHAT_CONNECTION {
    CHAT_DISCONNECTED = 0,
    CHAT_CONNECTING = 1,
    CHAT_CONNECTED = 2,
    CHAT_JOINING_ROOM = 3,
    CHAT_IN_ROOM = 4,
    CHAT_NICK_RETRY_DUE = 5,
    CHAT_FAILED = 6,
};

class CGameSpyPeerChat : public CTRefCount<IChat>, public IChatSenderLookUp {
public:
    // `playerOfPeer` names the senders of the game chat's lines; without it
    // the game chat drops the lines it receives.
    explicit CGameSpyPeerChat(FPlayerOfPeer playerOfPeer = nullptr);
    ~CGameSpyPeerChat() override;
    CGameSpyPeerChat(const CGameSpyPeerChat&) = delete;
    CGameSpyPeerChat& operator=(const CGameSpyPeerChat&) = delete;

    // Sets the kit up for `nick` and starts the worker when it does not run.
    void Connect(const std::wstring& nick) override;
    // A new game chat over the driver replaces the previous one.
    void SetNetDriver(INetDriver* driver) override;
    // Names the senders of the game chat's lines, now and in the next game
    // chat; main thread only, like the game chat.
    void SetPlayerOfPeer(FPlayerOfPeer playerOfPeer) override;
    void DropGameChat() override;
    // Only in the room and in the chat room; a private line is echoed locally.
    void SendLobbyMessage(const std::wstring& text, const std::wstring& target, bool isPrivate) override;
    // Out of the chat room the line goes to the game chat, if any.
    void SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) override;
    void SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                      const SMultiplayerPlayerInfo& sender) override;
    // The main-thread step: the game chat, then the shutdown, nick retry or
    // reconnection that the connection calls for.
    void Step() override;
    // The game chat's messages first; the caller takes the reference.
    CRefPtr<IMultiplayerMessage> GetNextMessage() override;
    // Before the room is joined the presence is only stored.
    void SetPresence(CHAT_PRESENCE presence) override;
    // The connection's state, one of CHAT_CONNECTION; the worker may change it
    // the moment after.
    int GetConnection();

    // The presence a `b_player_flag` room key gives; false for another key
    // or a value that names none.
    static bool ParsePresence(const char* key, const char* value, int* presence);
    // The presence the kit's player flags give; 0 when they give none.
    static int PresenceFromFlags(int flags);

protected:
    void ClearContents() override;

private:
    friend struct SPeerChatEvents;

    // Runs the chat's worker step on its own thread.
    class CWorker : public CThread {
    public:
        explicit CWorker(CGameSpyPeerChat& chat);
        ~CWorker() override;
        CWorker(const CWorker&) = delete;
        CWorker& operator=(const CWorker&) = delete;

    protected:
        void Step() override;

    private:
        CGameSpyPeerChat& oChat;
    };

    // These expect the lock held.
    void ConnectLocked(const std::wstring& nick);
    void SetUp();
    // Frees the kit; `keepTime` leaves the time of the last disconnection.
    void Shutdown(bool keepTime);
    void WorkerStep();
    void SetPresenceLocked(int presence);
    void PublishPresence();
    void RequestPresenceKeys();
    void EnumeratePlayers();
    bool InChatRoom() const;
    void Queue(IMultiplayerMessage* message);
    // Stops the worker, frees the kit, the game chat and the queue, and
    // forgets the nicks and the presence: the chat is as new.
    void Close();

    SPeerKit* pKit = nullptr;
    int nConnection = CHAT_DISCONNECTED;
    Milliseconds nLastDisconnect = 0;
    int nPresence = CHAT_PRESENCE_NONE;
    std::deque<CRefPtr<IMultiplayerMessage>> vMessages;
    std::string sNick;
    std::string sOwnNick;
    int nNickRetries = -1;
    CRefPtr<CLanChat> pGameChat;
    FPlayerOfPeer pPlayerOfPeer;
    std::mutex oLock;
    CWorker oWorker{*this};
};
