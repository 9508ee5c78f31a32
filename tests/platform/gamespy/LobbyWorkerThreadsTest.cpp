// The online kit on a worker thread as the lobby chat runs it: a CThread
// thinks for one kit under a lock that the main thread takes for its own
// calls on that kit, and writes what the handlers reported to the console
// buffer and the debug output, formatted with FormatString; meanwhile the
// main thread reads and flushes the console, swaps the debug sink and
// formats text of its own. Under ThreadSanitizer nothing may be reported,
// and every line must arrive whole, once and in order.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "base/Thread.h"
#include "kavio/services/ConsoleBuffer.h"
#include "platform/win32/DebugOutput.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"

namespace {

const std::string KEY = "w0rkr!";
constexpr int CHAT_CHANNEL = 4;
constexpr int LINES = 200;
constexpr int WORKER_PERIOD_MS = 2;

// The worker of one kit: what the kit's handlers reported goes to the
// console and the debug output from the worker thread.
class CLobbyWorker : public CThread {
public:
    CLobbyWorker(CRecordingKit& kit, std::mutex& kitLock, CConsoleBuffer* console)
        : CThread(WORKER_PERIOD_MS), oKit(kit), oKitLock(kitLock), pConsole(console) {}
    ~CLobbyWorker() override { Stop(); }

    std::atomic<bool> bFormattedIntact{true};

protected:
    void Step() override {
        const std::lock_guard<std::mutex> guard(oKitLock);
        peerThink(oKit.Get());
        for (; nReported < oKit.Lines().size(); ++nReported) {
            const std::string& line = oKit.Lines()[nReported];
            const std::string text = FormatString("lobby: %s", line.c_str());
            pConsole->Write(CHAT_CHANNEL, text.c_str(), 0, false);
            DebugTrace("lobby worker: %s\n", line.c_str());
            bFormattedIntact = bFormattedIntact && text == "lobby: " + line;
        }
    }

private:
    CRecordingKit& oKit;
    std::mutex& oKitLock;
    CConsoleBuffer* pConsole;
    size_t nReported = 0;
};

// The console lines that start with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(prefix))
            found.push_back(line);
    return found;
}

TEST(LobbyWorkerThreadsTest, AKitThinksOnAWorkerWhileTheMainThreadUsesIt) {
    CLobbyServerProcess server;
    ASSERT_TRUE(server.Start(KEY));
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_LOBBY", server.Address());

    CRecordingKit alice;
    CRecordingKit bob;
    for (const auto& [kit, nick] : {std::pair{&alice, "Alice"}, {&bob, "Bob"}}) {
        ASSERT_TRUE(kit->SetTitle(KEY));
        kit->Connect(nick);
        ASSERT_TRUE(ThinkUntilSeen({&alice, &bob}, *kit, "connected 1"));
        kit->JoinRoom();
        ASSERT_TRUE(ThinkUntilSeen({&alice, &bob}, *kit, "roomJoined 1 0"));
    }
    ASSERT_TRUE(ThinkUntilSeen({&alice}, alice, "joined Bob"));

    CRefPtr<CConsoleBuffer> console = new CConsoleBuffer;
    std::mutex aliceLock;
    std::vector<std::string> firstSink;
    std::vector<std::string> secondSink;
    // Each sink is called under the debug output's lock: its vector needs no other.
    const DebugOutputSink toFirst = [&firstSink](const char* text) { firstSink.emplace_back(text); };
    const DebugOutputSink toSecond = [&secondSink](const char* text) { secondSink.emplace_back(text); };
    const DebugOutputSink previous = SetDebugOutputSink(toFirst);
    std::vector<std::string> consoleLines;
    const auto readConsole = [&] {
        while (const char* line = console->Read(CHAT_CHANNEL, nullptr))
            consoleLines.emplace_back(line);
        console->Flush(CHAT_CHANNEL);
    };
    bool mainFormattedIntact = true;
    bool workerFormattedIntact = false;
    {
        CLobbyWorker worker(alice, aliceLock, console);
        for (int round = 0; round < 2; ++round) {
            worker.Start();
            // Bob's lines reach Alice's handlers on the worker; Alice answers from the main thread.
            const int first = round * LINES / 2;
            for (int i = first; i < first + LINES / 2; ++i) {
                peerMessageRoom(bob.Get(), TitleRoom, ("line " + std::to_string(i)).c_str(), NormalMessage);
                {
                    const std::lock_guard<std::mutex> guard(aliceLock);
                    peerMessagePlayer(alice.Get(), "Bob", ("ack " + std::to_string(i)).c_str(),
                                      NormalMessage);
                }
                peerThink(bob.Get());
                SetDebugOutputSink(i % 2 == 0 ? toSecond : toFirst);
                const std::string text = FormatString("main %d", i);
                readConsole();
                mainFormattedIntact = mainFormattedIntact && text == "main " + std::to_string(i);
            }
            const std::string awaited = "lobby: room Bob line " + std::to_string(first + LINES / 2 - 1);
            EXPECT_TRUE(ThinkUntil({&bob},
                                   [&] {
                                       readConsole();
                                       return !Starting(consoleLines, awaited).empty();
                                   }))
                << "round " << round;
            // A stopped worker thinks no more; the next round starts it again.
            worker.Stop();
        }
        workerFormattedIntact = worker.bFormattedIntact;
    }
    SetDebugOutputSink(previous);
    EXPECT_TRUE(ThinkUntilSeen({&bob}, bob, "player Alice ack " + std::to_string(LINES - 1)));

    std::vector<std::string> expected;
    for (int i = 0; i < LINES; ++i)
        expected.push_back("lobby: room Bob line " + std::to_string(i));
    EXPECT_EQ(Starting(consoleLines, "lobby: room Bob"), expected);
    std::vector<std::string> debugLines = Starting(firstSink, "lobby worker: room Bob");
    const std::vector<std::string> second = Starting(secondSink, "lobby worker: room Bob");
    debugLines.insert(debugLines.end(), second.begin(), second.end());
    EXPECT_EQ(debugLines.size(), static_cast<size_t>(LINES)) << "each debug line reaches one sink once";
    EXPECT_EQ(Starting(bob.Lines(), "player Alice ack ").size(), static_cast<size_t>(LINES));
    EXPECT_TRUE(mainFormattedIntact);
    EXPECT_TRUE(workerFormattedIntact);
}

}  // namespace
