#pragma once
// Network drivers in child processes of a test, so that they talk over real
// sockets and one of them can die or freeze while the others go on. The
// parent drives each child through a socket pair of text lines (host, connect,
// broadcast a packet, tell a peer's lag); the child services its driver every
// few milliseconds and reports, through the same channel, every event it takes
// and the answer to every command. The parent reads the reports only while it
// waits, and every wait has a limit. A child ends when the group ends (killed
// and reaped, whatever the test did), when the parent dies, when its command
// channel closes, or at the latest after a fixed life.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "outside/network/INetDriver.h"
#include "outside/network/NetAddress.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace NChildDrivers {

using Clock = std::chrono::steady_clock;

// Short enough that the driver is serviced as a game's frame loop would.
constexpr int SERVICE_PERIOD_MS = 5;
// A child left behind by a parent that could not kill it still ends.
constexpr auto CHILD_LIFE_LIMIT = std::chrono::seconds(120);

// Packets travel through the text channel as hexadecimal, whatever bytes they hold.
inline std::string ToHex(const std::string& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex.empty() ? "-" : hex;
}

inline std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A channel whose other end is gone fails the write instead of raising SIGPIPE.
inline bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t got = send(fd, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (got <= 0)
            return false;
        written += static_cast<size_t>(got);
    }
    return true;
}

// Takes the complete lines from `pending`, leaving a partial one there.
inline std::vector<std::string> TakeLines(std::string& pending) {
    std::vector<std::string> lines;
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        lines.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return lines;
}

// The child's side: one command line, answered with a "done" line or a lag.
inline void Obey(INetDriver* driver, const std::string& line, int channel) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    bool done = false;
    if (verb == "host") {
        int version = 0;
        words >> version;
        done = driver->Init(version, NET_GAME_PORT, false) && driver->StartServer();
        driver->StartAccepting();
    } else if (verb == "connect") {
        int version = 0;
        std::string host;
        words >> version >> host;
        CRefPtr<CNetAddress> address = new CNetAddress;
        done = driver->Init(version, NET_GAME_PORT, true) && address->Resolve(host.c_str(), NET_GAME_PORT) &&
               driver->Connect(address, MemoryStream(""));
    } else if (verb == "broadcast") {
        std::string hex;
        words >> hex;
        driver->Broadcast(MemoryStream(FromHex(hex)));
        done = true;
    } else if (verb == "lag") {
        int peer = 0;
        words >> peer;
        char answer[64];
        std::snprintf(answer, sizeof answer, "lag %d %.3f\n", peer, driver->GetPeerLag(peer));
        WriteAll(channel, answer);
        return;
    }
    WriteAll(channel, "done " + verb + (done ? " 1\n" : " 0\n"));
}

inline void ReportEvents(INetDriver* driver, int channel) {
    for (const SEventSeen& event : Drain(driver))
        WriteAll(channel, "event " + std::to_string(event.kind) + " " + std::to_string(event.peer) + " " +
                              ToHex(event.address) + " " + ToHex(event.packet) + "\n");
}

// The child's whole life; never returns into the test program.
[[noreturn]] inline void ServeCommands(const std::function<CRefPtr<INetDriver>()>& make, int channel) {
    const auto end = Clock::now() + CHILD_LIFE_LIMIT;
    {
        CRefPtr<INetDriver> driver = make();
        std::string pending;
        while (Clock::now() < end) {
            pollfd readable = {channel, POLLIN, 0};
            if (poll(&readable, 1, SERVICE_PERIOD_MS) > 0) {
                char buffer[4096];
                const ssize_t got = read(channel, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                pending.append(buffer, static_cast<size_t>(got));
            }
            for (const std::string& line : TakeLines(pending))
                Obey(driver, line, channel);
            ReportEvents(driver, channel);
        }
    }
    // Neither the test program's exit handlers nor its leak check belong to the child.
    _exit(0);
}

}  // namespace NChildDrivers

class CChildDrivers {
public:
    // `make` runs in each child to make its driver.
    explicit CChildDrivers(std::function<CRefPtr<INetDriver>()> make) : pMake(std::move(make)) {}
    ~CChildDrivers() {
        for (size_t i = 0; i < vChildren.size(); ++i)
            Kill(static_cast<int>(i));
    }
    CChildDrivers(const CChildDrivers&) = delete;
    CChildDrivers& operator=(const CChildDrivers&) = delete;

