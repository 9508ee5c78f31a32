#pragma once
// The network drivers' tests: ports free on this machine, the OSTENVAL_NET_*
// settings for a scope, and drivers serviced until something holds or a
// time limit passes, so that no wait of a test is unbounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "outside/network/INetDriver.h"
#include "tests/outside/network/TestPorts.h"
#include "tests/support/MemoryStreams.h"

using namespace std::chrono_literals;

// Long enough for ENet's slowest step under the sanitizers, short enough to
// end a stuck test quickly.
constexpr auto NET_WAIT_LIMIT = std::chrono::milliseconds(8000);
// How long a test lets what would still arrive do so before it checks
// that nothing did.
constexpr auto NET_QUIET_PERIOD = std::chrono::milliseconds(300);

// A UDP port the system chooses as free on `host` now, bound, read and let
// go; 0 when no socket could be bound.
inline int SystemUdpPort(const char* host) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, host, &address.sin_addr);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A port free on every one of the addresses, with the peer ports after it
// (tests/outside/network/TestPorts.h); when every block is taken, one the
// system chooses, free on them all, without that guarantee. 0 when none was
// found.
inline int FreeUdpPortOnAll(const std::vector<const char*>& hosts) {
    if (const int port = TakeTestGamePort(hosts); port != 0)
        return port;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = SystemUdpPort(hosts.front());
        bool free = port != 0;
        for (size_t i = 1; free && i < hosts.size(); ++i)
            free = IsUdpPortFree(hosts[i], port);
        if (free)
            return port;
    }
    return 0;
}

// A port free on `host` now, as FreeUdpPortOnAll.
inline int FreeUdpPort(const char* host = "127.0.0.1") { return FreeUdpPortOnAll({host}); }

// An IPv4 address in network order, as ENetAddress.host holds it.
inline uint32_t Ipv4Address(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

// Environment variables set for the object's life; each is put back as it
// was (or removed) at the end.
class CScopedEnvironment {
public:
    CScopedEnvironment() = default;
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;
    ~CScopedEnvironment() {
        for (const auto& [name, value] : mSaved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

    void Set(const std::string& name, const std::string& value) {
        if (!mSaved.count(name)) {
            const char* old = std::getenv(name.c_str());
            mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::optional<std::string>> mSaved;
};

// One event taken from a driver.
struct SEventSeen {
    int kind = -1;
    int peer = -1;
    std::string address;
    std::string packet;
    bool operator==(const SEventSeen&) const = default;
};

// The drivers that a test keeps alive, as the pumps take them.
inline std::vector<INetDriver*> DriverList(const std::vector<CRefPtr<INetDriver>>& kept) {
    std::vector<INetDriver*> drivers;
    for (const CRefPtr<INetDriver>& driver : kept)
        drivers.push_back(driver.Get());
    return drivers;
}

// Every event a queue holds now (-1: the main queue).
inline std::vector<SEventSeen> Drain(INetDriver* driver, int queue = -1) {
    std::vector<SEventSeen> events;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    char address[NET_ADDRESS_TEXT_SIZE];
    SEventSeen event;
    while (queue < 0 ? driver->ReceiveMain(&event.kind, &event.peer, address, stream)
                     : driver->Receive(&event.kind, &event.peer, address, stream, queue)) {
        event.address = address;
        event.packet = StreamText(stream);
        events.push_back(event);
    }
    return events;
}

// Services every driver (IsActive takes in what has arrived) until `done`
// holds or NET_WAIT_LIMIT passes; what `done` says at the end.
template <class F>
bool PumpUntil(const std::vector<INetDriver*>& drivers, F done,
               std::chrono::milliseconds limit = NET_WAIT_LIMIT) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (INetDriver* driver : drivers)
            driver->IsActive();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
}

// Services the drivers for a while, so that anything on its way arrives.
inline void PumpFor(const std::vector<INetDriver*>& drivers, std::chrono::milliseconds period) {
    PumpUntil(
        drivers, [] { return false; }, period);
}

// The events of `driver`'s queue until there are `count` of them, the
// drivers serviced meanwhile; fewer when the time limit passed first.
inline std::vector<SEventSeen> Collect(const std::vector<INetDriver*>& drivers, INetDriver* driver,
                                       size_t count, int queue = -1) {
    std::vector<SEventSeen> events;
    PumpUntil(drivers, [&] {
        for (SEventSeen& event : Drain(driver, queue))
            events.push_back(std::move(event));
        return events.size() >= count;
    });
    return events;
}
