/*
 * Checks IsPacketAccepted against a list by trying whole ranges: a set of role, queue, event kind
 * and code holds what may pass, and nested loops ask the function about each combination they
 * form. The expected answer is true just when the combination is in the set, so a packet wrongly
 * taken and one wrongly dropped both fail. A count at the end shows that the loops reached the
 * whole set.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/multiplayer/protocol/PacketAcceptance.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "outside/network/INetDriver.h"

namespace {

// Every packet taken, by side, queue and kind of event; everything else,
// over every code, kind and a few other queues, must be dropped.
TEST(PacketAcceptanceTest, TakesOnlyTheListedPackets) {
    using SKey = std::tuple<EStagingRole, int, int, int>;
    constexpr int DIRECT = NET_EVENT_DIRECT_PACKET;
    constexpr int BROADCAST = NET_EVENT_BROADCAST_PACKET;
    const std::set<SKey> accepted = {
        {STAGING_HOST, MAIN_RECEIVE_QUEUE, DIRECT, 7},
        {STAGING_HOST, MAIN_RECEIVE_QUEUE, BROADCAST, 1},
        {STAGING_HOST, MAP_TRANSFER_QUEUE, DIRECT, 30},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 0},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 2},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 5},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 8},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 10},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, DIRECT, 40},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, BROADCAST, 1},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, BROADCAST, 3},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, BROADCAST, 4},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, BROADCAST, 6},
        {STAGING_CLIENT, MAIN_RECEIVE_QUEUE, BROADCAST, 11},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 31},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 32},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 33},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 34},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 35},
        {STAGING_CLIENT, MAP_TRANSFER_QUEUE, DIRECT, 36},
    };
    // Counts the list entries the loops meet, not what the function took.
    int taken = 0;
    for (const EStagingRole role : {STAGING_HOST, STAGING_CLIENT}) {
        // 1 and 3 must differ from the two named queues, or an entry would be met twice and the
        // final count would fail.
        for (const int queue : {MAIN_RECEIVE_QUEUE, 1, MAP_TRANSFER_QUEUE, 3}) {
            // Goes one past NET_EVENT_CONNECT_FAILED, to try a kind beyond the end of the range.
            for (int kind = NET_EVENT_CONNECTED; kind <= NET_EVENT_CONNECT_FAILED + 1; ++kind) {
                // An int, because a uint8_t would wrap from 255 to 0 and the loop would never end.
                for (int code = 0; code <= 255; ++code) {
                    const bool expected = accepted.count({role, queue, kind, code}) != 0;
                    EXPECT_EQ(IsPacketAccepted(role, queue, kind, static_cast<uint8_t>(code)), expected)
                        << "role " << role << " queue " << queue << " kind " << kind << " code " << code;
                    taken += expected ? 1 : 0;
                }
            }
        }
    }
    // An entry whose queue or kind the loops do not visit would never be compared; it shows here,
    // as taken stays below the 20 entries.
    EXPECT_EQ(taken, static_cast<int>(accepted.size()));
}

}  // namespace
