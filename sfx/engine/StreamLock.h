#pragma once
// The sound module's one lock over the melody's state, which three threads
// share: the main thread's stream calls, the sound library's stream thread
// that reports a melody's end, and the fade worker that lowers the volume
// and stops the melody. It is recursive, since the end of a melody starts
// the queued one while holding it. It is made while the module loads and
// deleted when it unloads. Nobody waits for another thread while holding it:
// a caller that must wait for the fade worker leaves it first.

class CStreamLock {
public:
    CStreamLock() { Enter(); }
    ~CStreamLock() { Leave(); }
    CStreamLock(const CStreamLock&) = delete;
    CStreamLock& operator=(const CStreamLock&) = delete;

    // For a wait on the fade worker, whose last act needs the lock; only
    // when this is the thread's one hold.
    void Leave();
    void Enter();

private:
    bool bHeld = false;
};
