#pragma once
// Repeated failures from one source slowed (wrong title keys, wrong game
// passwords from one address): after a few, which a player who mistyped
// does not notice, the source's tries are refused unchecked for a while that
// doubles with each further failure, up to a longest. A source is forgotten
// a while after its last refusal ended, and only so many sources are kept.
// Header only, so that the lobby server, which links no base library, keeps
// the same rule.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>

class CFailureBackOff {
public:
    using Clock = std::chrono::steady_clock;

    // Failures a source may have before its tries are refused.
    static constexpr unsigned FREE_FAILURES = 3;
    // How long the first refusal lasts, and the longest that doubling makes
    // (a longer first refusal is kept whole).
    static constexpr std::chrono::milliseconds FIRST_BACK_OFF{2000};
    static constexpr std::chrono::milliseconds LONGEST_BACK_OFF{60000};
    // A source's failures are forgotten this long after its refusal ended.
    static constexpr std::chrono::minutes FORGOTTEN_AFTER{10};
    static constexpr size_t MAX_SOURCES = 4096;

    // A test chooses the first refusal's length, so that what it checks
    // during a refusal, or after one, does not hang on how fast it runs.
    explicit CFailureBackOff(std::chrono::milliseconds firstBackOff = FIRST_BACK_OFF)
        : oFirstBackOff(firstBackOff), oLongestBackOff(std::max(firstBackOff, LONGEST_BACK_OFF)) {}

    // False while the source's tries are refused unchecked.
    bool MayTry(const std::string& source, Clock::time_point now) {
        const auto found = mFailures.find(source);
        if (found == mFailures.end())
            return true;
        if (now - found->second.until > FORGOTTEN_AFTER) {
            mFailures.erase(found);
            return true;
        }
        return now >= found->second.until;
    }

    void NoteFailure(const std::string& source, Clock::time_point now) {
        if (mFailures.size() >= MAX_SOURCES)
            std::erase_if(mFailures,
                          [now](const auto& entry) { return now - entry.second.until > FORGOTTEN_AFTER; });
        if (!mFailures.count(source) && mFailures.size() >= MAX_SOURCES)
            return;
        SFailures& failures = mFailures[source];
        ++failures.count;
        failures.until = now;
        if (failures.count < FREE_FAILURES)
            return;
        auto backOff = oFirstBackOff;
        for (unsigned i = FREE_FAILURES; i < failures.count && backOff < oLongestBackOff; ++i)
            backOff *= 2;
        failures.until = now + std::min(backOff, oLongestBackOff);
    }

private:
    struct SFailures {
        unsigned count = 0;
        Clock::time_point until;
    };

    std::chrono::milliseconds oFirstBackOff;
    std::chrono::milliseconds oLongestBackOff;
    std::map<std::string, SFailures> mFailures;
};
