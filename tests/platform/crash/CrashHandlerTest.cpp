#include "platform/crash/CrashHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "tests/support/ChildProcess.h"

namespace {

int writeEnd = -1;

void WriteMark(void* context) {
    const char* mark = static_cast<const char*>(context);
    while (*mark != '\0') {
        if (write(writeEnd, mark, 1) != 1)
            return;
        ++mark;
    }
}

void ReleaseMark(void* /*context*/) { WriteMark(const_cast<char*>("released;")); }

// Runs `body` in a child process whose commands write into the pipe.
template <class F>
SChildEnd RunChild(F body) {
    return RunInChild([&](int pipeEnd) {
        writeEnd = pipeEnd;
        body();
    });
}

// The address is read back through a volatile pointer, so the optimiser
// cannot know it and neither drops the write nor takes it for a bad access
// it can prove.
void WriteThroughBadPointer() {
    volatile int* volatile bad = reinterpret_cast<int*>(static_cast<uintptr_t>(16));
    *bad = 1;
}

volatile bool keepRecursing = true;

// Deep enough to overflow any stack; the flag keeps the compiler from
// seeing an endless recursion. Each frame is read again after the call
// returns, so the call is never in tail position and no optimiser can turn
// the recursion into a loop that never overflows.
int RecurseForever(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    const int deeper = keepRecursing ? RecurseForever(depth + 1) : 0;
    return deeper + frame[0];
}

}  // namespace

TEST(CrashHandler, RegisteredCommandsRunInOrderWhenTheProcessDiesOfAFatalSignal) {
    struct SCase {
        const char* name;
        int signalNumber;
        void (*crash)();
    };
    const SCase cases[] = {
        {"bad pointer", SIGSEGV, WriteThroughBadPointer},
        {"abort", SIGABRT, [] { abort(); }},
        {"stack overflow", SIGSEGV, [] { RecurseForever(0); }},
        {"bus error raised", SIGBUS, [] { raise(SIGBUS); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SChildEnd end = RunChild([&] {
            CrashHandlerRegisterCommand(WriteMark, ReleaseMark, const_cast<char*>("history;"));
            CrashHandlerRegisterCommand(WriteMark, nullptr, const_cast<char*>("emergency;"));
            c.crash();
        });
        ASSERT_FALSE(end.timedOut);
        EXPECT_EQ(end.written, "history;emergency;");
        EXPECT_TRUE(end.signalled);
        EXPECT_EQ(end.signalNumber, c.signalNumber);
    }
}

TEST(CrashHandler, AfterTheRunEndsTheCommandsAreReleasedAndACrashRunsNothing) {
    const SChildEnd end = RunChild([] {
        CrashHandlerRegisterCommand(WriteMark, ReleaseMark, const_cast<char*>("emergency;"));
        CrashHandlerEndRun();
        WriteThroughBadPointer();
    });
    ASSERT_FALSE(end.timedOut);
    EXPECT_EQ(end.written, "released;");
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signalNumber, SIGSEGV);
}

TEST(CrashHandler, RunningTheCommandsOnDemandKeepsTheProgramGoing) {
    const SChildEnd end = RunChild([] {
        CrashHandlerRegisterCommand(WriteMark, nullptr, const_cast<char*>("emergency;"));
        CrashHandlerRunCommands();
        WriteMark(const_cast<char*>("still running;"));
        CrashHandlerEndRun();
    });
    ASSERT_FALSE(end.timedOut);
    EXPECT_EQ(end.written, "emergency;still running;");
    EXPECT_FALSE(end.signalled);
}
