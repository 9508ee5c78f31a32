#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/multiplayer/transceivers/LockStepProcessSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// The multiplayer notice's kinds of a player's lag and drop.
constexpr int NOTICE_PLAYER_LEFT = 0;
constexpr int NOTICE_LAG_ON = 2;
constexpr int NOTICE_LAG_OFF = 3;
// A drop by lag allowed soon, and a transport that loses nobody meanwhile:
// only the players drop a silent one.
constexpr int DROP_BY_LAG_SECONDS = 2;
constexpr const char* TRANSPORT_TIME_OUT_MS = "60000";
// Past the silence that counts as lag, and short of a lag that ends in a drop
// once the countdown went by.
constexpr auto SHORT_STOP = std::chrono::milliseconds(4000);
// Blocks a machine plays on after a lag ends or a player is dropped.
constexpr int BLOCKS_PLAYED_ON = 5;
// Only a hang reaches it, however slowly a crowded machine plays.
constexpr auto LAG_LIMIT = std::chrono::milliseconds(60000);
// Past all the parent's waits together: the victim's script ends by the
// parent's kill.
constexpr auto VICTIM_LIMIT = std::chrono::milliseconds(300000);

constexpr int MACHINES = 3;
// The machine the parent stops: a client, so that the host's room is not
// what goes.
constexpr int VICTIM = 2;

int Notice(int player, int kind, int seconds = 0) { return seconds << 16 | player << 8 | kind; }
int WithoutSeconds(int notice) { return notice & 0xFFFF; }

// Reports every notice posted, "notice N", as it comes, so that the parent
// reads where among the steps' lines each came.
class CNoticeForwarder {
public:
    explicit CNoticeForwarder(CLockStepSession& session) : oSession(session) {}

    // The notices of the frames since the last call, each reported.
    std::vector<int> Forward() {
        const std::vector<int>& all = oSession.Notices();
        std::vector<int> fresh(all.begin() + static_cast<std::ptrdiff_t>(nForwarded), all.end());
        nForwarded = all.size();
        for (int notice : fresh)
            oSession.Report(FormatString("notice %d", notice));
        return fresh;
    }

private:
    CLockStepSession& oSession;
    size_t nForwarded = 0;
};

// The game of a machine that stays: it reports the lag of the stopped
// player and its end, plays on, and at the second lag drops the player by
// name once the countdown allows it, as the main loop would on its player's
// request; then it plays on without him and leaves at the parent's word.
std::vector<SScriptStep> WatchTheLagging(CLockStepSession& session, const std::wstring& lagging) {
    auto forwarder = std::make_shared<CNoticeForwarder>(session);
    auto laggingPlayer = std::make_shared<int>(-1);
    const auto playOn = [&session, forwarder](const std::string& word, auto done) {
        const bool held = session.RunUntil(
            [&] {
                const std::vector<int> fresh = forwarder->Forward();
                return done(fresh);
            },
            LAG_LIMIT);
        if (held)
            session.Report(FormatString("%s %d", word.c_str(), session.Segments()));
        return held;
    };
    const auto blocksOn = [&session](int blocks) {
        return [&session, until = session.Segments() + blocks * DEFAULT_BLOCK_LENGTH](
                   const std::vector<int>&) { return session.Segments() >= until; };
    };
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"playing", [playOn, blocksOn] { return playOn("playing", blocksOn(BLOCKS_PLAYED_ON)); }},
        {"lag over",
         [playOn, laggingPlayer] {
             return playOn("lag over", [laggingPlayer](const std::vector<int>& fresh) {
                 for (int notice : fresh) {
                     if ((notice & 0xFF) == NOTICE_LAG_ON && *laggingPlayer < 0)
                         *laggingPlayer = notice >> 8 & 0xFF;
                     if (*laggingPlayer >= 0 &&
                         WithoutSeconds(notice) == Notice(*laggingPlayer, NOTICE_LAG_OFF))
                         return true;
                 }
                 return false;
             });
         }},
        {"in step", [playOn, blocksOn] { return playOn("in step", blocksOn(BLOCKS_PLAYED_ON)); }},
        {"dropped",
         [&session, playOn, laggingPlayer, lagging] {
             return playOn("dropped", [&session, laggingPlayer, lagging](const std::vector<int>& fresh) {
                 bool left = false;
                 for (int notice : fresh) {
                     if (notice == Notice(*laggingPlayer, NOTICE_LAG_ON)) {
                         session.Report("drop by name");
                         session.Transceiver()->DropPlayerByName(lagging.c_str());
                     }
                     left = left || notice == Notice(*laggingPlayer, NOTICE_PLAYER_LEFT);
                 }
                 return left;
             });
         }},
        {"played",
         [playOn, blocksOn] {
             const bool played = playOn("played", blocksOn(BLOCKS_PLAYED_ON));
             // The log ends at once: it holds what every staying machine ran.
             setenv(CHECK_SUM_LOG_VARIABLE, "", 1);
             return played;
         }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD); }},
        {"left", [&session] { return session.Leave(); }},
    };
}

