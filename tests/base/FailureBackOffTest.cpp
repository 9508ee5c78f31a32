/*
 * Drives CFailureBackOff with made-up time points instead of the real clock, so the waits are
 * checked to the millisecond without sleeping. Each case notes a number of failures at one
 * instant, then asks just before and exactly at the end of the expected wait.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/FailureBackOff.h"

namespace {

using std::chrono::milliseconds;

struct SBackOffCase {
    milliseconds first;
    unsigned failures;
    // How long the source's tries are refused after its last failure.
    milliseconds refused;
};

class FailureBackOffTest : public ::testing::TestWithParam<SBackOffCase> {};

TEST_P(FailureBackOffTest, RefusesForTheFirstWaitDoubledUpToTheLongest) {
    const SBackOffCase& c = GetParam();
    CFailureBackOff backOff(c.first);
    const CFailureBackOff::Clock::time_point start{};
    for (unsigned i = 0; i < c.failures; ++i)
        backOff.NoteFailure("10.0.0.1", start);
    // With no wait there is no refused instant to ask about. Otherwise the last refused
    // millisecond is refused - 1, and the try at refused itself is allowed.
    if (c.refused.count() > 0) {
        EXPECT_FALSE(backOff.MayTry("10.0.0.1", start + c.refused - milliseconds(1)));
    }
    EXPECT_TRUE(backOff.MayTry("10.0.0.1", start + c.refused));
    // Failures count per source: an address without any may try at once.
    EXPECT_TRUE(backOff.MayTry("10.0.0.2", start));
}

// The wait starts at failure number FREE_FAILURES and doubles with each further one: 2000 ms, then
// 4000 ms. Nine doublings would give 1,024,000 ms, so that case ends at LONGEST_BACK_OFF.
INSTANTIATE_TEST_SUITE_P(
    Waits, FailureBackOffTest,
    ::testing::Values(
        SBackOffCase{CFailureBackOff::FIRST_BACK_OFF, CFailureBackOff::FREE_FAILURES - 1, milliseconds(0)},
        SBackOffCase{CFailureBackOff::FIRST_BACK_OFF, CFailureBackOff::FREE_FAILURES, milliseconds(2000)},
        SBackOffCase{CFailureBackOff::FIRST_BACK_OFF, CFailureBackOff::FREE_FAILURES + 1, milliseconds(4000)},
        SBackOffCase{CFailureBackOff::FIRST_BACK_OFF, CFailureBackOff::FREE_FAILURES + 9,
                     CFailureBackOff::LONGEST_BACK_OFF},
        SBackOffCase{milliseconds(50), CFailureBackOff::FREE_FAILURES + 1, milliseconds(100)},
        // A first wait longer than the longest is kept whole.
        SBackOffCase{milliseconds(3'600'000), CFailureBackOff::FREE_FAILURES, milliseconds(3'600'000)},
        SBackOffCase{milliseconds(3'600'000), CFailureBackOff::FREE_FAILURES + 2, milliseconds(3'600'000)}));

}  // namespace
