// LAN games of the program run whole: two or three `game` processes, each
// from an install folder and a data copy of its own (tests/support/
// GameRunFixture.h), on the real loopback transport with the test's port on
// 127.0.0.1. The stand-in screens host with "-host" and join with
// "-connect": each process records its replay ("-sh", history.xml in its
// install folder) and logs its checksums; the test reads what the screens
// traced. Every process has a deadline past which it is killed and fails.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/CheckSumLogs.h"
#include "tests/support/FolderFiles.h"
#include "tests/support/GameRunFixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr const char* HOST_ADDRESS = "127.0.0.1";
constexpr const char* MAP_NAME = "lan";
// Past the last order of the fourth player (segment 75), then on for a while.
constexpr int SEGMENTS = 240;
// The players drop a silent one after this; the transport waits far longer,
// so that the players, not the transport, lose him.
constexpr int DROP_BY_LAG_SECONDS = 2;
constexpr const char* TRANSPORT_TIME_OUT_MS = "60000";
// Far past every wait of a test: a peer the transport would lose only by its
// silence is never lost while the test runs.
constexpr const char* LONG_TRANSPORT_TIME_OUT_MS = "600000";
// A process's whole run under the sanitizers, from its start to its end:
// past it the process is killed and fails the test.
constexpr auto PROCESS_LIMIT = seconds(90);
// A replay played alone, which no network waits hold up.
constexpr auto REPLAY_LIMIT = seconds(25);
// The game timer's speed of the host's "Fast" game.
constexpr int RECORDED_SPEED = 2;

// The number the screens traced after `before`, -1 when they did not.
int TracedNumber(const std::string& output, const std::string& before) {
    std::smatch found;
    return std::regex_search(output, found, std::regex(before + "(\\d+)")) ? std::stoi(found[1]) : -1;
}

// One `game` process of a game, with its own install folder and data copy.
class CPlayerRun {
public:
    // `withMap`: the data copy holds the game's map; `consts`: a consts.xml
    // that takes the place of the archive's, none when empty.
    CPlayerRun(bool withMap, const std::string& consts) {
        if (withMap)
            oFixture.AddSampleMap(MAP_NAME);
        if (!consts.empty())
            std::ofstream(oFixture.Sample() / "data" / "consts.xml", std::ios::binary) << consts;
    }

    void Start(const std::vector<std::string>& switches, std::vector<std::string> settings) {
        settings.push_back("OSTENVAL_CHECKSUM_LOG=" + Log().string());
        std::vector<std::string> arguments = {"-datadir" + oFixture.Sample().string()};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        pChild = oFixture.Start(arguments, settings);
        oDeadline = std::chrono::steady_clock::now() + PROCESS_LIMIT;
    }

    // Whether the screens traced the text before the process's deadline.
    bool Traced(const std::string& text) { return pChild->WaitForOutput(text, Left()); }
    std::string Output() const { return pChild->Written(); }
    pid_t Pid() const { return pChild->Pid(); }
    SChildEnd Wait() { return pChild->Wait(Left()); }

    fs::path Log() const { return oFixture.Path() / "checksums.log"; }
    fs::path Replay() const { return oFixture.Install() / "history.xml"; }
    fs::path DataMap() const {
        return oFixture.Sample() / "data" / "maps" / (std::string(MAP_NAME) + ".cvm");
    }
    const CGameFixture& Fixture() const { return oFixture; }

private:
    std::chrono::milliseconds Left() const {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                            oDeadline - std::chrono::steady_clock::now()),
                        std::chrono::milliseconds(0));
    }

    CGameFixture oFixture;
    std::unique_ptr<CChildProcess> pChild;
    std::chrono::steady_clock::time_point oDeadline;
};

// A run that ended by itself, well, within its deadline.
void ExpectEndedWell(CPlayerRun& run) {
    const SChildEnd end = run.Wait();
    EXPECT_FALSE(end.timedOut) << end.written;
    EXPECT_TRUE(end.exited) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
}

std::vector<uint32_t> CheckSumsOf(const CPlayerRun& run) {
    std::optional<std::vector<uint32_t>> sums = ReadCheckSums(run.Log());
    EXPECT_TRUE(sums.has_value()) << run.Log();
    return sums.value_or(std::vector<uint32_t>{});
}

// The sample's constants, with a short time before a lagging player may be
// dropped.
std::string ShortDropConsts() {
    std::string consts = ReadFileBytes(SAMPLE_FOLDER / "source" / "consts.xml");
    const std::string net = "<Net GameVersion=\"1\"";
    const size_t at = consts.find(net);
    if (at != std::string::npos)
        consts.insert(at + net.size(),
                      " TimeToAllowDropByLag=\"" + std::to_string(DROP_BY_LAG_SECONDS) + "\"");
    return consts;
}

