// What waits for a member of the lobby server whose queue is full of the
// answers to its own requests for games (a page's end each, the smallest
// answer, so the most entries), while it changes its own away flag: a
// change of its room that finds room waits, and the next, finding the queue
// full, drops it again for the room's list. Beside it, a plain deque of
// byte vectors doing that work the plainest way: the change pushed at the
// back and taken back from there. Queues as full as the server's least
// bound lets them be (64 KiB) and as its own (4 MiB).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tools/lobby-server/WaitingMessages.h"

namespace {

const std::vector<uint8_t> ANSWER = WriteLobbyMessage({LOBBY_GAMES_END, 0, {}});
const std::vector<uint8_t> CHANGE = WriteLobbyMessage({LOBBY_FLAGS_CHANGED, LOBBY_FLAG_AWAY, {"stranger"}});

// The answers that fill `queueBytes`, as the server counts them.
size_t Answers(const benchmark::State& state) {
    return static_cast<size_t>(state.range(0)) / CWaitingMessages::Counted(ANSWER);
}

void BM_OwnChangesAtAFullQueue(benchmark::State& state) {
    CWaitingMessages waiting;
    for (size_t i = Answers(state); i > 0; --i)
        waiting.Push(ANSWER, CWaitingMessages::MESSAGE);
    for (auto _ : state) {
        waiting.Push(CHANGE, CWaitingMessages::ROOM_CHANGE);
        benchmark::DoNotOptimize(waiting.DropRoomChanges());
    }
    state.counters["entries"] = static_cast<double>(Answers(state));
}
BENCHMARK(BM_OwnChangesAtAFullQueue)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);

void BM_PlainDeque(benchmark::State& state) {
    std::deque<std::vector<uint8_t>> waiting(Answers(state), ANSWER);
    for (auto _ : state) {
        waiting.push_back(CHANGE);
        waiting.pop_back();
        benchmark::DoNotOptimize(waiting.size());
    }
}
BENCHMARK(BM_PlainDeque)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);

constexpr SBenchRatio RATIOS[] = {
    {"64 KiB of answers, times a plain deque", "BM_OwnChangesAtAFullQueue/65536", "BM_PlainDeque/65536",
     ERatioOf::CPU_TIME},
    {"4 MiB of answers, times a plain deque", "BM_OwnChangesAtAFullQueue/4194304", "BM_PlainDeque/4194304",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
