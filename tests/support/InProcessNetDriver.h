#pragma once
// A network driver for tests, inside one process: hosts are found by port
// among the drivers of the process, every connected driver is linked to every
// other of the same game, and a packet is copied straight into the receiver's
// queue. Nothing leaves the process, so tests of the driver's callers run
// without sockets, and the console's requests are only noted for them to
// check.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "outside/network/INetDriver.h"
#include "outside/network/transport/ReceiveQueues.h"

class CInProcessNetDriver : public CTRefCount<INetDriver> {
public:
    ~CInProcessNetDriver() override;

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
    // A packet is in its receiver's queue once sent.
    size_t GetQueuedBytes(int) override { return 0; }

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
    // Another driver of the same game and our peer id on its side.
    struct SLink {
        CInProcessNetDriver* driver;
        int remotePeer;
    };
    struct SFoundServer {
        int port;
        SNetServerInfo info;
    };

    // Every driver of the process that serves, in the order they started.
    static std::vector<CInProcessNetDriver*>& Hosts();

    std::string GetAddressText() const;
    // Links the two drivers and tells each of the other.
    static void Link(CInProcessNetDriver* first, CInProcessNetDriver* second);
    void Unlink(int peer, bool tellPeer);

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
    CInProcessNetDriver* pHost = nullptr;
    int nNextPeer = 1;
    std::map<int, SLink> mPeers;
    std::map<int, float> mPeerLags;
    // Never held nor delayed: the console's requests are only noted.
    CReceiveQueues oQueues;
    std::vector<SFoundServer> vFoundServers;
    int nPauses = 0;
    int nUnpauses = 0;
    int nLag = -1;
};
