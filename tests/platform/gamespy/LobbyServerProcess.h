#pragma once
// A lobby_server process of the test's own, on a port the system chose: started
// from the test program's folder with the title key in its environment,
// driven through its standard input, and killed and reaped when the object
// ends, whatever the test did. Every wait has a limit.

#include <enet/enet.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/FailureBackOff.h"
#include "tools/lobby-server/LobbyHost.h"

extern char** environ;

class CLobbyServerProcess {
public:
    // The connections the server takes at once.
    static constexpr size_t PEERS = LOBBY_PEER_COUNT;

    CLobbyServerProcess() = default;
    CLobbyServerProcess(const CLobbyServerProcess&) = delete;
    CLobbyServerProcess& operator=(const CLobbyServerProcess&) = delete;
    ~CLobbyServerProcess() { End(SIGKILL); }

    // False when the server did not start or did not say it was ready, with
    // its port, in time. `firstBackOff` is how long it first refuses an
    // address's titles after wrong keys; `queueBytes`, when not 0, what may
    // wait for one connection; `addressPeers`, when not 0, the connections one
    // address may keep.
    bool Start(const std::string& key, int seconds = 120,
               std::chrono::milliseconds firstBackOff = CFailureBackOff::FIRST_BACK_OFF,
               size_t queueBytes = 0, size_t addressPeers = 0) {
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lobby_server");
        const std::string secondsText = std::to_string(seconds);
        const std::string backOffText = std::to_string(firstBackOff.count());
        std::vector<std::string> environment = {"OSTENVAL_LOBBY_KEY=" + key};
        for (char** variable = environ; *variable; ++variable)
            if (!std::string(*variable).starts_with("OSTENVAL_LOBBY_KEY="))
                environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string queueText = std::to_string(queueBytes);
        const std::string addressPeersText = std::to_string(addressPeers);
        std::vector<const char*> argv = {
            program.c_str(),    "--port",           "0", "--seconds", secondsText.c_str(),
            "--first-back-off", backOffText.c_str()};
        if (queueBytes != 0) {
            argv.push_back("--queue-bytes");
            argv.push_back(queueText.c_str());
        }
        if (addressPeers != 0) {
            argv.push_back("--address-peers");
            argv.push_back(addressPeersText.c_str());
        }
        argv.push_back(nullptr);
        // One socket is the server's standard input and output: a write to a
        // server that died fails instead of raising SIGPIPE.
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        const int spawned = posix_spawn(&nPid, program.c_str(), &actions, nullptr,
                                        const_cast<char**>(argv.data()), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        nChannel = ends[0];
        if (spawned != 0)
            nPid = 0;
        if (nPid <= 0)
            return false;
        const std::string ready = ReadLine();
        constexpr std::string_view READY = "ready ";
        if (!ready.starts_with(READY))
            return false;
        nPort = std::atoi(ready.c_str() + READY.size());
        return nPort > 0;
    }

    // The server's address for the kit's setting.
    std::string Address() const { return "127.0.0.1:" + std::to_string(nPort); }
    // And for an ENet host of the test's own.
    ENetAddress EnetAddress() const {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(nPort);
        return address;
    }

    // An administrator's line; its answer, or "" when none came in time.
    std::string Tell(const std::string& line) {
        const std::string text = line + "\n";
        if (nChannel < 0 ||
            send(nChannel, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
            return "";
        return ReadLine();
    }

    // The memory the server has resident now, from /proc; 0 when it cannot
    // be read.
    size_t ResidentBytes() const {
        std::ifstream statm("/proc/" + std::to_string(nPid) + "/statm");
        size_t pages = 0;
        size_t resident = 0;
        if (nPid <= 0 || !(statm >> pages >> resident))
            return 0;
        return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    }

    // SIGTERM lets the server say goodbye; SIGKILL does not. Reaps it either
    // way, killing it when it outstays the limit.
    void End(int signal) {
        if (nPid > 0) {
            kill(nPid, signal);
            const auto deadline = std::chrono::steady_clock::now() + LIMIT;
            while (waitpid(nPid, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(nPid, SIGKILL);
                    waitpid(nPid, nullptr, 0);
                    break;
                }
                usleep(5000);
            }
            nPid = 0;
        }
        if (nChannel >= 0)
            close(nChannel);
        nChannel = -1;
    }

private:
    static constexpr auto LIMIT = std::chrono::seconds(10);

    std::string ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + LIMIT;
        size_t end;
        while ((end = sPending.find('\n')) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable = {nChannel, POLLIN, 0};
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return "";
            char buffer[256];
            const ssize_t got = read(nChannel, buffer, sizeof buffer);
            if (got <= 0)
                return "";
            sPending.append(buffer, static_cast<size_t>(got));
        }
        const std::string line = sPending.substr(0, end);
        sPending.erase(0, end + 1);
        return line;
    }

    pid_t nPid = 0;
    int nPort = 0;
    int nChannel = -1;
    std::string sPending;
};