// The game of a machine that stays while another never speaks: it drops the
// silent player by name once his countdown allows it, plays on without him
// and leaves at the parent's word.
std::vector<SScriptStep> WatchTheSilent(CLockStepSession& session, const std::wstring& silent) {
    auto forwarder = std::make_shared<CNoticeForwarder>(session);
    auto silentPlayer = std::make_shared<int>(-1);
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"dropped",
         [&session, forwarder, silentPlayer, silent] {
             const bool left = session.RunUntil(
                 [&] {
                     bool gone = false;
                     for (int notice : forwarder->Forward()) {
                         if ((notice & 0xFF) == NOTICE_LAG_ON && *silentPlayer < 0)
                             *silentPlayer = notice >> 8 & 0xFF;
                         if (*silentPlayer >= 0 && notice == Notice(*silentPlayer, NOTICE_LAG_ON)) {
                             session.Report("drop by name");
                             session.Transceiver()->DropPlayerByName(silent.c_str());
                         }
                         gone = gone ||
                                (*silentPlayer >= 0 && notice == Notice(*silentPlayer, NOTICE_PLAYER_LEFT));
                     }
                     return gone;
                 },
                 LAG_LIMIT);
             if (left)
                 session.Report(FormatString("dropped %d", session.Segments()));
             return left;
         }},
        {"played",
         [&session] {
             const int until = session.Segments() + BLOCKS_PLAYED_ON * DEFAULT_BLOCK_LENGTH;
             const bool played = session.RunUntil([&] { return session.Segments() >= until; }, LAG_LIMIT);
             if (played)
                 session.Report(FormatString("played %d", session.Segments()));
             return played;
         }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD); }},
        {"left", [&session] { return session.Leave(); }},
    };
}

// A machine that joined and stops before its game sends anything.
std::vector<SScriptStep> NeverSpeak(CLockStepSession& session) {
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"stopped", [] { return raise(SIGSTOP) == 0; }},
    };
}

// The stopped machine's game: it plays until the parent kills it.
std::vector<SScriptStep> PlayUntilKilled(CLockStepSession& session) {
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"until killed", [&session] { return session.RunUntil([] { return false; }, VICTIM_LIMIT); }},
    };
}

// The notices a machine reported after its line `from` and before its line
// `to`, both reported lines' first words.
std::vector<int> NoticesBetween(const CSessionProcess& machine, const std::string& from,
                                const std::string& to) {
    std::vector<int> notices;
    bool inside = from.empty();
    for (const std::string& line : machine.LinesStarting("")) {
        if (line.starts_with(to))
            break;
        if (line.starts_with(from))
            inside = true;
        int notice = 0;
        if (inside && std::sscanf(line.c_str(), "notice %d", &notice) == 1)
            notices.push_back(notice);
    }
    return notices;
}

// Three machines in a game, each in a child process of its own; the parent
// stops and continues one of them as a machine that hangs.
class LockStepLagProcessTest : public testing::Test {
protected:
    void SetUp() override {
        AddManagerClasses();
        ASSERT_TRUE(oSetting.Prepare());
        oSetting.Environment().Set("OSTENVAL_NET_TIMEOUT", TRANSPORT_TIME_OUT_MS);
    }

    std::filesystem::path LogOf(int index) const {
        return oLogs.Path() / FormatString("machine%d.log", index);
    }

