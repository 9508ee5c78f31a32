#pragma once
// The events a driver has received and not yet handed out: the main queue
// and the queues that game packets are routed to by their first byte. The
// console may hold the game's packets (pause) or hand each out only once it
// is so many milliseconds old (lag); an event behind a held packet waits for
// it, so that every peer's events keep their order.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class IDataStream;

class CReceiveQueues {
public:
    void Push(int kind, int peer, const std::string& address, std::vector<uint8_t> packet);
    // Packets whose first byte is one of `codes` go to queue `queue`.
    void Route(int queue, const std::vector<uint8_t>& codes);
    // The next event of the main queue that may go out, as
    // INetDriver::ReceiveMain; false when none may.
    bool TakeMain(int* kind, int* peer, char* address, IDataStream* stream);
    // The same on routed queue `queue`.
    bool Take(int queue, int* kind, int* peer, char* address, IDataStream* stream);
    void Clear();

    void SetPaused(bool paused) { bPaused = paused; }
    // Milliseconds; 0 or less hands packets out at once.
    void SetLag(int lag) { nLagMs = lag; }

private:
    struct SEvent {
        int kind;
        int peer;
        std::string address;
        std::vector<uint8_t> packet;
        std::chrono::steady_clock::time_point received;
    };

    bool MayGoOut(const SEvent& event) const;
    bool TakeFront(std::deque<SEvent>& events, int* kind, int* peer, char* address, IDataStream* stream);

    std::deque<SEvent> vMainQueue;
    std::map<int, std::deque<SEvent>> mQueues;
    std::map<uint8_t, int> mRoutes;
    bool bPaused = false;
    int nLagMs = 0;
};
