#pragma once
// A UDP relay on 127.0.0.1 between one client and a server, for the tests of
// what ENet peers do when a datagram is lost: the client sends to the
// relay's port, the server sees the relay's other socket as its client. On
// its own thread, each datagram is passed on as it comes, after `delay`
// when one is given (the link's time each way), except those kept back: once
// armed, every datagram from the server that carries the first reliable
// command (or fragment) on a chosen channel, resends included, for a while.
// Its sockets' buffers are sized so that a burst of a host's datagrams is not
// lost on its way through.

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/enet/DatagramCommands.h"

class CDatagramRelay {
public:
    using Clock = std::chrono::steady_clock;

    // Relays to the server at 127.0.0.1:`serverPort`; IsOpen says whether
    // both sockets were bound.
    explicit CDatagramRelay(int serverPort, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : oDelay(delay) {
        oServer.sin_family = AF_INET;
        oServer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        oServer.sin_port = htons(static_cast<uint16_t>(serverPort));
        for (int& socketFd : vSockets)
            socketFd = OpenSocket();
        if (IsOpen())
            oThread = std::thread([this] { Run(); });
    }
    ~CDatagramRelay() {
        bStop = true;
        if (oThread.joinable())
            oThread.join();
        for (const int socketFd : vSockets)
            if (socketFd >= 0)
                close(socketFd);
    }
    CDatagramRelay(const CDatagramRelay&) = delete;
    CDatagramRelay& operator=(const CDatagramRelay&) = delete;

    bool IsOpen() const { return vSockets[CLIENT_SIDE] >= 0 && vSockets[SERVER_SIDE] >= 0; }
    // The port the client sends to.
    int Port() const {
        sockaddr_in own{};
        socklen_t length = sizeof own;
        getsockname(vSockets[CLIENT_SIDE], reinterpret_cast<sockaddr*>(&own), &length);
        return ntohs(own.sin_port);
    }

    // From now, keeps back for `hold` every datagram from the server that
    // carries the first reliable command on `channel` it sends after this
    // call, counted from when that command first comes.
    void KeepBackFirstReliable(uint8_t channel, std::chrono::milliseconds hold) {
        const std::lock_guard<std::mutex> lock(oLock);
        oKeepBack = SKeepBack{channel, hold, std::nullopt, Clock::time_point{}};
    }
    // The datagrams kept back so far.
    size_t KeptBack() const { return nKeptBack; }

private:
    static constexpr size_t CLIENT_SIDE = 0;
    static constexpr size_t SERVER_SIDE = 1;
    // Room for every datagram a host sends in a burst, several times over.
    static constexpr int BUFFER_BYTES = 8 << 20;
    static constexpr size_t DATAGRAM_BYTES = 65536;

    struct SKeepBack {
        uint8_t channel;
        std::chrono::milliseconds hold;
        std::optional<uint16_t> sequence;
        Clock::time_point until;
    };
    struct SDelayed {
        Clock::time_point due;
        size_t toSide;
        std::vector<uint8_t> bytes;
    };

    static int OpenSocket() {
        const int socketFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socketFd < 0)
            return -1;
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The system may hold the buffers below what is asked: the largest
        // it allows then.
        for (const int option : {SO_RCVBUFFORCE, SO_RCVBUF, SO_SNDBUFFORCE, SO_SNDBUF})
            setsockopt(socketFd, SOL_SOCKET, option, &BUFFER_BYTES, sizeof BUFFER_BYTES);
        if (bind(socketFd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
            close(socketFd);
            return -1;
        }
        return socketFd;
    }

    void Run() {
        std::vector<uint8_t> datagram(DATAGRAM_BYTES);
        while (!bStop) {
            std::array<pollfd, 2> polled{};
            for (size_t side = 0; side < polled.size(); ++side)
                polled[side] = {vSockets[side], POLLIN, 0};
            poll(polled.data(), polled.size(), 1);
            for (size_t side = 0; side < polled.size(); ++side) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                for (ssize_t got; (got = recvfrom(vSockets[side], datagram.data(), datagram.size(), 0,
                                                  reinterpret_cast<sockaddr*>(&from), &length)) >= 0;
                     length = sizeof from) {
                    if (side == CLIENT_SIDE)
                        oClient = from;
                    const std::vector<uint8_t> bytes(datagram.begin(), datagram.begin() + got);
                    if (side == SERVER_SIDE && IsKeptBack(bytes))
                        ++nKeptBack;
                    else
                        vDelayed.push_back({Clock::now() + oDelay, 1 - side, bytes});
                }
            }
            for (; !vDelayed.empty() && vDelayed.front().due <= Clock::now(); vDelayed.pop_front())
                Pass(vDelayed.front());
        }
    }

    void Pass(const SDelayed& delayed) {
        const sockaddr_in& to = delayed.toSide == SERVER_SIDE ? oServer : oClient;
        sendto(vSockets[delayed.toSide], delayed.bytes.data(), delayed.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    bool IsKeptBack(const std::vector<uint8_t>& datagram) {
        const std::lock_guard<std::mutex> lock(oLock);
        if (!oKeepBack)
            return false;
        SKeepBack& keepBack = *oKeepBack;
        if (keepBack.sequence && Clock::now() >= keepBack.until) {
            oKeepBack.reset();
            return false;
        }
        bool carries = false;
        ForEachDatagramCommand(datagram.data(), datagram.size(),
                               [&](const ENetProtocol& command, const uint8_t*, size_t) {
                                   const uint8_t number = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
                                   if (command.header.channelID != keepBack.channel ||
                                       (number != ENET_PROTOCOL_COMMAND_SEND_RELIABLE &&
                                        number != ENET_PROTOCOL_COMMAND_SEND_FRAGMENT))
                                       return;
                                   const uint16_t sequence = ntohs(command.header.reliableSequenceNumber);
                                   if (!keepBack.sequence) {
                                       keepBack.sequence = sequence;
                                       keepBack.until = Clock::now() + keepBack.hold;
                                   }
                                   carries = carries || sequence == *keepBack.sequence;
                               });
        return carries;
    }

    const std::chrono::milliseconds oDelay;
    sockaddr_in oServer{};
    sockaddr_in oClient{};
    std::array<int, 2> vSockets{-1, -1};
    std::atomic<bool> bStop{false};
    std::atomic<size_t> nKeptBack{0};
    std::mutex oLock;
    std::optional<SKeepBack> oKeepBack;
    std::deque<SDelayed> vDelayed;
    std::thread oThread;
};