// The settings every process of a game shares: the transport's, and the
// screens'.
std::vector<std::string> GameSettings(int port, int players) {
    return {"OSTENVAL_NET_GAME_PORT=" + std::to_string(port),
            std::string("OSTENVAL_NET_BIND=") + HOST_ADDRESS,
            std::string("OSTENVAL_NET_BROWSE=") + HOST_ADDRESS,
            std::string("OSTENVAL_NET_TIMEOUT=") + TRANSPORT_TIME_OUT_MS,
            std::string("OSTENVAL_MP_MAP=") + MAP_NAME,
            "OSTENVAL_MP_PLAYERS=" + std::to_string(players),
            "OSTENVAL_MP_SEGMENTS=" + std::to_string(SEGMENTS)};
}

// A game of a host and clients: the host first, the clients once its game
// is created.
class CLanGame {
public:
    // The first client's data lacks the map when `clientHasMap` is false.
    CLanGame(int players, bool clientHasMap, const std::string& consts) : nPort(FreeUdpPort(HOST_ADDRESS)) {
        for (int index = 0; index < players; ++index)
            vRuns.push_back(std::make_unique<CPlayerRun>(index == 0 || clientHasMap, consts));
    }

    // False when a process did not get as far as its room. The host's and
    // the clients' switches, and the clients' settings, take the extra ones.
    bool Start(const std::vector<std::string>& hostSwitches = {},
               const std::vector<std::string>& clientSwitches = {},
               const std::vector<std::string>& clientSettings = {}) {
        if (nPort == 0)
            return false;
        std::vector<std::string> settings = GameSettings(nPort, static_cast<int>(vRuns.size()));
        std::vector<std::string> switches = {"-host", "-sh"};
        switches.insert(switches.end(), hostSwitches.begin(), hostSwitches.end());
        Host().Start(switches, settings);
        if (!Host().Traced("Screens: game created"))
            return false;
        switches = {std::string("-connect") + HOST_ADDRESS, "-sh"};
        switches.insert(switches.end(), clientSwitches.begin(), clientSwitches.end());
        settings.insert(settings.end(), clientSettings.begin(), clientSettings.end());
        for (size_t index = 1; index < vRuns.size(); ++index)
            vRuns[index]->Start(switches, settings);
        return std::ranges::all_of(vRuns, [](const auto& run) { return run->Traced("Screens: mission"); });
    }

    CPlayerRun& Host() { return *vRuns.front(); }
    CPlayerRun& Run(size_t index) { return *vRuns[index]; }

    std::string Outputs() const {
        std::string text;
        for (size_t index = 0; index < vRuns.size(); ++index)
            text += "\n--- process " + std::to_string(index) + ":\n" + vRuns[index]->Output();
        return text;
    }

private:
    int nPort;
    std::vector<std::unique_ptr<CPlayerRun>> vRuns;
};

// The three-player game in which a client is stopped and dropped; recorded
// once for the tests that play its replay.
struct SDroppedGame {
    std::unique_ptr<CLanGame> game;
    int victim = -1;
    bool played = false;
};

constexpr size_t VICTIM = 2;
constexpr size_t STAYING[] = {0, 1};

SDroppedGame& DroppedGame() {
    static SDroppedGame dropped;
    if (dropped.game)
        return dropped;
    dropped.game = std::make_unique<CLanGame>(3, true, ShortDropConsts());
    CLanGame& game = *dropped.game;
    if (!game.Start())
        return dropped;
    CPlayerRun& victim = game.Run(VICTIM);
    // Everybody's orders are in before the victim hangs.
    for (size_t index = 0; index < 3; ++index) {
        if (!game.Run(index).Traced("Screens: unit order given"))
            return dropped;
    }
    dropped.victim = TracedNumber(victim.Output(), "we are player ");
    if (kill(victim.Pid(), SIGSTOP) != 0)
        return dropped;
    for (size_t index : STAYING) {
        if (!game.Run(index).Traced(" left at segment "))
            return dropped;
    }
    kill(victim.Pid(), SIGKILL);
    victim.Wait();
    for (size_t index : STAYING)
        ExpectEndedWell(game.Run(index));
    dropped.played = true;
    return dropped;
}

// A host that plays the replay alone, on a data copy with the given map,
// with the settings of a live game of `players` players.
SChildEnd PlayReplay(const fs::path& replay, const fs::path& map, const fs::path& log, int players) {
    const CGameFixture fixture;
    fs::create_directories(fixture.Sample() / "data" / "maps");
    fs::copy_file(map, fixture.Sample() / "data" / "maps" / (std::string(MAP_NAME) + ".cvm"));
    fs::copy_file(replay, fixture.Install() / "history.xml");
    std::vector<std::string> settings = GameSettings(FreeUdpPort(HOST_ADDRESS), players);
    settings.push_back("OSTENVAL_CHECKSUM_LOG=" + log.string());
    return fixture.Start({"-datadir" + fixture.Sample().string(), "-host", "-lh"}, settings)
        ->Wait(REPLAY_LIMIT);
}

