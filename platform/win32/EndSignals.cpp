#include "platform/win32/EndSignals.h"

#include <signal.h>

#include <atomic>

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<bool> endSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteEndSignal(int /*signal*/) { endSignalled.store(true); }

}  // namespace

void WatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes with its first signal: the next one has the default
    // effect again.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int endSignal : END_SIGNALS)
        sigaction(endSignal, &action, nullptr);
}

bool TakeEndSignal() { return endSignalled.exchange(false); }