    // `neverSpeaks`: the victim stops itself as its game begins, else it
    // plays until the parent stops it.
    void Start(bool neverSpeaks = false) {
        const std::string lagging = PLAYER_NAMES[VICTIM];
        std::vector<std::wstring> clients;
        for (const std::string name : {PLAYER_NAMES[1], PLAYER_NAMES[2]})
            clients.emplace_back(name.begin(), name.end());
        const SQuickLoadMapInfo quick = oSetting.Quick();
        const std::string consts =
            FormatString("<base><Net TimeToAllowDropByLag=\"%d\"/></base>", DROP_BY_LAG_SECONDS);
        for (int index = 0; index < MACHINES; ++index) {
            SMachine machine = {PLAYER_NAMES[index], LogOf(index).string(), false, consts};
            const std::wstring name(lagging.begin(), lagging.end());
            CStepsIntoGame inGame = [name](CLockStepSession& session) {
                return WatchTheLagging(session, name);
            };
            if (neverSpeaks)
                inGame = [name](CLockStepSession& session) { return WatchTheSilent(session, name); };
            if (index == VICTIM)
                inGame = neverSpeaks ? CStepsIntoGame(NeverSpeak) : CStepsIntoGame(PlayUntilKilled);
            const CStepsIntoGame intoGame = index == 0 ? Hosting(quick, clients) : CStepsIntoGame(Joining);
            vMachines.push_back(std::make_unique<CSessionProcess>());
            ASSERT_TRUE(vMachines.back()->Start([=](CLineChannel& parent) {
                parent.Send(FormatString("pid %d", static_cast<int>(getpid())));
                return RunLockStepMachine(parent, machine, intoGame, inGame);
            }));
            if (index == 0) {
                ASSERT_TRUE(vMachines[0]->WaitForLine("serving")) << AllLines();
            }
        }
    }

    std::string AllLines() const { return ::AllLines(vMachines); }

    CSessionProcess& Victim() { return *vMachines[VICTIM]; }

    // Every machine but the victim.
    std::vector<CSessionProcess*> Watchers() {
        std::vector<CSessionProcess*> watchers;
        for (int index = 0; index < MACHINES; ++index) {
            if (index != VICTIM)
                watchers.push_back(vMachines[static_cast<size_t>(index)].get());
        }
        return watchers;
    }

    CLoopbackSetting oSetting;
    CTempFolder oLogs;
    // End before the folders they use.
    std::vector<std::unique_ptr<CSessionProcess>> vMachines;
};