// The host's replay played with the settings of a live game of `players`
// players: it ends by itself, after the recorded game's segments with the
// host's checksums.
void ExpectTheRecordedGameReplayed(CPlayerRun& host, int players) {
    const CTempFolder logs;
    const SChildEnd end = PlayReplay(host.Replay(), host.DataMap(), logs.Path() / "replay.log", players);
    ASSERT_FALSE(end.timedOut) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
    EXPECT_NE(end.written.find("replaying"), std::string::npos) << end.written;
    // The recorded game's speed comes back as the speed keys' messages.
    EXPECT_NE(end.written.find("Screens: game speed " + std::to_string(RECORDED_SPEED)), std::string::npos)
        << end.written;
    EXPECT_EQ(end.written.find("Screens: group"), std::string::npos) << end.written;

    const std::optional<std::vector<uint32_t>> replayed = ReadCheckSums(logs.Path() / "replay.log");
    ASSERT_TRUE(replayed.has_value());
    EXPECT_GE(replayed->size(), static_cast<size_t>(SEGMENTS));
    EXPECT_GE(FirstDifference(*replayed, CheckSumsOf(host)), static_cast<size_t>(SEGMENTS)) << end.written;
}

// A host and a client whose data lacks the map: the client receives it, both
// play the segments with orders from both players, agree on every checksum
// and end by themselves with their replays written.
TEST(LanRunTest, TwoProcessesPlayAGameToItsEndAndAgreeOnEveryCheckSum) {
    CLanGame game(2, false, "");
    ASSERT_TRUE(game.Start()) << game.Outputs();
    for (size_t index = 0; index < 2; ++index)
        ExpectEndedWell(game.Run(index));

    ASSERT_TRUE(fs::exists(game.Run(1).DataMap())) << game.Outputs();
    EXPECT_EQ(ReadFileBytes(game.Run(1).DataMap()), ReadFileBytes(game.Host().DataMap()));
    for (size_t index = 0; index < 2; ++index) {
        const std::string output = game.Run(index).Output();
        EXPECT_NE(output.find("Screens: group"), std::string::npos) << output;
        EXPECT_NE(output.find("Screens: unit order given"), std::string::npos) << output;
        EXPECT_NE(ReadFileBytes(game.Run(index).Replay()).find("<History"), std::string::npos);
    }
    const std::vector<uint32_t> host = CheckSumsOf(game.Host());
    const std::vector<uint32_t> client = CheckSumsOf(game.Run(1));
    EXPECT_GE(host.size(), static_cast<size_t>(SEGMENTS));
    EXPECT_GE(FirstDifference(host, client), static_cast<size_t>(SEGMENTS));
}

