#include "game/multiplayer/transceivers/CheckSumComparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

namespace {

using Lines = std::vector<std::string>;

// What the comparison told the input module, the transceiver and the AI
// logic, in one log so that the order shows.
template <class TNull>
class CTLogged : public TNull {
public:
    explicit CTLogged(Lines* log) : pLog(log) {}

protected:
    // Not owned: the log has to outlive this object.
    Lines* pLog;
};

class CNoticeInput : public CTLogged<CNullInput> {
public:
    using CTLogged::CTLogged;
    // A notice packs its code into the low byte and a player into the next, hence the hexadecimal:
    // 0x301 is code 1 about player 3. Another message code is logged under a different word, so it
    // cannot pass for a notice.
    void PostMessage(int code, int param) override {
        pLog->push_back(code == 0x110007 ? FormatString("notice %#x", param)
                                         : FormatString("message %#x %d", code, param));
    }
};

class CSyncTransceiver : public CTLogged<CNullTransceiver> {
public:
    using CTLogged::CTLogged;
    void SetOutOfSync() override { pLog->push_back("SetOutOfSync"); }
};

class CEndingAILogic : public CTLogged<CNullAILogic> {
public:
    using CTLogged::CTLogged;
    void EndGame() override { pLog->push_back("EndGame"); }
};

using CheckSums = std::vector<std::vector<uint32_t>>;

class CheckSumComparisonTest : public testing::Test {
protected:
    // The lists are reached through a global accessor and outlive the fixture, so they go back to
    // an empty mask for the next test.
    ~CheckSumComparisonTest() override { GetCheckSumLists().Restart(0); }

    static void Fill(uint16_t mask, const CheckSums& lists) {
        // The mask goes in before the checksums, which are appended by player number: lists[1]
        // belongs to player 1 even when his bit is not in the mask.
        ResetCheckSums(mask);
        for (size_t player = 0; player < lists.size(); ++player) {
            for (uint32_t checkSum : lists[player])
                GetCheckSumLists().Append(static_cast<int>(player), checkSum);
        }
    }

    // The sizes of the first `count` lists.
    static std::vector<size_t> Left(size_t count) {
        std::vector<size_t> left;
        for (size_t player = 0; player < count; ++player)
            left.push_back(GetCheckSumLists().GetList(static_cast<int>(player)).size());
        return left;
    }

