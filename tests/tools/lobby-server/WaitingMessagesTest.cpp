#include "tools/lobby-server/WaitingMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps on one connection's queue: 'm' a message, 'c' a room change, 'l' a
// list due, each pushed with its step's number as its bytes; 'p' the first
// taken, 'd' the room changes dropped. What waits then goes in the order it
// came, the room changes dropped left out, and what it counts is what its
// entries take, until nothing is left.
TEST(WaitingMessagesTest, WhatIsLeftGoesInOrderAndCountsWhatItTakes) {
    const struct {
        const char* steps;
        // What is taken, steps 'p' and the rest once the steps are done:
        // a message's or a change's step number, 'l' for a list.
        const char* taken;
        size_t dropped;
    } cases[] = {
        {"mcmcldm", "02l6", 2}, {"ccpdcm", "045", 1},    {"ccd", "", 2},        {"mdcm", "023", 0},
        {"lcmdd", "l2", 1},     {"cmcmpdcpd", "013", 2}, {"mcmcl", "0123l", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        CWaitingMessages waiting;
        std::string taken;
        size_t dropped = 0;
        // What the entries taken count.
        size_t counted = 0;
        auto take = [&] {
            const CWaitingMessages::SEntry& first = waiting.Front();
            const bool list = first.kind == CWaitingMessages::LIST;
            taken += list ? 'l' : static_cast<char>('0' + first.bytes[0]);
            counted += list ? CWaitingMessages::ENTRY_BYTES : CWaitingMessages::Counted(first.bytes);
            waiting.PopFront();
        };
        for (size_t step = 0; c.steps[step]; ++step) {
            const char kind = c.steps[step];
            if (kind == 'p') {
                take();
            } else if (kind == 'd') {
                const CWaitingMessages::SDropped drop = waiting.DropRoomChanges();
                EXPECT_EQ(drop.visited, drop.changes) << "a drop goes over the changes alone";
                dropped += drop.changes;
            } else if (kind == 'l') {
                waiting.Push({}, CWaitingMessages::LIST);
            } else {
                std::vector<uint8_t> bytes(step + 1, static_cast<uint8_t>(step));
                waiting.Push(std::move(bytes),
                             kind == 'c' ? CWaitingMessages::ROOM_CHANGE : CWaitingMessages::MESSAGE);
            }
        }
        EXPECT_EQ(dropped, c.dropped);
        const size_t left = waiting.Bytes();
        counted = 0;
        while (!waiting.Empty())
            take();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(counted, left);
        EXPECT_EQ(waiting.Bytes(), 0u);
    }
}

}  // namespace
