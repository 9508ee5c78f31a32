#include "platform/win32/EndSignals.h"

#include <signal.h>

#include <atomic>

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Of the program's state, a signal handler touches only a lock-free atomic.
std::atomic<bool> endSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void SetEndSignalHandler(int endSignal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(endSignal, &action, nullptr);
}

// Every end signal has its default effect again: the next one, of any of
// them, ends the program. sigaction may be called from a handler.
void NoteEndSignal(int /*signal*/) {
    for (const int endSignal : END_SIGNALS)
        SetEndSignalHandler(endSignal, SIG_DFL);
    endSignalled.store(true);
}

}  // namespace

void WatchEndSignals() {
    for (const int endSignal : END_SIGNALS)
        SetEndSignalHandler(endSignal, NoteEndSignal);
}

bool TakeEndSignal() { return endSignalled.exchange(false); }