TEST_F(LockStepLagProcessTest, AStoppedPlayerIsReportedLaggingThenInStepAndAtLastDroppedByTheOthers) {
    ASSERT_NO_FATAL_FAILURE(Start());
    constexpr auto GAME_LIMIT = std::chrono::milliseconds(40000);
    for (const auto& machine : vMachines)
        ASSERT_TRUE(machine->WaitForLine("player", GAME_LIMIT)) << AllLines();
    for (CSessionProcess* watcher : Watchers())
        ASSERT_TRUE(watcher->WaitForLine("playing")) << AllLines();
    const long victimPid = NumberAfter(Victim().WaitForLine("pid"), "pid %ld");
    const long victimPlayer = NumberAfter(Victim().WaitForLine("player"), "player %ld");
    ASSERT_GT(victimPid, 0);

    ASSERT_EQ(kill(victimPid, SIGSTOP), 0);
    std::this_thread::sleep_for(SHORT_STOP);
    ASSERT_EQ(kill(victimPid, SIGCONT), 0);
    for (CSessionProcess* watcher : Watchers()) {
        ASSERT_TRUE(watcher->WaitForLine("in step", LAG_LIMIT)) << AllLines();
        // The lag is reported with the whole countdown before a drop, and
        // its end.
        const std::vector<int> notices = NoticesBetween(*watcher, "", "lag over");
        const auto first =
            std::ranges::find_if(notices, [](int notice) { return (notice & 0xFF) == NOTICE_LAG_ON; });
        ASSERT_NE(first, notices.end()) << watcher->Lines();
        EXPECT_EQ(*first, Notice(victimPlayer, NOTICE_LAG_ON, DROP_BY_LAG_SECONDS));
        EXPECT_EQ(WithoutSeconds(notices.back()), Notice(victimPlayer, NOTICE_LAG_OFF));
    }

    ASSERT_EQ(kill(victimPid, SIGSTOP), 0);
    for (CSessionProcess* watcher : Watchers()) {
        ASSERT_TRUE(watcher->WaitForLine("played", LAG_LIMIT)) << AllLines();
        const std::vector<int> notices = NoticesBetween(*watcher, "in step", "played");
        EXPECT_EQ(std::ranges::count(notices, Notice(victimPlayer, NOTICE_PLAYER_LEFT)), 1)
            << watcher->Lines();
    }
    // At least one of them dropped him by name; the other may have done so
    // too, or have heard of the drop first.
    EXPECT_TRUE(std::ranges::any_of(Watchers(), [](CSessionProcess* watcher) {
        return watcher->WaitForLine("drop by name", std::chrono::milliseconds(0)).has_value();
    })) << AllLines();
    for (CSessionProcess* watcher : Watchers())
        EXPECT_TRUE(watcher->Tell(LEAVE_WORD));
    for (CSessionProcess* watcher : Watchers())
        EXPECT_EQ(watcher->WaitForExit(), 0) << watcher->Lines();
    ASSERT_EQ(kill(victimPid, SIGKILL), 0);
    EXPECT_EQ(Victim().WaitForExit(), 128 + SIGKILL);

    // All agree as long as the victim ran, and the staying ones on after his
    // drop.
    std::vector<std::vector<uint32_t>> sums;
    for (int index = 0; index < MACHINES; ++index) {
        std::optional<std::vector<uint32_t>> logged = ReadCheckSums(LogOf(index));
        ASSERT_TRUE(logged.has_value()) << index;
        sums.push_back(*logged);
    }
    const std::vector<uint32_t>& host = sums[0];
    EXPECT_EQ(FirstDifference(sums[VICTIM], host), sums[VICTIM].size());
    EXPECT_GT(host.size(), sums[VICTIM].size());
    // The victim may have stopped with his last block sent to one of them
    // and not yet to the other: each waits for him at a boundary of its own
    // and sees the drop there. So each counts the blocks it played on from
    // its own sight of the drop, and its log ends with its report.
    size_t shared = host.size();
    long firstSight = std::numeric_limits<long>::max();
    for (int index = 0; index < MACHINES; ++index) {
        if (index == VICTIM)
            continue;
        CSessionProcess& watcher = *vMachines[static_cast<size_t>(index)];
        const long dropped = NumberAfter(watcher.WaitForLine("dropped"), "dropped %ld");
        const long played = NumberAfter(watcher.WaitForLine("played"), "played %ld");
        ASSERT_GE(dropped, 0) << watcher.Lines();
        EXPECT_GE(played - dropped, BLOCKS_PLAYED_ON * DEFAULT_BLOCK_LENGTH) << watcher.Lines();
        EXPECT_EQ(sums[static_cast<size_t>(index)].size(), static_cast<size_t>(played)) << watcher.Lines();
        shared = std::min(shared, sums[static_cast<size_t>(index)].size());
        firstSight = std::min(firstSight, dropped);
    }
    EXPECT_EQ(FirstDifference(sums[1], host), shared);
    EXPECT_GE(shared, static_cast<size_t>(firstSight + BLOCKS_PLAYED_ON * DEFAULT_BLOCK_LENGTH))
        << AllLines();
}

TEST_F(LockStepLagProcessTest, APlayerNeverHeardLagsFromTheStartAndIsDroppedByTheOthers) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    constexpr auto GAME_LIMIT = std::chrono::milliseconds(40000);
    const long victimPid = NumberAfter(Victim().WaitForLine("pid"), "pid %ld");
    ASSERT_GT(victimPid, 0);
    const long victimPlayer = NumberAfter(Victim().WaitForLine("player", GAME_LIMIT), "player %ld");
    for (CSessionProcess* watcher : Watchers()) {
        ASSERT_TRUE(watcher->WaitForLine("played", GAME_LIMIT + LAG_LIMIT)) << AllLines();
        // Not connected, then lagging with the whole countdown, then gone.
        const std::vector<int> notices = NoticesBetween(*watcher, "", "played");
        const auto first =
            std::ranges::find_if(notices, [](int notice) { return (notice & 0xFF) == NOTICE_LAG_ON; });
        ASSERT_NE(first, notices.end()) << watcher->Lines();
        EXPECT_EQ(*first, Notice(victimPlayer, NOTICE_LAG_ON, DROP_BY_LAG_SECONDS));
        EXPECT_EQ(std::ranges::count(notices, Notice(victimPlayer, NOTICE_PLAYER_LEFT)), 1)
            << watcher->Lines();
    }
    for (CSessionProcess* watcher : Watchers())
        EXPECT_TRUE(watcher->Tell(LEAVE_WORD));
    for (CSessionProcess* watcher : Watchers())
        EXPECT_EQ(watcher->WaitForExit(), 0) << watcher->Lines();
    ASSERT_EQ(kill(victimPid, SIGKILL), 0);
    EXPECT_EQ(Victim().WaitForExit(), 128 + SIGKILL);
}

}  // namespace
