#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/multiplayer/playing/GamePlaying.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/shell/commands/ICSendCommand.h"
#include "tests/game/multiplayer/transceivers/LockStepProcessSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// The messages one player's speed records may post to the main loop in a
// frame.
constexpr size_t SPEED_MESSAGES_PER_FRAME = 100;
// A speed record: its code and its steps, the most one record may ask for.
constexpr size_t SPEED_RECORD_BYTES = 3;
constexpr int16_t FLOOD_STEPS = INT16_MAX;
// A flooded machine takes its peak memory before the flood once its game
// runs its blocks.
constexpr int FLOOD_BASELINE_SEGMENT = DEFAULT_LATENCY + 2 * DEFAULT_BLOCK_LENGTH;
// Blocks a machine plays on after the flood.
constexpr int BLOCKS_AFTER_FLOOD = 5;
// What a flooded machine may grow by: its share of the packet's records, the
// messages of one frame and the allocator's slack, far below a posting per
// step of every record.
constexpr long FLOOD_GROWTH_LIMIT_KIB = 128 * 1024;
// Only a hang reaches them, however slowly a crowded machine plays.
constexpr auto INTO_GAME_LIMIT = std::chrono::milliseconds(60000);
constexpr auto FLOOD_LIMIT = std::chrono::milliseconds(120000);
// The parent's word that makes the crafted peer send its packet.
constexpr const char* FLOOD_WORD = "flood";

// The crafted peer, and the proper player who plays on beside the host.
constexpr int CRAFTED = 1;
constexpr int PROPER = 2;
constexpr int FLOOD_MACHINES = 3;

const std::string FASTER_LINE = FormatString("Command 0x%x %d", CLASS_ID_IC_SEND_COMMAND, MESSAGE_FASTER);
const std::string SLOWER_LINE = FormatString("Command 0x%x %d", CLASS_ID_IC_SEND_COMMAND, MESSAGE_SLOWER);

// The process's peak resident memory in KiB; -1 when unknown.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long kib = -1;
    while (std::getline(status, line)) {
        if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kib) == 1)
            return kib;
    }
    return -1;
}

// The speed messages the main loop was given, counted as the calls log grows.
class CSpeedMessages {
public:
    void Scan() {
        const std::vector<std::string>& log = CallLog();
        for (; nScanned < log.size(); ++nScanned) {
            nFaster += log[nScanned] == FASTER_LINE ? 1 : 0;
            nSlower += log[nScanned] == SLOWER_LINE ? 1 : 0;
        }
    }
    size_t Faster() const { return nFaster; }
    size_t Slower() const { return nSlower; }

private:
    size_t nScanned = 0;
    size_t nFaster = 0;
    size_t nSlower = 0;
};

