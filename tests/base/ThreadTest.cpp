#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "base/Thread.h"
#include "platform/win32/Threads.h"

namespace {

// Waits until the condition holds; false after a bound far beyond any wait
// the tests expect, so a worker that never comes fails the test instead of
// hanging it.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(1);
    }
    return true;
}

// Marks, at the end of the worker thread that last armed it, that the thread
// has finished: thread-local objects are destroyed after the thread's routine
// has returned. It takes its time, so a Stop that returns before the thread
// has finished is seen to.
struct SWorkerEndWitness {
    std::shared_ptr<std::atomic<bool>> ended;

    ~SWorkerEndWitness() {
        if (ended == nullptr)
            return;
        Sleep(20);
        *ended = true;
    }
};

thread_local SWorkerEndWitness workerEndWitness;

class CCountingThread : public CThread {
public:
    explicit CCountingThread(int period, bool takeSection = false)
        : CThread(period), takeSection(takeSection) {}
    ~CCountingThread() override { Stop(); }

    std::atomic<int> steps{0};
    std::atomic<bool> stepEntered{false};
    // Set once a worker that has stepped has finished.
    const std::shared_ptr<std::atomic<bool>> workerEnded = std::make_shared<std::atomic<bool>>(false);

    std::set<std::thread::id> Workers() {
        std::lock_guard<std::mutex> lock(mutex);
        return workers;
    }

    // False when the steps do not come.
    bool WaitForSteps(int count) {
        return WaitUntil([&] { return steps >= count; });
    }

protected:
    void Step() override {
        workerEndWitness.ended = workerEnded;
        stepEntered = true;
        if (takeSection) {
            // Give Stop the time to take the section first.
            Sleep(20);
            EnterCriticalSection(&oCriticalSection);
            LeaveCriticalSection(&oCriticalSection);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            workers.insert(std::this_thread::get_id());
        }
        ++steps;
    }

private:
    const bool takeSection;
    std::mutex mutex;
    std::set<std::thread::id> workers;
};

TEST(ThreadTest, StepsRunOnOneWorkerThatHasFinishedWhenStopReturns) {
    CCountingThread thread(1);
    thread.Start();
    thread.Start();  // ignored while running
    ASSERT_TRUE(thread.WaitForSteps(5));
    thread.Stop();
    EXPECT_TRUE(*thread.workerEnded);
    ASSERT_EQ(thread.Workers().size(), 1u);
    EXPECT_NE(*thread.Workers().begin(), std::this_thread::get_id());
    thread.Stop();  // a second Stop does nothing
}

TEST(ThreadTest, StopRightAfterStartEndsTheWorker) {
    // How many steps slip in before the request depends on the scheduler;
    // what is certain is that a worker that stepped has finished when Stop
    // returns, so none comes later.
    for (int i = 0; i < 20; ++i) {
        CCountingThread thread(1);
        thread.Start();
        thread.Stop();
        EXPECT_EQ(*thread.workerEnded, thread.steps > 0);
    }
}

TEST(ThreadTest, NeverStartedThreadStopsAndDiesQuietly) {
    CCountingThread thread(1);
    thread.Stop();
    EXPECT_EQ(thread.steps, 0);
}

TEST(ThreadTest, StopLeavesTheSectionWhileItWaits) {
    CCountingThread thread(1, true);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.stepEntered.load(); }));
    thread.Stop();  // would never return if it kept the section
    EXPECT_GE(thread.steps, 1);
}

TEST(ThreadTest, StoppedThreadStartsAgain) {
    CCountingThread thread(1);
    thread.Start();
    ASSERT_TRUE(thread.WaitForSteps(1));
    thread.Stop();
    ASSERT_TRUE(*thread.workerEnded);
    const int stepsOfFirstWorker = thread.steps;
    *thread.workerEnded = false;

    // The first worker has ended, so every further step is a second worker's.
    thread.Start();
    EXPECT_TRUE(thread.WaitForSteps(stepsOfFirstWorker + 2));
    thread.Stop();
    EXPECT_GE(thread.steps, stepsOfFirstWorker + 2);
    EXPECT_TRUE(*thread.workerEnded);  // and it too has finished
}

TEST(ThreadTest, DestroyingARunningThreadStopsIt) {
    auto thread = std::make_unique<CCountingThread>(1);
    thread->Start();
    ASSERT_TRUE(thread->WaitForSteps(1));
    const auto ended = thread->workerEnded;
    thread.reset();
    EXPECT_TRUE(*ended);
}

}  // namespace
