#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/multiplayer/staging/StagingLoopbackSupport.h"
#include "tests/outside/network/NetTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A host the parent could not kill still ends.
constexpr auto HOST_LIFE_LIMIT = std::chrono::seconds(60);
constexpr int HOST_FRAME_MS = 5;

void Report(int channel, const std::string& line) {
    const std::string text = line + "\n";
    if (write(channel, text.data(), text.size()) < 0)
        _exit(1);
}

// The player's LogicID and side as a line of the report.
std::string Place(IGamePlaying* game, const wchar_t* name) {
    SMultiplayerPlayerInfo player;
    if (!game->FindPlayerByName(name, &player))
        return "- -";
    return std::to_string(player.logicID) + " " + std::to_string(player.side);
}

// The host's machine: it serves the room on `port`, goes to the first side,
// starts as soon as the client Tom is ready and it can, reports the start's
// places of both players and runs its game until it is killed, its parent
// goes or its life ends.
[[noreturn]] void RunHost(int port, const SQuickLoadMapInfo& quick, int channel) {
    const auto end = Clock::now() + HOST_LIFE_LIMIT;
    const pid_t parent = getppid();
    {
        CPlayerNameOption name("Host");
        CRefPtr<CNetDriver> driver = new CNetDriver;
        CRefPtr<CServerGameCreation> room = new CServerGameCreation;
        if (!driver->Init(ROOM_NET_VERSION, port, false))
            _exit(1);
        room->Init(driver, driver, RoomGame(), quick);
        const SMultiplayerPlayerInfo info;
        const int what = OWN_INFO_NEXT_SIDE;
        room->SetOwnInfo(&info, &what);
        Report(channel, "serving");
        CRefPtr<IGamePlaying> game;
        while (Clock::now() < end && getppid() == parent) {
            if (game != nullptr) {
                game->Segment();
            } else {
                room->Segment();
                while (room->GetNextMessage() != nullptr) {
                }
                SMultiplayerPlayerInfo client;
                if (room->FindPlayerByName(L"Tom", &client) && client.ready && room->CanStart()) {
                    game = room->StartGame();
                    Report(channel, "started " + Place(game, L"Host") + " " + Place(game, L"Tom"));
                }
            }
            usleep(HOST_FRAME_MS * 1000);
        }
    }
    // Neither the test program's exit handlers nor its leak check belong to
    // the child.
    _exit(0);
}

// The host in a child process of its own, killed and reaped at the end
// whatever the test did; its report lines are read only while the test
// waits, and every wait has a limit.
class CHostProcess {
public:
    CHostProcess() = default;
    CHostProcess(const CHostProcess&) = delete;
    CHostProcess& operator=(const CHostProcess&) = delete;
    ~CHostProcess() {
        if (nPid > 0) {
            kill(nPid, SIGKILL);
            waitpid(nPid, nullptr, 0);
        }
        if (nChannel >= 0)
            close(nChannel);
    }

    bool Start(int port, const SQuickLoadMapInfo& quick) {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        const pid_t parent = getpid();
        nPid = fork();
        if (nPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            close(ends[0]);
            RunHost(port, quick, ends[1]);
        }
        close(ends[1]);
        nChannel = ends[0];
        return nPid > 0;
    }

    // The first report line that starts with `word`, waiting for it at most
    // `limit`; nothing when it did not come.
    std::optional<std::string> WaitForLine(const std::string& word, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            std::istringstream lines(sReceived);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind(word, 0) == 0)
                    return line;
            if (Clock::now() > deadline)
                return std::nullopt;
            pollfd readable = {nChannel, POLLIN, 0};
            if (poll(&readable, 1, 20) > 0) {
                char buffer[256];
                const ssize_t got = read(nChannel, buffer, sizeof buffer);
                if (got <= 0)
                    return std::nullopt;
                sReceived.append(buffer, static_cast<size_t>(got));
            }
        }
    }

private:
    pid_t nPid = -1;
    int nChannel = -1;
    std::string sReceived;
};

TEST(StagingProcessTest, AClientJoinsAHostInAnotherProcessAndSeesTheStart) {
    NPlayingTest::AddGameClasses();
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
    CDataFolder folder;
    CMainStorageSlot main;
    main.Use(folder);
    const std::optional<SQuickLoadMapInfo> quick = WriteRoomMap(folder);
    ASSERT_TRUE(quick.has_value());
    const int port = FreeUdpPort();
    ASSERT_NE(port, 0);

    CHostProcess host;
    ASSERT_TRUE(host.Start(port, *quick));
    ASSERT_TRUE(host.WaitForLine("serving", NET_WAIT_LIMIT)) << "the host did not serve";

    CPlayerNameOption name("Tom");
    CRefPtr<CNetDriver> driver = new CNetDriver;
    CRefPtr<CNetAddress> address = new CNetAddress;
    ASSERT_TRUE(address->Resolve("127.0.0.1", port));
    ASSERT_TRUE(driver->Init(ROOM_NET_VERSION, port, true));
    ASSERT_TRUE(driver->Connect(address, MemoryStream("")));
    CRefPtr<CClientGameCreation> room = new CClientGameCreation;
    room->Init(driver, false, "");
    std::vector<int> messages;
    const auto segmentUntil = [&](auto done) {
        return PumpUntil({driver.Get()}, [&] {
            room->Segment();
            for (int id : TakeMessageIDs(room))
                messages.push_back(id);
            return done();
        });
    };

    SMultiplayerPlayerInfo own;
    SMultiplayerPlayerInfo hostPlayer;
    ASSERT_TRUE(segmentUntil([&] {
        return room->GetOwnPlayer(&own) && own.state == PLAYER_SLOT_JOINED &&
               room->FindPlayerByName(L"Host", &hostPlayer);
    })) << "the client did not join; its messages: "
        << testing::PrintToString(messages);
    EXPECT_EQ(own.name, L"Tom");
    EXPECT_EQ(hostPlayer.side, ROOM_SIDE_ALLIES);

    // Two steps from Random reach Axis, the side left for the client.
    SMultiplayerPlayerInfo info;
    info.ready = true;
    for (const int what : {OWN_INFO_NEXT_SIDE, OWN_INFO_NEXT_SIDE, OWN_INFO_READY})
        room->SetOwnInfo(&info, &what);
    ASSERT_TRUE(segmentUntil([&] { return Holds(messages, MM_GAME_STARTED); })) << "no start";
    EXPECT_FALSE(Holds(messages, MM_CONNECTION_FAILED));

    const std::optional<std::string> started = host.WaitForLine("started", NET_WAIT_LIMIT);
    ASSERT_TRUE(started.has_value());
    CRefPtr<IGamePlaying> game = room->StartGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(*started, "started " + Place(game, L"Host") + " " + Place(game, L"Tom"));
    ASSERT_TRUE(game->GetOwnPlayer(&own));
    EXPECT_EQ(own.side, ROOM_SIDE_AXIS);
    driver->Shutdown();
}

}  // namespace
