#pragma once
// What the online service's drivers share: one connection to the lobby
// (OSTENVAL_LOBBY, platform/gamespy/LobbySettings.h), opened on demand and
// proved with the title ("GameSpyGameName") and its key; what the lobby
// sends is taken in by IsActive and the calls that read it. These drivers
// carry no game: the transport's other operations do nothing.

#include <memory>

#include "outside/network/INetDriver.h"
#include "platform/gamespy/LobbyLink.h"

class CLobbyDriver : public CTRefCount<INetDriver> {
public:
    bool Init(int version, int port, bool client) override;
    // False once the lobby's connection has ended, or before it was opened.
    bool IsActive() override { return Service(); }
    int GetError() override { return nError; }
    bool Connect(INetAddress* /*address*/, IDataStream* /*greeting*/) override { return false; }
    bool StartServer() override { return false; }
    void SetServerInfo(const SNetServerInfo& /*info*/) override {}
    // Ends the lobby's connection.
    void Shutdown() override { pLink.reset(); }
    void StartAccepting() override {}
    void StopAccepting() override {}
    bool EnumerateServers(int /*index*/, INetAddress* /*address*/, int* /*flag*/, float* /*value*/,
                          SNetServerInfo* /*description*/) override {
        return false;
    }
    void RefreshServers() override {}
    void Broadcast(IDataStream* /*stream*/) override {}
    bool Send(int /*peer*/, IDataStream* /*stream*/) override { return false; }
    void Disconnect(int /*peer*/) override {}
    float GetPing(int /*peer*/) override { return -1.0f; }
    float GetPeerLag(int /*peer*/) override { return 0.0f; }
    bool ReceiveMain(int* /*kind*/, int* /*peer*/, char* /*address*/, IDataStream* /*stream*/) override {
        return false;
    }
    void RouteCodes(int /*queue*/, const std::vector<uint8_t>& /*codes*/) override {}
    bool Receive(int* /*kind*/, int* /*peer*/, char* /*address*/, IDataStream* /*stream*/,
                 int /*queue*/) override {
        return false;
    }
    void Pause() override {}
    void Unpause() override {}
    void SetLag(int /*lag*/) override {}
    size_t GetQueuedBytes(int /*peer*/) override { return 0; }

protected:
    void ClearContents() override { Shutdown(); }
    // Connects and sends the title unless connected; false, with the error
    // set, when the lobby cannot be reached.
    bool Open();
    // Takes every message that has arrived; false once the connection has
    // ended.
    bool Service();
    void SendToLobby(const SLobbyMessage& message);
    bool IsOpen() const { return pLink != nullptr; }
    virtual void Take(const SLobbyMessage& message) = 0;

private:
    std::unique_ptr<CLobbyLink> pLink;
    int nError = NET_ERROR_NONE;
};
