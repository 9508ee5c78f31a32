/*
 * Checks the platform layer's events, thread handles and critical sections through the Win32 calls
 * a program would make. Waits use a zero or short timeout to read a handle's state, and one thread
 * is held back by an event so that its handle can be seen both before and after it ends.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/win32/KernelObject.h"
#include "platform/win32/Sync.h"
#include "platform/win32/Threads.h"

namespace {

TEST(SyncTest, EventsResetManuallyOrByTheirWait) {
    const struct {
        BOOL manualReset;
        DWORD secondWait;
    } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
    for (const auto& c : cases) {
        HANDLE event = CreateEventA(nullptr, c.manualReset, FALSE, nullptr);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        // The wait before this one used up an auto-reset event's signal, so this one times out; a
        // manual-reset event stays signalled until ResetEvent.
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(CloseHandle(event));
    }
    HANDLE signalled = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(signalled, 0), WAIT_OBJECT_0);
    CloseHandle(signalled);
}

struct SRun {
    HANDLE go;
    std::atomic<int> runs{0};
};

DWORD RunOnce(LPVOID parameter) {
    // Waits for the test's go-ahead, so the thread is still running when
    // its handle is first waited on.
    auto* run = static_cast<SRun*>(parameter);
    WaitForSingleObject(run->go, INFINITE);
    ++run->runs;
    return 0;
}

TEST(SyncTest, ThreadHandleIsSignalledWhenTheThreadEnds) {
    SRun run;
    run.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0x100000, RunOnce, &run, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // RunOnce still blocks on `go`, so the thread cannot have ended yet, however fast it started.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(run.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // The endless wait has seen the thread end, so the count is final and nothing uses `run` any
    // more.
    EXPECT_EQ(run.runs, 1);
    // Threads are not events.
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(run.go);
}

TEST(SyncTest, OtherHandlesCannotBeWaitedOn) {
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_FALSE(ResetEvent(INVALID_HANDLE_VALUE));
}

TEST(SyncTest, CriticalSectionIsRecursive) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // A lock that is not recursive would hang here; each enter needs its own leave.
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    EXPECT_EQ(section.lock, nullptr);
}

}  // namespace
