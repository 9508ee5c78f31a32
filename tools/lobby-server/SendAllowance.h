#pragma once
// What one player may push to the others of its room: its record when it
// joins, room lines, lines to a player, flag and key changes; and the pages
// of games it asks for, which wait for it as those wait for the others. A
// player may spend a burst at once, enough for its whole set of keys, and
// the allowance grows back at a steady rate far above what a person types; a
// sender over it is stopped before its flood fills what waits for every
// member of the room. Each message costs more than its bytes, as it does
// where it waits for its recipients, so that a flood of tiny ones is held to
// what it costs them.

#include <algorithm>
#include <chrono>
#include <cstddef>

class CSendAllowance {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr size_t BURST_BYTES = 48 * 1024;
    static constexpr size_t BYTES_PER_SECOND = 8 * 1024;
    // What each message costs beside its bytes: a recipient's copy of it
    // waits in an entry of its own and names its sender in a field of its
    // own.
    static constexpr size_t MESSAGE_BYTES = 96;

    // Spends `bytes` and MESSAGE_BYTES for each of `messages`; false,
    // spending nothing, when less than that is left.
    bool Spend(size_t bytes, Clock::time_point now, size_t messages = 1) {
        if (!bStarted) {
            bStarted = true;
            oGrown = now;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - oGrown).count();
        if (elapsed > 0) {
            const size_t grown = static_cast<size_t>(
                std::min<long long>(elapsed, 1000LL * BURST_BYTES / BYTES_PER_SECOND + 1) *
                static_cast<long long>(BYTES_PER_SECOND) / 1000);
            nLeft = std::min(BURST_BYTES, nLeft + grown);
            oGrown = now;
        }
        const size_t cost = bytes + messages * MESSAGE_BYTES;
        if (cost > nLeft)
            return false;
        nLeft -= cost;
        return true;
    }

private:
    size_t nLeft = BURST_BYTES;
    bool bStarted = false;
    Clock::time_point oGrown;
};
