#pragma once
// A UDP relay on 127.0.0.1 between one client and one server, for the tests
// of what a link's losses do to the peers at its ends. The client sends to
// the relay's port; the relay forwards each datagram from a socket of its own
// to the server, and the server's answers back to the client, on a thread of
// its own. Each datagram is first given to the filter of its way, which may
// change it or keep it back (return false: it is lost). The filters run on
// the relay's thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class CUdpRelay {
public:
    using Filter = std::function<bool(std::vector<uint8_t>* datagram)>;

    CUdpRelay(uint16_t serverPort, Filter toServer, Filter toClient)
        : pToServer(std::move(toServer)), pToClient(std::move(toClient)) {
        oServer.sin_family = AF_INET;
        oServer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        oServer.sin_port = htons(serverPort);
        nClientSide = OpenSocket();
        nServerSide = OpenSocket();
        if (nClientSide >= 0 && nServerSide >= 0)
            oThread = std::thread([this] { Run(); });
    }
    ~CUdpRelay() {
        bStop = true;
        if (oThread.joinable())
            oThread.join();
        for (const int socket : {nClientSide, nServerSide})
            if (socket >= 0)
                close(socket);
    }
    CUdpRelay(const CUdpRelay&) = delete;
    CUdpRelay& operator=(const CUdpRelay&) = delete;

    // The port the client sends to; 0 when the relay could not start.
    uint16_t Port() const {
        sockaddr_in own{};
        socklen_t length = sizeof own;
        if (!oThread.joinable() || getsockname(nClientSide, reinterpret_cast<sockaddr*>(&own), &length) != 0)
            return 0;
        return ntohs(own.sin_port);
    }

private:
    static int OpenSocket() {
        const int opened = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Room for a burst of a peer's window and more, so that the relay
        // loses nothing the filters did not mean to.
        const int bufferBytes = 8 << 20;
        const auto sized = [&] {
            return setsockopt(opened, SOL_SOCKET, SO_RCVBUFFORCE, &bufferBytes, sizeof bufferBytes) == 0 ||
                   setsockopt(opened, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes) == 0;
        };
        if (opened >= 0 && (bind(opened, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 || !sized())) {
            close(opened);
            return -1;
        }
        return opened;
    }

    void Run() {
        constexpr int POLL_MS = 5;
        pollfd sockets[] = {{nClientSide, POLLIN, 0}, {nServerSide, POLLIN, 0}};
        std::vector<uint8_t> datagram(1 << 16);
        while (!bStop) {
            if (poll(sockets, 2, POLL_MS) <= 0)
                continue;
            Forward(nClientSide, nServerSide, &oServer, true, &datagram);
            Forward(nServerSide, nClientSide, &oClient, false, &datagram);
        }
    }

    // Everything waiting on `from`, each datagram through its way's filter.
    void Forward(int from, int to, const sockaddr_in* destination, bool toServer,
                 std::vector<uint8_t>* buffer) {
        for (;;) {
            sockaddr_in sender{};
            socklen_t length = sizeof sender;
            buffer->resize(1 << 16);
            const ssize_t got = recvfrom(from, buffer->data(), buffer->size(), 0,
                                         reinterpret_cast<sockaddr*>(&sender), &length);
            if (got < 0)
                return;
            buffer->resize(static_cast<size_t>(got));
            if (toServer)
                oClient = sender;
            else if (oClient.sin_port == 0)
                continue;
            const Filter& filter = toServer ? pToServer : pToClient;
            if (filter && !filter(buffer))
                continue;
            sendto(to, buffer->data(), buffer->size(), 0, reinterpret_cast<const sockaddr*>(destination),
                   sizeof *destination);
        }
    }

    Filter pToServer;
    Filter pToClient;
    sockaddr_in oServer{};
    // Where the client sends from; known from its first datagram.
    sockaddr_in oClient{};
    int nClientSide = -1;
    int nServerSide = -1;
    std::atomic<bool> bStop = false;
    std::thread oThread;
};
