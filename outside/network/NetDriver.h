#pragma once
// The network module's stand-in transport, inside one process: hosts are
// found by port among the drivers of the process, every connected driver is
// linked to every other of the same game, and a packet is copied straight
// into the receiver's queue. Nothing leaves the process.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "outside/network/INetDriver.h"

class CNetDriver : public CTRefCount<INetDriver> {
public:
    ~CNetDriver() override;

    bool Init(int version, int port, bool client) override;
    bool IsActive() override { return bActive; }
    int GetError() override { return nError; }
    bool Connect(INetAddress* address, IDataStream* greeting) override;
    bool StartServer() override;
    void SetServerInfo(const SNetServerInfo& info) override;
    void Shutdown() override;
    void StartAccepting() override { bAccepting = true; }
    void StopAccepting() override { bAccepting = false; }
    bool EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                          SNetServerInfo* description) override;
    void RefreshServers() override;
    void Broadcast(IDataStream* stream) override;
    bool Send(int peer, IDataStream* stream) override;
    void Disconnect(int peer) override;
    float GetPing(int peer) override { return mPeers.count(peer) ? 0.0f : -1.0f; }
    float GetPeerLag(int peer) override;
    bool ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) override;
    void RouteCodes(int queue, const std::vector<uint8_t>& codes) override;
    bool Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) override;
    // Only noted: nothing in the process waits on a packet's timing.
    void Pause() override { ++nPauses; }
    void Unpause() override { ++nUnpauses; }
    void SetLag(int lag) override { nLag = lag; }

    // As if the peer had not been heard for so many seconds.
    void SetPeerLag(int peer, float seconds) { mPeerLags[peer] = seconds; }
    // The console's requests so far: pauses, resumptions, and the last lag
    // (-1 before any).
    int GetPauseCount() const { return nPauses; }
    int GetUnpauseCount() const { return nUnpauses; }
    int GetLag() const { return nLag; }

protected:
    void ClearContents() override { Shutdown(); }

private:
    struct SEvent {
        int kind;
        int peer;
        std::string address;
        std::vector<uint8_t> packet;
    };
    // Another driver of the same game and our peer id on its side.
    struct SLink {
        CNetDriver* driver;
        int remotePeer;
    };
    struct SFoundServer {
        int port;
        SNetServerInfo info;
    };

    // Every driver of the process that serves, in the order they started.
    static std::vector<CNetDriver*>& Hosts();

    std::string GetAddressText() const;
    // Links the two drivers and tells each of the other.
    static void Link(CNetDriver* first, CNetDriver* second);
    void Unlink(int peer, bool tellPeer);
    void Deliver(int kind, int fromPeer, const std::string& fromAddress, const std::vector<uint8_t>& packet);
    bool TakeEvent(std::deque<SEvent>& queue, int* kind, int* peer, char* address, IDataStream* stream);

    int nVersion = 0;
    int nPort = 0;
    bool bClient = false;
    bool bActive = false;
    int nError = NET_ERROR_NONE;
    bool bServing = false;
    bool bAccepting = false;
    bool bAnnounced = false;
    SNetServerInfo oServerInfo;
    // The driver a client connected to; its loss ends the client's game.
    CNetDriver* pHost = nullptr;
    int nNextPeer = 1;
    std::map<int, SLink> mPeers;
    std::map<int, float> mPeerLags;
    std::deque<SEvent> vMainQueue;
    std::map<int, std::deque<SEvent>> mQueues;
    std::map<uint8_t, int> mRoutes;
    std::vector<SFoundServer> vFoundServers;
    int nPauses = 0;
    int nUnpauses = 0;
    int nLag = -1;
};

// The drivers that announce a game through the online service and that
// browse the online servers list: the same transport.
class CNetAnnounceDriver : public CNetDriver {};
class CNetBrowseDriver : public CNetDriver {};
