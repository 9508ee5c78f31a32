#pragma once
// Game ports for tests that run beside other test processes on one machine.
// A game binds its port and its clients the NET_PEER_PORTS after it, so a
// test needs that whole range to itself: a port the system chose and let go
// may be taken again by any socket of any process before the game binds it,
// and a client of another test may bind a port of ours. So ports come in
// blocks below the system's ephemeral ports (which sockets bound to port 0
// take), each block claimed with a lock file that every test process of the
// machine honours. A process keeps its blocks for its life (the lock goes
// with the process, however it ends) and deals them out again in turn once
// it holds TEST_PORT_BLOCKS_KEPT, each time only when the whole block is free.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "outside/network/NetSettings.h"

constexpr int TEST_PORT_FIRST = 16384;
// A game port and its peer ports, with a gap to the next block.
constexpr int TEST_PORT_BLOCK = 40;
constexpr int TEST_PORT_BLOCKS = 400;
// The blocks a process claims before it deals out its own again.
constexpr size_t TEST_PORT_BLOCKS_KEPT = 8;
static_assert(TEST_PORT_BLOCK > NET_PEER_PORTS);
// Linux's ephemeral ports start at 32768 unless the machine was set up
// otherwise.
static_assert(TEST_PORT_FIRST + TEST_PORT_BLOCK * TEST_PORT_BLOCKS <= 32768);

// Whether a UDP socket can bind the port on `host` now.
inline bool IsUdpPortFree(const char* host, int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host, &address.sin_addr);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

// Whether the block's game port and peer ports are all free on every host.
inline bool IsTestPortBlockFree(int first, const std::vector<const char*>& hosts) {
    for (int port = first; port <= first + NET_PEER_PORTS; ++port) {
        for (const char* host : hosts) {
            if (!IsUdpPortFree(host, port))
                return false;
        }
    }
    return true;
}

// Claims, for the process's life, a block that no other process holds and
// that is free on every host; its first port, 0 when none is left.
inline int ClaimTestPortBlock(const std::vector<const char*>& hosts) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "ostenval-test-ports";
    std::filesystem::create_directories(folder, error);
    // Processes started together look from different blocks first.
    const int start = static_cast<int>(getpid() % TEST_PORT_BLOCKS);
    for (int i = 0; i < TEST_PORT_BLOCKS; ++i) {
        const int first = TEST_PORT_FIRST + (start + i) % TEST_PORT_BLOCKS * TEST_PORT_BLOCK;
        const std::string lockName = (folder / std::to_string(first)).string();
        const int fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && IsTestPortBlockFree(first, hosts))
            return first;  // the open lock file holds the block
        close(fd);
    }
    return 0;
}

// A game port whose peer ports are free too on every host, kept from every
// other test process that takes its ports here; 0 when none was found.
inline int TakeTestGamePort(const std::vector<const char*>& hosts) {
    static std::mutex guard;
    static std::vector<int> owned;
    static size_t nextOwned = 0;
    const std::lock_guard<std::mutex> lock(guard);
    if (owned.size() >= TEST_PORT_BLOCKS_KEPT) {
        for (size_t i = 0; i < owned.size(); ++i) {
            const int first = owned[nextOwned++ % owned.size()];
            if (IsTestPortBlockFree(first, hosts))
                return first;
        }
    }
    const int first = ClaimTestPortBlock(hosts);
    if (first != 0)
        owned.push_back(first);
    return first;
}