// One in-game packet of the largest size the transport carries, all speed
// records of the most steps.
CRefPtr<IDataStream> SpeedFlood() {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (!packet)
        return nullptr;
    std::vector<uint8_t> bytes;
    for (size_t record = 0; record < NET_MAX_PACKET_BYTES / SPEED_RECORD_BYTES; ++record) {
        bytes.push_back(GAME_PACKET_SPEED);
        bytes.push_back(static_cast<uint8_t>(FLOOD_STEPS & 0xFF));
        bytes.push_back(static_cast<uint8_t>(FLOOD_STEPS >> 8));
    }
    if (packet->Write(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return nullptr;
    return packet;
}

// Frames until the machine has played `blocks` blocks past `from`; then its
// checksum log ends and it reports "played <segments> peak <KiB>".
bool PlayBlocksOn(CLockStepSession& session, int from, int blocks) {
    const int until = from + blocks * DEFAULT_BLOCK_LENGTH;
    const bool played = session.RunUntil([&] { return session.Segments() >= until; }, FLOOD_LIMIT);
    setenv(CHECK_SUM_LOG_VARIABLE, "", 1);
    if (played)
        session.Report(FormatString("played %d peak %ld", session.Segments(), PeakResidentKiB()));
    return played;
}

// A machine the crafted peer floods: it reports its peak memory before the
// flood ("baseline <KiB>"), the speed messages its main loop was given once
// the flood came ("flooded <faster> <slower> <segments>"), plays on, and
// leaves at the parent's word.
std::vector<SScriptStep> TakeTheFlood(CLockStepSession& session) {
    auto messages = std::make_shared<CSpeedMessages>();
    auto floodedAt = std::make_shared<int>(-1);
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"baseline",
         [&session] {
             const bool reached = session.RunUntil(
                 [&] { return session.Segments() >= FLOOD_BASELINE_SEGMENT; }, INTO_GAME_LIMIT);
             if (reached)
                 session.Report(FormatString("baseline %ld", PeakResidentKiB()));
             return reached;
         }},
        {"flooded",
         [&session, messages, floodedAt] {
             const bool flooded = session.RunUntil(
                 [&] {
                     messages->Scan();
                     return messages->Faster() + messages->Slower() > 0;
                 },
                 FLOOD_LIMIT);
             *floodedAt = session.Segments();
             if (flooded)
                 session.Report(
                     FormatString("flooded %zu %zu %d", messages->Faster(), messages->Slower(), *floodedAt));
             return flooded;
         }},
        {"played", [&session, floodedAt] { return PlayBlocksOn(session, *floodedAt, BLOCKS_AFTER_FLOOD); }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD, FLOOD_LIMIT); }},
        {"left", [&session] { return session.Leave(); }},
    };
}

// The crafted peer: a player who joined as any other, and at the parent's
// word sends the others one packet of speed records through his own
// connection, then plays on and leaves at the parent's word.
std::vector<SScriptStep> SendTheFlood(CLockStepSession& session) {
    auto sentAt = std::make_shared<int>(-1);
    return {
        {"player", [&session] { return session.ReportPlayer(); }},
        {"flood word", [&session] { return session.AwaitWord(FLOOD_WORD, FLOOD_LIMIT); }},
        {"flood sent",
         [&session, sentAt] {
             INetDriver* driver = session.Transceiver()->GetNetDriver();
             const CRefPtr<IDataStream> flood = SpeedFlood();
             if (driver == nullptr || !flood)
                 return false;
             driver->Broadcast(flood);
             *sentAt = session.Segments();
             session.Report(FormatString("flood sent %d", *sentAt));
             return true;
         }},
        {"played", [&session, sentAt] { return PlayBlocksOn(session, *sentAt, BLOCKS_AFTER_FLOOD); }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD, FLOOD_LIMIT); }},
        {"left", [&session] { return session.Leave(); }},
    };
}

// Three machines in a game, each in a child process of its own: the host, a
// crafted peer and a proper player.
class LockStepFloodProcessTest : public testing::Test {
protected:
    void SetUp() override {
        AddManagerClasses();
        ASSERT_TRUE(oSetting.Prepare());
    }

    std::filesystem::path LogOf(int index) const {
        return oLogs.Path() / FormatString("machine%d.log", index);
    }

    void Start() {
        std::vector<std::wstring> clients;
        for (const std::string name : {PLAYER_NAMES[CRAFTED], PLAYER_NAMES[PROPER]})
            clients.emplace_back(name.begin(), name.end());
        const SQuickLoadMapInfo quick = oSetting.Quick();
        for (int index = 0; index < FLOOD_MACHINES; ++index) {
            const SMachine machine = {PLAYER_NAMES[index], LogOf(index).string()};
            const CStepsIntoGame intoGame = index == 0 ? Hosting(quick, clients) : CStepsIntoGame(Joining);
            const CStepsIntoGame inGame = index == CRAFTED ? SendTheFlood : TakeTheFlood;
            vMachines.push_back(std::make_unique<CSessionProcess>());
            ASSERT_TRUE(vMachines.back()->Start(
                [=](CLineChannel& parent) { return RunLockStepMachine(parent, machine, intoGame, inGame); }));
            if (index == 0) {
                ASSERT_TRUE(vMachines[0]->WaitForLine("serving")) << AllLines();
            }
        }
    }

