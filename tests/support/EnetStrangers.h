#pragma once
// Strangers that speak ENet to a host of ours on 127.0.0.1, for the tests of
// what they can make it hold. CRawEnetPeer is a peer written from the wire
// format alone (<enet/protocol.h>), so that it can send what ENet's own
// peers never would: it connects, acknowledges what the host sends reliably
// so that the host keeps it, and sends reliable packets whole, or begun and
// never finished, or begun with a claim of more fragments than their bytes
// need, and unreliable ones. Its datagrams leave in batches, each closed by
// a ping whose acknowledgement says the host has read the batch, so that
// none is lost to a full socket buffer. ConnectFromOneAddress asks one host
// for many connections from one address at once.

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

// Guard of every wait on a stranger: only a hang reaches it.
constexpr auto ENET_STRANGER_WAIT_LIMIT = std::chrono::seconds(60);
// The most of its largest packets a host of ours holds for one peer of those
// begun and never finished: its bound, and the one begun below it.
constexpr size_t ENET_HELD_PACKETS = 5;

class CRawEnetPeer {
public:
    // The page that the peer writes one byte into, of each packet it begins.
    static constexpr size_t PAGE_BYTES = 4096;

    // Asks `to` for a connection of `channels` channels; `data` is the
    // request's data word.
    CRawEnetPeer(const ENetAddress& to, uint32_t channels, uint32_t data) {
        nSocket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The host acknowledges every fragment it takes: room for a batch's.
        const int receiveBytes = 1 << 20;
        if (nSocket >= 0 &&
            (bind(nSocket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
             setsockopt(nSocket, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes) != 0)) {
            close(nSocket);
            nSocket = -1;
        }
        if (nSocket >= 0)
            Connect(to, channels, data);
    }
    ~CRawEnetPeer() {
        if (nSocket >= 0)
            close(nSocket);
    }
    CRawEnetPeer(const CRawEnetPeer&) = delete;
    CRawEnetPeer& operator=(const CRawEnetPeer&) = delete;

    // False when no socket could be opened and aimed at the host.
    bool IsOpen() const { return nSocket >= 0; }

    // One reliable packet on `channel`, small enough for one datagram.
    void SendReliable(uint8_t channel, const std::vector<uint8_t>& bytes) {
        SendNumbered(channel, NextSequence(channel), bytes);
    }

    // One unreliable packet on `channel`, small enough for one datagram. It
    // follows the last reliable one sent or left out, and ENet holds it
    // until that one has come.
    void SendUnreliable(uint8_t channel, const std::vector<uint8_t>& bytes) {
        ENetProtocolSendUnreliable command{};
        command.header.command = ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE;
        command.header.channelID = channel;
        command.header.reliableSequenceNumber = htons(aSequences[channel]);
        command.unreliableSequenceNumber = htons(++aUnreliableSequences[channel]);
        command.dataLength = htons(static_cast<uint16_t>(bytes.size()));
        Queue(Bytes(command), bytes);
    }

    // Skips one reliable sequence number of `channel`, and gives it:
    // whatever follows on it waits for that packet, which comes only if
    // SendLeftOut sends it.
    uint16_t LeaveOut(uint8_t channel) { return NextSequence(channel); }

    // The reliable packet left out as `sequence` of `channel`.
    void SendLeftOut(uint8_t channel, uint16_t sequence, const std::vector<uint8_t>& bytes) {
        SendNumbered(channel, sequence, bytes);
    }

    // Begins `packets` reliable packets of `packetBytes` each on `channel`,
    // numbered as ENet numbers fragments, with one byte into each page of
    // each; the last fragment of every one is never sent.
    void BeginUnfinished(uint8_t channel, size_t packets, size_t packetBytes) {
        const uint32_t pages = static_cast<uint32_t>((packetBytes + PAGE_BYTES - 1) / PAGE_BYTES);
        const uint32_t fragments = pages + 1;
        for (size_t packet = 0; packet < packets; ++packet) {
            const uint16_t start = static_cast<uint16_t>(aSequences[channel] + 1);
            aSequences[channel] = static_cast<uint16_t>(aSequences[channel] + fragments);
            for (uint32_t page = 0; page < pages; ++page)
                QueueFragmentByte(
                    channel, start, page,
                    {fragments, static_cast<uint32_t>(packetBytes), page * uint32_t{PAGE_BYTES}});
        }
    }

    // Begins `packets` reliable packets on `channel`, one sequence number
    // each: of each only its first fragment, a byte, which claims
    // `fragments` fragments for a packet of `packetBytes`, whatever these
    // need.
    void BeginClaiming(uint8_t channel, size_t packets, uint32_t packetBytes, uint32_t fragments) {
        for (size_t packet = 0; packet < packets; ++packet) {
            const uint16_t start = NextSequence(channel);
            QueueFragmentByte(channel, start, 0, {fragments, packetBytes, 0});
        }
    }

    // Whether the host has ended the connection.
    bool WasEnded() const { return bGone; }

    // Services the connection until the host has read everything queued,
    // running `service` between looks so that a host in the caller's process
    // reads; false when the host ended the connection or the guard ran out.
    bool Flush(const std::function<void()>& service) {
        const auto deadline = std::chrono::steady_clock::now() + ENET_STRANGER_WAIT_LIMIT;
        while (!bGone && std::chrono::steady_clock::now() < deadline) {
            service();
            Service(1);
            if (bConnected && vQueued.empty() && !bPinging)
                return true;
        }
        return false;
    }

private:
    static constexpr uint8_t CONTROL_CHANNEL = 0xFF;
    // As ENet's own peers pack their datagrams.
    static constexpr size_t DATAGRAM_BYTES = ENET_HOST_DEFAULT_MTU;
    static constexpr size_t DATAGRAM_COMMANDS = ENET_PROTOCOL_MAXIMUM_PACKET_COMMANDS;
    // Far fewer than fill the host's socket buffer.
    static constexpr size_t BATCH_DATAGRAMS = 16;

    void Connect(const ENetAddress& to, uint32_t channels, uint32_t data) {
        sockaddr_in host{};
        host.sin_family = AF_INET;
        host.sin_addr.s_addr = to.host;
        host.sin_port = htons(to.port);
        if (connect(nSocket, reinterpret_cast<sockaddr*>(&host), sizeof host) != 0) {
            close(nSocket);
            nSocket = -1;
            return;
        }
        ENetProtocolConnect command{};
        command.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_CONNECT);
        command.header.channelID = CONTROL_CHANNEL;
        command.header.reliableSequenceNumber = htons(NextSequence(CONTROL_CHANNEL));
        command.outgoingPeerID = htons(0);
        command.incomingSessionID = 0xFF;
        command.outgoingSessionID = 0xFF;
        command.mtu = htonl(ENET_HOST_DEFAULT_MTU);
        command.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        command.channelCount = htonl(channels);
        command.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        command.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        command.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        command.connectID = htonl(0x5EED1E55);
        command.data = htonl(data);
        SendDatagram({Bytes(command)});
    }

