// The children that the LAN runs start: their ends are read whole and in
// bounded time, whatever they leave behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/ChildProcess.h"

namespace {

using std::chrono::seconds;

// Long past the test's own wait, so that a reader held up by the pipe shows.
constexpr unsigned GRANDCHILD_SECONDS = 20;
constexpr auto CHILD_LIMIT = seconds(10);
const std::string GRANDCHILD_WORD = "grandchild ";

// A grandchild that keeps the pipe open must hold up neither the child's end
// nor its output.
TEST(ChildProcessTest, AGrandchildKeepingThePipeOpenDoesNotHoldUpTheEnd) {
    CChildProcess child([](int out) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            sleep(GRANDCHILD_SECONDS);
            _exit(0);
        }
        const std::string said = GRANDCHILD_WORD + std::to_string(grandchild) + "\n";
        if (write(out, said.data(), said.size()) < 0)
            _exit(1);
    });
    const SChildEnd end = child.Wait(CHILD_LIMIT);
    const size_t at = end.written.find(GRANDCHILD_WORD);
    ASSERT_NE(at, std::string::npos) << end.written;
    const pid_t grandchild = std::stoi(end.written.substr(at + GRANDCHILD_WORD.size()));
    ASSERT_GT(grandchild, 0);
    // Still there, still holding the pipe: the wait did not wait for him.
    EXPECT_EQ(kill(grandchild, SIGKILL), 0);
    EXPECT_FALSE(end.timedOut);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0);

    const SChildEnd again = child.Wait(CHILD_LIMIT);
    EXPECT_EQ(again.written, end.written);
    EXPECT_EQ(again.exited, end.exited);
}

}  // namespace