    // Forks a child with a fresh driver; its index, or -1 when it could not start.
    int Start() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return -1;
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            // Another child's channel left open here would keep it from seeing its parent go.
            for (const SChild& other : vChildren)
                if (other.channel >= 0)
                    close(other.channel);
            close(ends[0]);
            NChildDrivers::ServeCommands(pMake, ends[1]);
        }
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            return -1;
        }
        SChild child;
        child.pid = pid;
        child.channel = ends[0];
        vChildren.push_back(child);
        return static_cast<int>(vChildren.size()) - 1;
    }

    // One command line: "host <version>", "connect <version> <host>",
    // "broadcast <hex bytes>" or "lag <peer>". False when the child is gone.
    bool Tell(int child, const std::string& command) {
        const SChild& target = vChildren.at(static_cast<size_t>(child));
        return target.channel >= 0 && NChildDrivers::WriteAll(target.channel, command + "\n");
    }
    bool Broadcast(int child, const std::string& packet) {
        return Tell(child, "broadcast " + NChildDrivers::ToHex(packet));
    }

    // Reads the children's reports until `done` holds or `limit` has passed;
    // whether it held.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = NChildDrivers::Clock::now() + limit;
        for (;;) {
            if (done())
                return true;
            const auto left = deadline - NChildDrivers::Clock::now();
            if (left <= std::chrono::milliseconds(0))
                return false;
            ReadReports(std::min<std::chrono::milliseconds>(
                std::chrono::duration_cast<std::chrono::milliseconds>(left), std::chrono::milliseconds(20)));
        }
    }
    // Keeps reading the reports for so long.
    void Pump(std::chrono::milliseconds duration) {
        WaitUntil([] { return false; }, duration);
    }

    // Every event the child reported so far, in order.
    const std::vector<SEventSeen>& Events(int child) const {
        return vChildren.at(static_cast<size_t>(child)).events;
    }
    // How many `verb` commands the child carried out successfully.
    int Succeeded(int child, const std::string& verb) const { return CountDone(child, verb + " 1"); }

    // What every child reported so far, for a failed wait's message.
    std::string Describe() const {
        std::ostringstream text;
        for (size_t i = 0; i < vChildren.size(); ++i) {
            text << "child " << i << (vChildren[i].pid > 0 ? "" : " (killed)") << ":";
            for (const std::string& done : vChildren[i].done)
                text << " [done " << done << "]";
            for (const SEventSeen& event : vChildren[i].events)
                text << " [kind " << event.kind << " peer " << event.peer << " \"" << event.packet << "\"]";
            text << "\n";
        }
        return text.str();
    }

    // The child's GetPeerLag(peer) in seconds; nothing when it did not answer
    // within the limit.
    std::optional<float> AskLag(int child, int peer, std::chrono::milliseconds limit) {
        SChild& target = vChildren.at(static_cast<size_t>(child));
        target.lags.erase(peer);
        if (!Tell(child, "lag " + std::to_string(peer)))
            return std::nullopt;
        if (!WaitUntil([&] { return target.lags.count(peer) != 0; }, limit))
            return std::nullopt;
        return target.lags[peer];
    }

    // SIGSTOP and SIGCONT.
    void Stop(int child) { Signal(child, SIGSTOP); }
    void Continue(int child) { Signal(child, SIGCONT); }
    // SIGKILL, then reaps the child; a stopped child dies too.
    void Kill(int child) {
        SChild& target = vChildren.at(static_cast<size_t>(child));
        if (target.pid <= 0)
            return;
        kill(target.pid, SIGKILL);
        waitpid(target.pid, nullptr, 0);
        target.pid = 0;
        CloseFd(target.channel);
    }

private:
    struct SChild {
        pid_t pid = 0;
        // Commands go out and reports come back on the parent's end of a socket pair.
        int channel = -1;
        std::string pending;
        std::vector<SEventSeen> events;
        std::vector<std::string> done;
        std::map<int, float> lags;
        bool hungUp = false;
    };

    static void CloseFd(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    void Signal(int child, int signal) {
        const SChild& target = vChildren.at(static_cast<size_t>(child));
        if (target.pid > 0)
            kill(target.pid, signal);
    }

    int CountDone(int child, const std::string& line) const {
        int count = 0;
        for (const std::string& done : vChildren.at(static_cast<size_t>(child)).done)
            count += done == line ? 1 : 0;
        return count;
    }

    void ReadReports(std::chrono::milliseconds limit) {
        std::vector<pollfd> readable;
        std::vector<SChild*> owners;
        for (SChild& child : vChildren)
            if (child.channel >= 0 && !child.hungUp) {
                readable.push_back({child.channel, POLLIN, 0});
                owners.push_back(&child);
            }
        if (readable.empty()) {
            usleep(static_cast<useconds_t>(limit.count()) * 1000);
            return;
        }
        if (poll(readable.data(), readable.size(), static_cast<int>(limit.count())) <= 0)
            return;
        for (size_t i = 0; i < readable.size(); ++i) {
            if (readable[i].revents == 0)
                continue;
            SChild& child = *owners[i];
            char buffer[4096];
            const ssize_t got = read(child.channel, buffer, sizeof buffer);
            if (got <= 0) {
                // A dead child's channel would wake every poll; its process is reaped by Kill.
                child.hungUp = true;
                continue;
            }
            child.pending.append(buffer, static_cast<size_t>(got));
            for (const std::string& line : NChildDrivers::TakeLines(child.pending))
                Parse(child, line);
        }
    }

    static void Parse(SChild& child, const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "event") {
            SEventSeen event;
            std::string address;
            std::string packet;
            words >> event.kind >> event.peer >> address >> packet;
            event.address = NChildDrivers::FromHex(address);
            event.packet = NChildDrivers::FromHex(packet);
            child.events.push_back(event);
        } else if (verb == "lag") {
            int peer = 0;
            float seconds = 0;
            words >> peer >> seconds;
            child.lags[peer] = seconds;
        } else if (verb == "done") {
            child.done.push_back(line.substr(5));
        }
    }

    std::function<CRefPtr<INetDriver>()> pMake;
    std::vector<SChild> vChildren;
};