    // Reads what has come, waiting at most `waitMs` for it, acknowledges
    // what asks for it, and once the last batch was read sends the next.
    void Service(int waitMs) {
        pollfd readable = {nSocket, POLLIN, 0};
        poll(&readable, 1, waitMs);
        std::array<uint8_t, ENET_PROTOCOL_MAXIMUM_MTU> datagram;
        for (ssize_t got; (got = recv(nSocket, datagram.data(), datagram.size(), 0)) > 0;)
            Take(datagram.data(), static_cast<size_t>(got));
        if (bConnected && !bGone && !bPinging && !vQueued.empty())
            SendBatch();
    }

    template <typename T>
    static std::vector<uint8_t> Bytes(const T& command) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&command);
        return std::vector<uint8_t>(bytes, bytes + sizeof command);
    }

    uint16_t NextSequence(uint8_t channel) { return ++aSequences[channel]; }

    // What a fragment says of its packet.
    struct SFragmentClaim {
        uint32_t fragments;
        uint32_t packetBytes;
        uint32_t offset;
    };

    // Fragment `number` of the packet begun at `start`, one byte long.
    void QueueFragmentByte(uint8_t channel, uint16_t start, uint32_t number, const SFragmentClaim& claim) {
        ENetProtocolSendFragment command{};
        command.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT);
        command.header.channelID = channel;
        command.header.reliableSequenceNumber = htons(static_cast<uint16_t>(start + number));
        command.startSequenceNumber = htons(start);
        command.dataLength = htons(1);
        command.fragmentCount = htonl(claim.fragments);
        command.fragmentNumber = htonl(number);
        command.totalLength = htonl(claim.packetBytes);
        command.fragmentOffset = htonl(claim.offset);
        Queue(Bytes(command), {'f'});
    }

    void SendNumbered(uint8_t channel, uint16_t sequence, const std::vector<uint8_t>& bytes) {
        ENetProtocolSendReliable command{};
        command.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_SEND_RELIABLE);
        command.header.channelID = channel;
        command.header.reliableSequenceNumber = htons(sequence);
        command.dataLength = htons(static_cast<uint16_t>(bytes.size()));
        Queue(Bytes(command), bytes);
    }

    // A packet's command, then its bytes. Laid out in a vector of the whole
    // size: GCC's release build takes an empty packet appended to the
    // command for a read past its end.
    void Queue(const std::vector<uint8_t>& command, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> queued(command.size() + bytes.size());
        std::copy(command.begin(), command.end(), queued.begin());
        if (!bytes.empty())
            std::memcpy(queued.data() + command.size(), bytes.data(), bytes.size());
        vQueued.push_back(std::move(queued));
    }

    // A reliable command's byte: the host acknowledges it.
    static uint8_t Acknowledged(ENetProtocolCommand command) {
        return static_cast<uint8_t>(command | static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
    }

    void SendDatagram(const std::vector<std::vector<uint8_t>>& commands) {
        // Reliable commands count only in a datagram that carries its time.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        ENetProtocolHeader header{};
        header.peerID =
            htons(static_cast<uint16_t>(nPeerId | (nSession << ENET_PROTOCOL_HEADER_SESSION_SHIFT) |
                                        ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
        header.sentTime =
            htons(static_cast<uint16_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
        std::vector<uint8_t> datagram = Bytes(header);
        for (const std::vector<uint8_t>& command : commands)
            datagram.insert(datagram.end(), command.begin(), command.end());
        send(nSocket, datagram.data(), datagram.size(), 0);
    }

    void SendBatch() {
        for (size_t sent = 0; sent < BATCH_DATAGRAMS && !vQueued.empty(); ++sent) {
            std::vector<std::vector<uint8_t>> commands;
            size_t bytes = sizeof(ENetProtocolHeader);
            while (!vQueued.empty() && commands.size() < DATAGRAM_COMMANDS &&
                   bytes + vQueued.front().size() <= DATAGRAM_BYTES) {
                bytes += vQueued.front().size();
                commands.push_back(std::move(vQueued.front()));
                vQueued.pop_front();
            }
            SendDatagram(commands);
        }
        // In a datagram of its own, so that a command the host refused
        // before it cannot keep the host from reading it.
        ENetProtocolPing ping{};
        ping.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_PING);
        ping.header.channelID = CONTROL_CHANNEL;
        nPingSequence = NextSequence(CONTROL_CHANNEL);
        ping.header.reliableSequenceNumber = htons(nPingSequence);
        SendDatagram({Bytes(ping)});
        bPinging = true;
    }

    // A command's whole length at `at`, its data included; 0 when it is not
    // one or does not fit in `left`.
    static size_t CommandBytes(const uint8_t* at, size_t left) {
        ENetProtocol command{};
        std::memcpy(&command, at, std::min(left, sizeof command));
        switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK) {
            case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
                return Fitting(sizeof(ENetProtocolAcknowledge), left);
            case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
                return Fitting(sizeof(ENetProtocolVerifyConnect), left);
            case ENET_PROTOCOL_COMMAND_DISCONNECT:
                return Fitting(sizeof(ENetProtocolDisconnect), left);
            case ENET_PROTOCOL_COMMAND_PING:
                return Fitting(sizeof(ENetProtocolPing), left);
            case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT:
                return Fitting(sizeof(ENetProtocolBandwidthLimit), left);
            case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE:
                return Fitting(sizeof(ENetProtocolThrottleConfigure), left);
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                return Fitting(sizeof(ENetProtocolSendReliable) + ntohs(command.sendReliable.dataLength),
                               left);
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                return Fitting(sizeof(ENetProtocolSendUnreliable) + ntohs(command.sendUnreliable.dataLength),
                               left);
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                return Fitting(
                    sizeof(ENetProtocolSendUnsequenced) + ntohs(command.sendUnsequenced.dataLength), left);
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                return Fitting(sizeof(ENetProtocolSendFragment) + ntohs(command.sendFragment.dataLength),
                               left);
            default:
                return 0;
        }
    }

    static size_t Fitting(size_t bytes, size_t left) { return bytes <= left ? bytes : 0; }

    void Take(const uint8_t* datagram, size_t size) {
        if (size < sizeof(ENetProtocolHeader))
            return;
        ENetProtocolHeader header{};
        std::memcpy(&header, datagram, sizeof header);
        const uint16_t flags = ntohs(header.peerID) & ENET_PROTOCOL_HEADER_FLAG_MASK;
        // Hosts of ours neither compress nor checksum.
        if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
            return;
        const bool timed = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0;
        const uint16_t sentTime = timed ? ntohs(header.sentTime) : 0;
        std::vector<std::vector<uint8_t>> acknowledgements;
        for (size_t at = timed ? sizeof header : offsetof(ENetProtocolHeader, sentTime), length; at < size;
             at += length) {
            length = CommandBytes(datagram + at, size - at);
            if (length == 0)
                break;
            ENetProtocol command{};
            std::memcpy(&command, datagram + at, std::min(length, sizeof command));
            TakeCommand(command);
            if (command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) {
                ENetProtocolAcknowledge acknowledgement{};
                acknowledgement.header.command = ENET_PROTOCOL_COMMAND_ACKNOWLEDGE;
                acknowledgement.header.channelID = command.header.channelID;
                acknowledgement.header.reliableSequenceNumber = command.header.reliableSequenceNumber;
                acknowledgement.receivedReliableSequenceNumber = command.header.reliableSequenceNumber;
                acknowledgement.receivedSentTime = htons(sentTime);
                acknowledgements.push_back(Bytes(acknowledgement));
            }
        }
        if (!acknowledgements.empty())
            SendDatagram(acknowledgements);
    }

    void TakeCommand(const ENetProtocol& command) {
        switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK) {
            case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
                nPeerId = ntohs(command.verifyConnect.outgoingPeerID);
                nSession = command.verifyConnect.outgoingSessionID;
                bConnected = true;
                break;
            case ENET_PROTOCOL_COMMAND_DISCONNECT:
                bGone = true;
                break;
            case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
                if (bPinging && command.header.channelID == CONTROL_CHANNEL &&
                    ntohs(command.acknowledge.receivedReliableSequenceNumber) == nPingSequence)
                    bPinging = false;
                break;
            default:
                break;
        }
    }

    int nSocket = -1;
    // Before the host verifies the connection, ENet's "no peer yet".
    uint16_t nPeerId = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    uint16_t nSession = 0;
    bool bConnected = false;
    bool bGone = false;
    bool bPinging = false;
    uint16_t nPingSequence = 0;
    // The last reliable sequence number used on each channel.
    std::array<uint16_t, 256> aSequences{};
    // The last unreliable one on each channel.
    std::array<uint16_t, 256> aUnreliableSequences{};
    std::deque<std::vector<uint8_t>> vQueued;
};

