#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/multiplayer/transceivers/LockStepProcessSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// The notice kinds of the checksum comparison.
constexpr int NOTICE_PLAYER_OUT_OF_SYNC = 1;
constexpr int NOTICE_WE_ARE_OUT_OF_SYNC = 6;
constexpr int NOTICE_GAME_SPLIT = 7;
// From the host's start: the room, its start and the played segments.
constexpr auto GAME_LIMIT = std::chrono::milliseconds(60000);

struct SGameCase {
    const char* name;
    int machines;
    // The machine whose world deviates, -1 for none; machine 0 is the host.
    int deviant;
};

// What a machine reported of its game.
struct SMachineReport {
    int player = -1;
    int user = -1;
    int players = 0;
    std::vector<std::string> destinations;
    // The checksum comparison's notices, in order.
    std::vector<int> notices;
};

bool IsCheckSumNotice(int notice) {
    const int kind = notice & 0xFF;
    return kind == NOTICE_PLAYER_OUT_OF_SYNC || kind == NOTICE_WE_ARE_OUT_OF_SYNC ||
           kind == NOTICE_GAME_SPLIT;
}

int PlayerOutOfSync(int player) { return player * 256 + NOTICE_PLAYER_OUT_OF_SYNC; }

SMachineReport ReportOf(const CSessionProcess& machine) {
    SMachineReport report;
    const std::vector<std::string> players = machine.LinesStarting("player ");
    if (!players.empty())
        std::sscanf(players.front().c_str(), "player %d user %d of %d", &report.player, &report.user,
                    &report.players);
    report.destinations = machine.LinesStarting("dest ");
    const std::vector<std::string> notices = machine.LinesStarting("notices");
    if (!notices.empty()) {
        std::istringstream words(notices.front().substr(std::string("notices").size()));
        for (int notice = 0; words >> notice;) {
            if (IsCheckSumNotice(notice))
                report.notices.push_back(notice);
        }
    }
    return report;
}

// Each machine of a game in a child process of its own, the host first; they
// share the data folder of the room map and a folder for their checksum logs.
class LockStepProcessTest : public testing::TestWithParam<SGameCase> {
protected:
    void SetUp() override {
        AddManagerClasses();
        ASSERT_TRUE(oSetting.Prepare());
    }

    std::filesystem::path LogOf(int index) const {
        return oLogs.Path() / FormatString("machine%d.log", index);
    }

    // The host, and its clients once it serves.
    void Start() {
        const SGameCase& game = GetParam();
        std::vector<std::wstring> clients;
        for (int index = 1; index < game.machines; ++index) {
            const std::string name = PLAYER_NAMES[index];
            clients.emplace_back(name.begin(), name.end());
        }
        const SQuickLoadMapInfo quick = oSetting.Quick();
        for (int index = 0; index < game.machines; ++index) {
            const SMachine machine = {PLAYER_NAMES[index], LogOf(index).string(), index == game.deviant};
            vMachines.push_back(std::make_unique<CSessionProcess>());
            ASSERT_TRUE(vMachines.back()->Start([=](CLineChannel& parent) {
                return RunLockStepMachine(parent, machine, index == 0 ? Hosting(quick, clients) : Joining);
            }));
            if (index == 0) {
                ASSERT_TRUE(vMachines[0]->WaitForLine("serving")) << "the host did not serve: " << AllLines();
            }
        }
    }

    // Every machine plays its segments; then all leave, each ending with
    // every step done.
    void PlayAndLeave() {
        for (const auto& machine : vMachines)
            ASSERT_TRUE(machine->WaitForLine("played", GAME_LIMIT)) << AllLines();
        for (const auto& machine : vMachines)
            EXPECT_TRUE(machine->Tell(LEAVE_WORD));
        for (const auto& machine : vMachines)
            EXPECT_EQ(machine->WaitForExit(), 0) << machine->Lines();
    }

    std::string AllLines() const { return ::AllLines(vMachines); }

    CLoopbackSetting oSetting;
    CTempFolder oLogs;
    // End before the folders they use.
    std::vector<std::unique_ptr<CSessionProcess>> vMachines;
};

TEST_P(LockStepProcessTest, EveryMachineRunsTheSameGameUntilOneDeviatesAndIsReportedOutOfSync) {
    const SGameCase& game = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayAndLeave());

    std::vector<SMachineReport> reports;
    std::set<int> players;
    for (const auto& machine : vMachines) {
        reports.push_back(ReportOf(*machine));
        const SMachineReport& report = reports.back();
        EXPECT_EQ(report.user, report.player);
        EXPECT_EQ(report.players, game.machines);
        players.insert(report.player);
    }
    ASSERT_EQ(players.size(), static_cast<size_t>(game.machines)) << AllLines();

    // Every machine ran every player's orders, and sent the other units of
    // the map nowhere.
    for (const SMachineReport& report : reports) {
        EXPECT_EQ(report.destinations, reports[0].destinations);
        for (int player : players)
            EXPECT_EQ(std::ranges::count(report.destinations, DestinationLine(player, OrderPoint(player))),
                      UNITS_PER_PLAYER)
                << player;
    }

    // The machines agree at every segment they all logged, the deviant only
    // until its world went its own way.
    std::vector<std::vector<uint32_t>> sums;
    for (int index = 0; index < game.machines; ++index) {
        std::optional<std::vector<uint32_t>> logged = ReadCheckSums(LogOf(index));
        ASSERT_TRUE(logged.has_value()) << index;
        EXPECT_GE(logged->size(), static_cast<size_t>(PLAYED_SEGMENTS)) << index;
        sums.push_back(*logged);
    }
    const size_t reference = game.deviant == 0 ? 1 : 0;
    for (int index = 0; index < game.machines; ++index) {
        const size_t agreed = index == game.deviant
                                  ? static_cast<size_t>(DEVIATION_SEGMENT)
                                  : std::min(sums[static_cast<size_t>(index)].size(), sums[reference].size());
        EXPECT_EQ(FirstDifference(sums[static_cast<size_t>(index)], sums[reference]), agreed) << index;
    }

    // Two machines that differ are both out of sync; of three or more, the
    // one against all others is, and the others only name it (the main
    // loop would drop it) at every block until it is gone.
    for (int index = 0; index < game.machines; ++index) {
        SCOPED_TRACE(index);
        const std::vector<int>& notices = reports[static_cast<size_t>(index)].notices;
        if (game.deviant < 0) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        const int deviant = reports[static_cast<size_t>(game.deviant)].player;
        std::vector<int> expected;
        for (int player : players) {
            if ((index == game.deviant) != (player == deviant))
                expected.push_back(PlayerOutOfSync(player));
        }
        if (index == game.deviant || game.machines == 2) {
            expected.push_back(NOTICE_WE_ARE_OUT_OF_SYNC);
            EXPECT_EQ(notices, expected);
            continue;
        }
        ASSERT_FALSE(notices.empty());
        EXPECT_TRUE(std::ranges::all_of(notices, [&](int notice) { return notice == expected[0]; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Games, LockStepProcessTest,
                         testing::Values(SGameCase{"TwoInStep", 2, -1}, SGameCase{"ThreeInStep", 3, -1},
                                         SGameCase{"TwoWithADeviantClient", 2, 1},
                                         SGameCase{"ThreeWithADeviantHost", 3, 0}),
                         [](const testing::TestParamInfo<SGameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