// A room with a password: a client joins with the password of its command
// line, or, kept out of the process list, of its environment, and both play
// to the end.
TEST(LanRunTest, AClientGivesThePasswordOfItsCommandLineOrEnvironment) {
    const std::string password = "s3cret pass";
    const struct {
        const char* what;
        std::vector<std::string> switches;
        std::vector<std::string> settings;
    } cases[] = {
        {"command line", {"-password\"" + password + "\""}, {}},
        {"environment", {}, {"OSTENVAL_MP_PASSWORD=" + password}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLanGame game(2, true, "");
        ASSERT_TRUE(game.Start({"-password\"" + password + "\""}, c.switches, c.settings)) << game.Outputs();
        for (size_t index = 0; index < 2; ++index)
            ExpectEndedWell(game.Run(index));
    }
}

// A client that the system asks to end while it waits in the room (a
// terminal's or a session's signal) leaves the room as a player who goes
// back does: the host frees its slot at once and a newcomer joins, though
// the transport would wait far longer than the test for a silent peer.
TEST(LanRunTest, AClientEndedInTheRoomLeavesItAndANewcomerJoins) {
    const int port = FreeUdpPort(HOST_ADDRESS);
    ASSERT_NE(port, 0);
    // A room of three that never fills: nobody starts.
    std::vector<std::string> settings = GameSettings(port, 3);
    std::ranges::replace_if(
        settings, [](const std::string& setting) { return setting.starts_with("OSTENVAL_NET_TIMEOUT="); },
        std::string("OSTENVAL_NET_TIMEOUT=") + LONG_TRANSPORT_TIME_OUT_MS);
    CPlayerRun host(true, "");
    CPlayerRun ann(true, "");
    CPlayerRun bob(true, "");
    const std::string connect = std::string("-connect") + HOST_ADDRESS;
    host.Start({"-host", "-nameHost"}, settings);
    ASSERT_TRUE(host.Traced("Screens: game created")) << host.Output();
    ann.Start({connect, "-nameAnn"}, settings);
    ASSERT_TRUE(host.Traced("Screens: Ann in the room")) << host.Output() << ann.Output();

    ASSERT_EQ(kill(ann.Pid(), SIGTERM), 0);
    ExpectEndedWell(ann);
    EXPECT_TRUE(host.Traced("Screens: Ann left the room")) << host.Output();
    bob.Start({connect, "-nameBob"}, settings);
    EXPECT_TRUE(host.Traced("Screens: Bob in the room")) << host.Output() << bob.Output();
    EXPECT_TRUE(bob.Traced("Screens: Host in the room")) << bob.Output();
    EXPECT_EQ(bob.Output().find("refused"), std::string::npos) << bob.Output();

    ASSERT_EQ(kill(bob.Pid(), SIGTERM), 0);
    ExpectEndedWell(bob);
    EXPECT_TRUE(host.Traced("Screens: Bob left the room")) << host.Output();
    ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
    ExpectEndedWell(host);
}

// A client stopped past the drop-by-lag time: the others report his lag
// with the countdown, drop him by name and go on in step to the end.
TEST(LanRunTest, AStoppedClientIsDroppedByNameAndTheOthersGoOnInStep) {
    SDroppedGame& dropped = DroppedGame();
    CLanGame& game = *dropped.game;
    ASSERT_TRUE(dropped.played) << game.Outputs();
    ASSERT_GE(dropped.victim, 0);
    const std::string lag = "Screens: player " + std::to_string(dropped.victim) + " lags, ";
    const std::string left = "Screens: player " + std::to_string(dropped.victim) + " left at segment ";
    std::vector<int> leftAt;
    for (size_t index : STAYING) {
        const std::string output = game.Run(index).Output();
        const size_t countdown = output.find(lag + std::to_string(DROP_BY_LAG_SECONDS) + " seconds");
        const size_t allowed = output.find(lag + "0 seconds");
        ASSERT_NE(countdown, std::string::npos) << output;
        ASSERT_NE(allowed, std::string::npos) << output;
        EXPECT_LT(countdown, allowed);
        leftAt.push_back(TracedNumber(output, left));
    }
    // The drop is a command of the game: both run it at the same segment.
    EXPECT_GT(leftAt[0], 0) << game.Outputs();
    EXPECT_EQ(leftAt[0], leftAt[1]) << game.Outputs();
    // At least one of them dropped him by name; the other may have heard of
    // the drop first.
    EXPECT_TRUE(std::ranges::any_of(STAYING, [&](size_t index) {
        return game.Run(index).Output().find("Screens: dropping player " + std::to_string(dropped.victim)) !=
               std::string::npos;
    })) << game.Outputs();

    const std::vector<uint32_t> host = CheckSumsOf(game.Host());
    const std::vector<uint32_t> staying = CheckSumsOf(game.Run(STAYING[1]));
    const std::vector<uint32_t> victim = CheckSumsOf(game.Run(VICTIM));
    EXPECT_GE(FirstDifference(host, staying), static_cast<size_t>(SEGMENTS));
    // The victim agreed as long as he ran, and fell behind.
    EXPECT_EQ(FirstDifference(host, victim), victim.size());
    EXPECT_LT(victim.size(), static_cast<size_t>(SEGMENTS));
}

// The host's replay alone plays the recorded game again: the absent players
// set up, the recorded orders and the drop at their segments. It waits for
// nobody, also when the live game's settings ask for its three players.
TEST(LanRunTest, TheHostsReplayPlaysTheSameGameAlone) {
    SDroppedGame& dropped = DroppedGame();
    ASSERT_TRUE(dropped.played) << dropped.game->Outputs();
    CPlayerRun& host = dropped.game->Host();
    for (const int players : {1, 3}) {
        SCOPED_TRACE("OSTENVAL_MP_PLAYERS=" + std::to_string(players));
        ExpectTheRecordedGameReplayed(host, players);
    }
}

// A replay whose map differs from the data's sets "ReplayError" and plays
// nothing.
TEST(LanRunTest, AReplayOnAChangedMapPlaysNothing) {
    SDroppedGame& dropped = DroppedGame();
    ASSERT_TRUE(dropped.played) << dropped.game->Outputs();
    const CTempFolder logs;
    const SChildEnd end = PlayReplay(dropped.game->Host().Replay(), SAMPLE_FOLDER / "maps" / "sample.cvm",
                                     logs.Path() / "replay.log", 1);
    ASSERT_FALSE(end.timedOut) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
    EXPECT_NE(end.written.find("ReplayError"), std::string::npos) << end.written;
    const std::optional<std::vector<uint32_t>> replayed = ReadCheckSums(logs.Path() / "replay.log");
    EXPECT_TRUE(!replayed || replayed->empty()) << end.written;
}

}  // namespace