// Packets too short for ENet's count of the bytes it holds, each of which
// it holds as a command when it follows one left out.
struct STinyFlood {
    const char* name;
    bool reliable;
    size_t bytes;
};
inline constexpr STinyFlood TINY_FLOODS[] = {
    {"reliable, empty", true, 0},
    {"reliable, a byte each", true, 1},
    {"unreliable, empty", false, 0},
};

// Leaves one reliable packet of `channel` out, then queues `packets` of
// `flood` behind it.
inline void QueueTinyFlood(CRawEnetPeer& stranger, uint8_t channel, const STinyFlood& flood, size_t packets) {
    stranger.LeaveOut(channel);
    const std::vector<uint8_t> bytes(flood.bytes, 't');
    for (size_t i = 0; i < packets; ++i) {
        if (flood.reliable)
            stranger.SendReliable(channel, bytes);
        else
            stranger.SendUnreliable(channel, bytes);
    }
}

// An ENet host of the test's own for `peers` connections, whose connections
// agree ENet's smallest MTU: it cuts its packets into the most fragments an
// honest sender does. Null when ENet or the socket fails.
inline ENetHost* CreateSmallestMtuHost(size_t peers, size_t channels) {
    ENetHost* host = enet_initialize() == 0 ? enet_host_create(nullptr, peers, channels, 0, 0) : nullptr;
    if (!host)
        return nullptr;
    // ENet gives a peer its host's MTU when it resets it, and asks for the
    // peer's when it connects.
    host->mtu = ENET_PROTOCOL_MINIMUM_MTU;
    for (size_t i = 0; i < host->peerCount; ++i)
        enet_peer_reset(&host->peers[i]);
    return host;
}

