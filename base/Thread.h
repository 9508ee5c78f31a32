#pragma once
// A worker thread that calls Step once per period until it is told to stop.
// Start and Stop belong to one controlling thread; the worker talks to Stop
// only through two events (stop requested, loop finished) and the end of its
// thread. What Step touches must be safe against the controlling thread: the
// class guards nothing else.

#include "platform/win32/Sync.h"
#include "platform/win32/Types.h"

class CThread {
public:
    // Not running; `period` is the pause in milliseconds before each Step.
    explicit CThread(int period);
    // A derived class calls Stop in its own destructor, before it tears down
    // what Step uses.
    virtual ~CThread();

    // Starts the worker; does nothing while it runs. The first Step comes one
    // period later.
    void Start();
    // Asks the worker to stop and waits until its thread has ended, outside
    // the critical section, so a Step that takes the section cannot deadlock
    // against it. Does nothing when not running.
    void Stop();

protected:
    // The periodic work, on the worker thread.
    virtual void Step() = 0;

    // Held by Stop except while it waits for the worker.
    CRITICAL_SECTION oCriticalSection;

private:
    static DWORD ThreadProc(LPVOID parameter);

    HANDLE hThread = nullptr;
    HANDLE hFinishedEvent;
    HANDLE hStopEvent;
    int nPeriod;
    BYTE nRunning = 0;
};
