#include "platform/win32/EndSignals.h"

#include <signal.h>

#include <atomic>
#include <iterator>

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Of the program's state, a signal handler touches only a lock-free atomic,
// and reads which signals are watched, set before any handler is.
std::atomic<bool> endSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
bool watched[std::size(END_SIGNALS)] = {};

void SetEndSignalHandler(int endSignal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(endSignal, &action, nullptr);
}

// Every watched end signal has its default effect again: the next one, of
// any of them, ends the program. sigaction may be called from a handler.
void NoteEndSignal(int /*signal*/) {
    for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
        if (watched[i])
            SetEndSignalHandler(END_SIGNALS[i], SIG_DFL);
    }
    endSignalled.store(true);
}

}  // namespace

// A signal the program was started ignoring (nohup's hang-up, a background
// job's interrupt) stays ignored: whoever started it asked for that.
void WatchEndSignals() {
    for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
        struct sigaction current = {};
        watched[i] = sigaction(END_SIGNALS[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
    }
    for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
        if (watched[i])
            SetEndSignalHandler(END_SIGNALS[i], NoteEndSignal);
    }
}

bool TakeEndSignal() { return endSignalled.exchange(false); }