    // Declared before the slots: members are destroyed in reverse order, so the log still exists
    // while the slots go.
    Lines vLog;
    CRegistrySlot oInputSlot{SINGLETON_INPUT, new CNoticeInput(&vLog)};
    CRegistrySlot oTransceiverSlot{SINGLETON_TRANSCEIVER, new CSyncTransceiver(&vLog)};
    CRegistrySlot oLogicSlot{SINGLETON_AI_LOGIC, new CEndingAILogic(&vLog)};
};

// The end for a player whom every other compared player contradicts. Code 6 tells it from code 7,
// expected when several others differ but not all.
const Lines WE_ARE_OUT = {"SetOutOfSync", "notice 0x6", "EndGame"};

Lines Then(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(CheckSumComparisonTest, ComparesBlockByBlockAndReportsWhoIsOutOfSync) {
    struct SCase {
        const char* what;
        uint16_t mask;
        CheckSums lists;
        int me;
        Lines log;
        std::vector<size_t> left;
    };
    // In "two of five against three" player 0 holds 1 while players 1 and 3 hold 2, so both are
    // named and the game ends although he is in the majority. In "a later block differs" the equal
    // pair 1, 1 is removed and the pair 2, 3 stays, which leaves the sizes {1, 1}.
    const SCase cases[] = {
        {"two players differ, seen by 0", 0x3, {{1}, {2}}, 0, Then({"notice 0x101"}, WE_ARE_OUT), {1, 1}},
        {"two players differ, seen by 1", 0x3, {{1}, {2}}, 1, Then({"notice 0x1"}, WE_ARE_OUT), {1, 1}},
        // The three others only name the deviant and wait for the main loop to
        // drop it; the deviant finds everybody against it.
        {"one deviant of four, seen by 0", 0xF, {{1}, {1}, {1}, {2}}, 0, {"notice 0x301"}, {1, 1, 1, 1}},
        {"one deviant of four, seen by 1", 0xF, {{1}, {1}, {1}, {2}}, 1, {"notice 0x301"}, {1, 1, 1, 1}},
        {"one deviant of four, seen by 2", 0xF, {{1}, {1}, {1}, {2}}, 2, {"notice 0x301"}, {1, 1, 1, 1}},
        {"one deviant of four, seen by it",
         0xF,
         {{1}, {1}, {1}, {2}},
         3,
         Then({"notice 0x1", "notice 0x101", "notice 0x201"}, WE_ARE_OUT),
         {1, 1, 1, 1}},
        {"two against two",
         0xF,
         {{1}, {1}, {2}, {2}},
         0,
         {"notice 0x201", "notice 0x301", "SetOutOfSync", "notice 0x7", "EndGame"},
         {1, 1, 1, 1}},
        {"two of five against three",
         0x1F,
         {{1}, {2}, {1}, {2}, {1}},
         0,
         {"notice 0x101", "notice 0x301", "SetOutOfSync", "notice 0x7", "EndGame"},
         {1, 1, 1, 1, 1}},
        {"a later block differs", 0x3, {{1, 2}, {1, 3}}, 0, Then({"notice 0x101"}, WE_ARE_OUT), {1, 1}},
        // Only the players in the mask count; a block removes the first
        // checksum of every list.
        {"player 1 dropped", 0x5, {{1, 2}, {9}, {1, 2}}, 0, {}, {0, 0, 0}},
        {"all equal", 0x7, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 1, {}, {0, 0, 0}},
        {"a checksum still missing", 0x7, {{1, 2}, {1, 2}, {1}}, 0, {}, {1, 1, 0}},
        // The pass ends at the first missing checksum, before the deviant.
        {"missing before a deviant", 0xF, {{1}, {}, {1}, {2}}, 0, {}, {1, 0, 1, 1}},
        {"our list empty", 0x3, {{}, {2}}, 0, {}, {0, 1}},
        // Not a case the transceiver makes: we are left out of the mask.
        {"we are not compared",
         0x6,
         {{1}, {2}, {3}},
         0,
         Then({"notice 0x101", "notice 0x201"}, WE_ARE_OUT),
         {1, 1, 1}},
        {"player -1", 0x3, {{1}, {2}}, -1, {}, {1, 1}},
        {"player 16", 0x3, {{1}, {2}}, 16, {}, {1, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the log of the previous case has to go.
        vLog.clear();
        Fill(c.mask, c.lists);

        CompareCheckSums(c.me);
        EXPECT_EQ(vLog, c.log);
        EXPECT_EQ(Left(c.lists.size()), c.left);
    }
}

TEST_F(CheckSumComparisonTest, ADroppedDeviantLetsTheOthersGoOn) {
    // The first pass stops at 1 against 2 and removes nothing. With player 3 out of the mask the
    // same block matches among the other three, then 5 matches too, and his 2 and 6 are removed
    // along with them.
    Fill(0xF, {{1, 5}, {1, 5}, {1, 5}, {2, 6}});
    CompareCheckSums(0);
    EXPECT_EQ(vLog, Lines{"notice 0x301"});

    vLog.clear();
    GetCheckSumLists().RemoveFromMask(3);
    CompareCheckSums(0);
    EXPECT_EQ(vLog, Lines{});
    EXPECT_EQ(Left(4), (std::vector<size_t>{0, 0, 0, 0}));
}

TEST_F(CheckSumComparisonTest, ListsThatWereNeverMadeAreNotCompared) {
    GetCheckSumLists().Restart(0);
    CompareCheckSums(0);
    EXPECT_EQ(vLog, Lines{});
}

}  // namespace
