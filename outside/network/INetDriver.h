#pragma once
// The network module's transport (identifiers 0x100Dxxxx). The program
// creates a game driver at start (class and singleton 0x100D0002); the
// multiplayer code creates further drivers for the online service's
// announcement (0x100D0004) and browsing (0x100D0005). A host serves and
// accepts connections; a client connects to it. Every connected machine is a
// peer of every other, known by a peer id of the driver's own; packets are
// whole streams of bytes and arrive as events, in order, on the driver's
// main receive queue or on a queue chosen by their first byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"

class INetAddress;

constexpr int NETWORK_MODULE_ID = 0x100D0001;
constexpr int CLASS_ID_NET_DRIVER = 0x100D0002;
constexpr int SINGLETON_NET_DRIVER = 0x100D0002;
constexpr int CLASS_ID_NET_ANNOUNCE_DRIVER = 0x100D0004;
constexpr int CLASS_ID_NET_BROWSE_DRIVER = 0x100D0005;

// Ports of games, and of the online service's announcement and browsing.
constexpr int NET_GAME_PORT = 8889;
constexpr int NET_ONLINE_PORT = 9089;

// What a received event is.
enum ENetEventKind {
    NET_EVENT_CONNECTED = 0,
    NET_EVENT_DISCONNECTED = 1,
    NET_EVENT_DIRECT_PACKET = 2,  // sent to this peer alone
    NET_EVENT_BROADCAST_PACKET = 3,
    NET_EVENT_CONNECT_FAILED = 4,  // a client's connection
};

// Why a driver stopped, as GetError answers.
enum ENetError {
    NET_ERROR_NONE = 0,
    NET_ERROR_NO_SERVER = 1,
    NET_ERROR_WRONG_VERSION = 2,
    NET_ERROR_CONNECTION_LOST = 3,
};

// The room of the receive calls' address text, its zero included.
constexpr int NET_ADDRESS_TEXT_SIZE = 512;

// A hosted game as the host announces it and the browsers find it.
struct SNetServerInfo {
    std::wstring gameName;
    int port = 0;
    std::wstring mapName;
    std::string gameType;
    int currentPlayers = 0;
    int maxPlayers = 0;
    // 3 in the staging room, 2 while the game runs.
    int state = 0;
    uint8_t passwordRequired = 0;
    std::string modName;
    std::string modVersion;
    // The game settings in their wire form; null when there are none.
    CRefPtr<IDataStream> settings;
};

class INetDriver : public IRefCount {
public:
    // Games of another version cannot connect to each other.
    virtual bool Init(int version, int port, bool client) = 0;
    // False once the connection is gone (or was never made).
    virtual bool IsActive() = 0;
    // An ENetError.
    virtual int GetError() = 0;
    // The client's connection; it ends in a connection event or a failure
    // event. The greeting's bytes are not used.
    virtual bool Connect(INetAddress* address, IDataStream* greeting) = 0;
    virtual bool StartServer() = 0;
    // The description that browsers find while the host serves.
    virtual void SetServerInfo(const SNetServerInfo& info) = 0;
    // Ends every connection and stops serving.
    virtual void Shutdown() = 0;
    virtual void StartAccepting() = 0;
    virtual void StopAccepting() = 0;
    // Server `index` (0, 1, 2 ...) of the last refreshed list: its address,
    // a flag, its ping and its description; false past the end.
    virtual bool EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                                  SNetServerInfo* description) = 0;
    virtual void RefreshServers() = 0;
    // The stream's whole content to every other peer, as a broadcast packet.
    virtual void Broadcast(IDataStream* stream) = 0;
    // The stream's whole content to one peer; false when it is not connected.
    virtual bool Send(int peer, IDataStream* stream) = 0;
    // The peer then sees this machine's connection end.
    virtual void Disconnect(int peer) = 0;
    // Seconds; -1 when unknown.
    virtual float GetPing(int peer) = 0;
    // How long the peer has not been heard, in seconds.
    virtual float GetPeerLag(int peer) = 0;
    // The next event of the main queue: its kind, its peer, the peer's
    // address as text (into NET_ADDRESS_TEXT_SIZE bytes) and the packet, from
    // its first byte, written to the stream at its start. False when none.
    virtual bool ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) = 0;
    // Packets whose first byte is one of `codes` go to receive queue `queue`.
    virtual void RouteCodes(int queue, const std::vector<uint8_t>& codes) = 0;
    // ReceiveMain on receive queue `queue`.
    virtual bool Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) = 0;
    // The developer console's network commands: hold the game's traffic,
    // let it go again, and delay it artificially by `lag` milliseconds.
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
    virtual void SetLag(int lag) = 0;
    // The bytes sent to the peer that it has not taken yet, waiting on this
    // machine or on their way; 0 for an unknown peer. A sender of much
    // sends on as this falls rather than all at once.
    virtual size_t GetQueuedBytes(int peer) = 0;

protected:
    ~INetDriver() = default;
};
