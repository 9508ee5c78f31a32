// Output that any thread may write: the console buffer and the debug output
// take a worker's lines while the main thread reads, flushes and swaps the
// debug sink, and text formatted on one thread is never overwritten by
// another's. Every line must arrive whole, once, and in its writer's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/StringFormat.h"
#include "kavio/services/ConsoleBuffer.h"
#include "platform/win32/DebugOutput.h"

namespace {

// Has to be even: the worker splits it into LINES / 2 narrow and LINES / 2 wide lines, 1500 of
// each, and the main thread adds another 1500.
constexpr int LINES = 3000;
// SOURCE and COPY repeat the 3 and 5 in the Configure string below, so the three must change
// together.
constexpr int SOURCE = 3;
constexpr int COPY = 5;
// Ends the main thread's loops when lines fail to arrive, so that the test fails at its checks and
// does not spin forever.
constexpr auto LIMIT = std::chrono::seconds(20);

// Whether the lines that start with `prefix` are prefix0, prefix1, ... in
// order and complete.
bool InOrderAndComplete(const std::vector<std::wstring>& lines, const std::wstring& prefix, int count) {
    // Holds the number expected next. For the prefix "w", the lines w0, m0, w1 leave it at 2; w0,
    // w2 fail at once because w1 was due, and a repeated w0 fails the same way. Lines missing at
    // the end show only in the final comparison with count.
    int next = 0;
    for (const std::wstring& line : lines) {
        if (!line.starts_with(prefix))
            continue;
        if (line != prefix + std::to_wstring(next))
            return false;
        ++next;
    }
    return next == count;
}

TEST(OutputThreadsTest, AWorkersConsoleLinesKeepTheirPlace) {
    CRefPtr<CConsoleBuffer> console = new CConsoleBuffer;
    ASSERT_TRUE(console->Configure("dublicate;3;5"));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < LINES; ++i) {
            // Alternates the narrow and wide calls, each with its own numbering: i = 4 writes w2
            // and i = 5 writes v2.
            if (i % 2 == 0)
                console->Write(SOURCE, FormatString("w%d", i / 2).c_str(), 0, i % 3 == 0);
            else
                console->WriteW(SOURCE, (L"v" + std::to_wstring(i / 2)).c_str(), 0, false);
        }
        done = true;
    });

    std::vector<std::wstring> source;
    std::vector<std::wstring> copy;
    const auto deadline = std::chrono::steady_clock::now() + LIMIT;
    int written = 0;
    for (;;) {
        // Read before the queues are drained: if it is already true, the worker's last line was
        // written before the reads of this round.
        const bool finished = done;
        if (written < LINES / 2)
            console->WriteW(SOURCE, (L"m" + std::to_wstring(written++)).c_str(), 0, false);
        // Each line is copied before the next read, so nothing here depends on how long the
        // returned pointer stays valid.
        while (const wchar_t* line = console->ReadW(SOURCE, nullptr))
            source.emplace_back(line);
        // The copy is read through the narrow call and widened character by character, which is
        // exact because the lines are plain ASCII.
        while (const char* line = console->Read(COPY, nullptr))
            copy.emplace_back(line, line + std::string(line).size());
        // The worker may add a line between the reads above and this call. The total checked below
        // holds only if Flush leaves unread lines in place.
        console->Flush(SOURCE);
        if ((finished && written == LINES / 2) || std::chrono::steady_clock::now() > deadline)
            break;
    }
    worker.join();
    // Picks up what arrived after the last round, now that no other thread writes.
    while (const wchar_t* line = console->ReadW(SOURCE, nullptr))
        source.emplace_back(line);
    while (const char* line = console->Read(COPY, nullptr))
        copy.emplace_back(line, line + std::string(line).size());

    // 3000 lines from the worker and 1500 from the main thread make 4500.
    ASSERT_EQ(source.size(), static_cast<size_t>(LINES + LINES / 2));
    EXPECT_EQ(copy, source) << "the copies come in the source's order";
    for (const auto& [prefix, count] : {std::pair{L"w", LINES / 2}, {L"v", LINES / 2}, {L"m", LINES / 2}})
        EXPECT_TRUE(InOrderAndComplete(source, prefix, count)) << std::string(prefix, prefix + 1);
}

TEST(OutputThreadsTest, DebugLinesReachOneSinkWholeWhileItIsSwapped) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Each sink is called under the output's lock: its vector needs no other.
    const DebugOutputSink toFirst = [&first](const char* text) { first.emplace_back(text); };
    const DebugOutputSink toSecond = [&second](const char* text) { second.emplace_back(text); };
    // The sinks refer to local vectors, so the previous sink is put back before they go out of
    // scope, and only after the worker has been joined.
    const DebugOutputSink previous = SetDebugOutputSink(toFirst);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < LINES; ++i) {
            // Covers both ways in: DebugTrace does its own formatting, while OutputDebugStringA
            // receives text formatted on this thread.
            if (i % 2 == 0)
                DebugTrace("worker line %d of %s\n", i, "the debug output");
            else
                OutputDebugStringA(FormatString("worker line %d of %s\n", i, "the debug output").c_str());
        }
        done = true;
    });

    const auto deadline = std::chrono::steady_clock::now() + LIMIT;
    bool formattedIntact = true;
    // Runs at least 500 rounds within the time limit even if the worker finishes early, so that
    // the sink is swapped many times.
    for (int round = 0; (!done || round < 500) && std::chrono::steady_clock::now() < deadline; ++round) {
        SetDebugOutputSink(round % 2 == 0 ? toSecond : toFirst);
        // The main thread's own text is not the worker's to overwrite.
        const std::string text = FormatString("main %d", round);
        // Gives the worker a chance to format a line of its own between the main thread's
        // formatting and the check of that text.
        std::this_thread::yield();
        formattedIntact = formattedIntact && text == "main " + std::to_string(round);
        DebugTrace("main %d\n", round);
    }
    worker.join();
    SetDebugOutputSink(previous);

    EXPECT_TRUE(formattedIntact);
    std::vector<int> seen(LINES, 0);
    // A swap can fall between any two lines, so each sink may see gaps, for example 0, 1, 5 in one
    // and 2, 3, 4 in the other. Order is therefore checked per sink, and completeness over both
    // through seen.
    for (const std::vector<std::string>* lines : {&first, &second}) {
        int last = -1;
        for (const std::string& line : *lines) {
            if (line.starts_with("main "))
                continue;
            int number = -1;
            char tail[64] = {};
            // The width of 63 leaves room in tail for the terminator. Comparing the whole line
            // next catches text that was cut or run together.
            ASSERT_EQ(std::sscanf(line.c_str(), "worker line %d of %63[^\n]", &number, tail), 2) << line;
            ASSERT_EQ(line, "worker line " + std::to_string(number) + " of the debug output\n");
            // The range is checked first because number is used as an index into seen.
            ASSERT_GE(number, 0);
            ASSERT_LT(number, LINES);
            EXPECT_GT(number, last) << "a sink's lines keep their order";
            last = number;
            ++seen[static_cast<size_t>(number)];
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), LINES) << "each line once";
}

}  // namespace