    std::string AllLines() const { return ::AllLines(vMachines); }

    CLoopbackSetting oSetting;
    CTempFolder oLogs;
    // End before the folders they use.
    std::vector<std::unique_ptr<CSessionProcess>> vMachines;
};

TEST_F(LockStepFloodProcessTest, APacketOfSpeedRecordsPostsABoundedNumberOfMessagesAndTheGamePlaysOn) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int index : {0, PROPER})
        ASSERT_TRUE(vMachines[static_cast<size_t>(index)]->WaitForLine("baseline", INTO_GAME_LIMIT))
            << AllLines();
    CSessionProcess& crafted = *vMachines[CRAFTED];
    ASSERT_TRUE(crafted.WaitForLine("player")) << AllLines();
    ASSERT_TRUE(crafted.Tell(FLOOD_WORD));
    ASSERT_TRUE(crafted.WaitForLine("flood sent", FLOOD_LIMIT)) << AllLines();

    // Every machine plays on; the host and the proper player each post one
    // frame's speed messages and grow by a bounded amount.
    std::vector<int> played(FLOOD_MACHINES, -1);
    for (int index = 0; index < FLOOD_MACHINES; ++index) {
        CSessionProcess& machine = *vMachines[static_cast<size_t>(index)];
        const std::optional<std::string> playedLine = machine.WaitForLine("played", FLOOD_LIMIT);
        ASSERT_TRUE(playedLine) << AllLines();
        long peak = -1;
        ASSERT_EQ(std::sscanf(playedLine->c_str(), "played %d peak %ld", &played[static_cast<size_t>(index)],
                              &peak),
                  2);
        if (index == CRAFTED)
            continue;
        const std::optional<std::string> floodedLine = machine.WaitForLine("flooded");
        ASSERT_TRUE(floodedLine) << machine.Lines();
        size_t faster = 0;
        size_t slower = 0;
        int floodedAt = -1;
        ASSERT_EQ(std::sscanf(floodedLine->c_str(), "flooded %zu %zu %d", &faster, &slower, &floodedAt), 3);
        EXPECT_EQ(faster, SPEED_MESSAGES_PER_FRAME) << machine.Lines();
        EXPECT_EQ(slower, 0u);
        const long baseline = NumberAfter(machine.WaitForLine("baseline"), "baseline %ld");
        ASSERT_GT(baseline, 0) << machine.Lines();
        EXPECT_LE(peak - baseline, FLOOD_GROWTH_LIMIT_KIB) << machine.Lines();
        EXPECT_GE(played[static_cast<size_t>(index)], floodedAt + BLOCKS_AFTER_FLOOD * DEFAULT_BLOCK_LENGTH);
    }
    for (const auto& machine : vMachines)
        EXPECT_TRUE(machine->Tell(LEAVE_WORD));
    for (const auto& machine : vMachines)
        EXPECT_EQ(machine->WaitForExit(), 0) << machine->Lines();

    // Every machine logged each segment it played, and all ran the same game
    // through the flood and past it.
    std::vector<std::vector<uint32_t>> sums;
    for (int index = 0; index < FLOOD_MACHINES; ++index) {
        std::optional<std::vector<uint32_t>> logged = ReadCheckSums(LogOf(index));
        ASSERT_TRUE(logged.has_value()) << index;
        EXPECT_EQ(logged->size(), static_cast<size_t>(played[static_cast<size_t>(index)])) << index;
        sums.push_back(*logged);
    }
    for (size_t index = 1; index < sums.size(); ++index)
        EXPECT_EQ(FirstDifference(sums[index], sums[0]), std::min(sums[index].size(), sums[0].size()))
            << index;
}

}  // namespace