// Connections asked of the host at `to` at once, from one ENet host of the
// caller's own: how many the host took, and how many it never answered.
struct SAdmissions {
    size_t admitted = 0;
    size_t refused = 0;
};

// Asks for `attempts` connections and waits until each is taken or has
// timed out unanswered, running `service` between looks so that a host in
// the caller's process answers. A refused connection ends by its time-out,
// a few seconds; one taken is kept until the end.
inline SAdmissions ConnectFromOneAddress(const ENetAddress& to, size_t attempts,
                                         const std::function<void()>& service) {
    constexpr enet_uint32 REFUSAL_MS = 3000;
    SAdmissions admissions;
    if (enet_initialize() != 0)
        return admissions;
    ENetHost* asking = enet_host_create(nullptr, attempts, 1, 0, 0);
    if (!asking)
        return admissions;
    for (size_t i = 0; i < attempts; ++i)
        if (ENetPeer* peer = enet_host_connect(asking, &to, 1, 0))
            enet_peer_timeout(peer, 0, REFUSAL_MS, REFUSAL_MS);
    const auto deadline = std::chrono::steady_clock::now() + ENET_STRANGER_WAIT_LIMIT;
    ENetEvent event;
    while (admissions.admitted + admissions.refused < attempts &&
           std::chrono::steady_clock::now() < deadline) {
        service();
        if (enet_host_service(asking, &event, 1) <= 0)
            continue;
        // A connection taken and ended later, by the host's wait for a
        // title say, is still one it took.
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            event.peer->data = event.peer;
            ++admissions.admitted;
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && !event.peer->data) {
            ++admissions.refused;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    enet_host_destroy(asking);
    return admissions;
}
