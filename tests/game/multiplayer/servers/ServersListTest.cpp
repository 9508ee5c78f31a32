/*
 * Checks how a LAN servers list turns repeated browse passes into queued messages, and which of
 * the listed servers it lets a player join. A test scripts what the driver reports and moves the
 * time with StepAt, which also runs one pass of the list; it then takes the queue and compares it
 * as short texts or reads the messages themselves. Taking empties the queue, so a test that looks
 * for later changes first takes the message of the first listing. Each harness has its own list
 * and driver, while the set of vanished hosts is shared and emptied when a harness ends. The last
 * test steps an Internet list directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/servers/InternetServersList.h"
#include "game/multiplayer/servers/ServersListMessages.h"
#include "tests/game/multiplayer/servers/ListMessageTexts.h"
#include "tests/game/multiplayer/servers/ScriptedBrowsing.h"

namespace {

// Servers made here differ only in host and game name. The values fill SScriptedServer by
// position, so they must keep the order of its fields.
SScriptedServer Server(const char* host, const wchar_t* name) {
    return {host, 8889, 0, 0.05f, OpenGame(name)};
}

// B is reported first and gets 0, A gets 1, although A's address is the lower one. The second
// script puts the new C in front and swaps the others: only C may cause a message, with the next
// free id 2.
TEST(ServersListTest, IdsFollowFirstAppearanceFromZeroAndStayWhileReported) {
    CScriptedListHarness harness;
    harness.pDriver->vServers = {Server("10.1.0.2", L"B"), Server("10.1.0.1", L"A")};
    harness.StepAt(100);
    EXPECT_EQ(TakeListTexts(harness.pList), (std::vector<std::string>{"+0 B", "+1 A"}));
    harness.pDriver->vServers = {Server("10.1.0.3", L"C"), Server("10.1.0.1", L"A"),
                                 Server("10.1.0.2", L"B")};
    // Runs from 200 to 8700, long enough for several sweeps, so an entry that wrongly lost its
    // alive mark would show up as a "-id" text.
    for (uint32_t time = 200; time < 9000; time += 500)
        harness.StepAt(time);
    EXPECT_EQ(TakeListTexts(harness.pList), (std::vector<std::string>{"+2 C"}));
    EXPECT_STREQ(harness.pList->FindServer(1)->address->GetText(), "10.1.0.1:8889");
}

// Each case lists one server, changes one field and counts the messages of the passes that follow.
// The driver reports the changed value on every pass, so a count of 1 also shows that the list
// remembers what it last reported.
TEST(ServersListTest, OnlyAChangedDescriptionIsReportedAgain) {
    struct SCase {
        const char* name;
        std::function<void(SScriptedServer&)> change;
        size_t reports;
    };
    // A changed map name or game type alone queues nothing; a screen that shows them keeps the
    // earlier values until another field changes.
    const SCase cases[] = {
        {"unchanged", [](SScriptedServer&) {}, 0},
        {"game name", [](SScriptedServer& s) { s.info.gameName = L"Other"; }, 1},
        {"map name", [](SScriptedServer& s) { s.info.mapName = L"Beta"; }, 0},
        {"game type", [](SScriptedServer& s) { s.info.gameType = "Sabotage"; }, 0},
        {"players", [](SScriptedServer& s) { s.info.currentPlayers = 2; }, 1},
        {"maximum", [](SScriptedServer& s) { s.info.maxPlayers = 8; }, 1},
        {"ping", [](SScriptedServer& s) { s.ping = 0.2f; }, 1},
        {"password", [](SScriptedServer& s) { s.info.passwordRequired = 1; }, 1},
        {"started", [](SScriptedServer& s) { s.info.state = NET_SERVER_RUNNING; }, 1},
        {"MOD", [](SScriptedServer& s) { s.info.modName = "Mod"; }, 1},
        {"MOD version", [](SScriptedServer& s) { s.info.modVersion = "2"; }, 1},
    };
    for (const SCase& test : cases) {
        CScriptedListHarness harness;
        harness.pDriver->vServers = {Server("10.1.0.1", L"A")};
        harness.StepAt(100);
        ASSERT_EQ(harness.Take().size(), 1u) << test.name;
        test.change(harness.pDriver->vServers[0]);
        for (uint32_t time = 200; time < 5000; time += 300)
            harness.StepAt(time);
        const auto messages = harness.Take();
        EXPECT_EQ(messages.size(), test.reports) << test.name;
        for (IMultiplayerMessage* message : messages)
            EXPECT_EQ(dynamic_cast<CServerInfoRefreshed*>(message)->GetInfo().serverID, 0) << test.name;
        // The entry must outlive the sweeps in the loop, whether or not its description was ever
        // sent again.
        EXPECT_NE(harness.pList->FindServer(0), nullptr) << test.name;
    }
}

// The flag reaches the message negated: 0 from the driver becomes true, 1 becomes false. The
// running state arrives as open == false, and the wide map name as a narrow string.
TEST(ServersListTest, TheMessageCarriesTheDescriptionAndTheInvertedFlag) {
    for (const int flag : {0, 1}) {
        CScriptedListHarness harness;
        SScriptedServer server = Server("10.1.0.1", L"Evening");
        server.flag = flag;
        server.info.passwordRequired = 1;
        server.info.state = NET_SERVER_RUNNING;
        server.info.modName = "Mod";
        harness.pDriver->vServers = {server};
        harness.StepAt(100);
        const auto messages = harness.Take();
        ASSERT_EQ(messages.size(), 1u);
        const SUIServerInfoFields& info = dynamic_cast<CServerInfoRefreshed*>(messages[0].Get())->GetInfo();
        EXPECT_EQ(info.flag, flag == 0);
        EXPECT_EQ(info.gameName, L"Evening");
        EXPECT_EQ(info.mapName, "Alpha");
        EXPECT_FLOAT_EQ(info.ping, 0.05f);
        EXPECT_FALSE(info.open);
        EXPECT_TRUE(info.passwordRequired);
        EXPECT_EQ(info.currentPlayers, 1);
        EXPECT_EQ(info.maxPlayers, 4);
        EXPECT_EQ(info.modName, "Mod");
        EXPECT_EQ(messages[0]->GetMessageID(), MM_SERVER_INFO_REFRESHED);
    }
}

// A sweep removes an entry only if no report came since the sweep before, so the delay depends on
// where the last report falls between two sweeps. With passes every 50 ms the sweeps come at 2050,
// 4100, 6150 and 8200. A last report at 6050 is cleared at 6150 and removed at 8200, 2150 ms
// later; one at 2500 is cleared at 4100 and removed at 6150, 3650 ms later.
TEST(ServersListTest, AVanishedServerIsRemovedOnceTwoToFourSecondsAfterItsLastReport) {
    for (const uint32_t lastReport : {2500u, 3100u, 4900u, 6050u}) {
        CScriptedListHarness harness;
        harness.pDriver->vServers = {Server("10.1.0.1", L"A"), Server("10.1.0.2", L"B")};
        uint32_t time = 100;
        for (; time <= lastReport; time += 50)
            harness.StepAt(time);
        // Only A, listed as 0, disappears; B is reported to the end and must keep its entry.
        harness.pDriver->vServers.erase(harness.pDriver->vServers.begin());
        std::vector<uint32_t> removals;
        // Goes on well past the latest allowed removal, so a second message for the same server
        // would be caught.
        for (; time < lastReport + 9000; time += 50) {
            harness.StepAt(time);
            for (const std::string& text : TakeListTexts(harness.pList))
                if (text[0] == '-') {
                    EXPECT_EQ(text, "-0");
                    removals.push_back(time);
                }
        }
        ASSERT_EQ(removals.size(), 1u) << lastReport;
        // Passes come every 50 ms: the sweeps see the real time that late.
        EXPECT_GT(removals[0], lastReport + 2000) << lastReport;
        EXPECT_LE(removals[0], lastReport + 4000 + 50) << lastReport;
        EXPECT_NE(harness.pList->FindServer(1), nullptr);
    }
}

// Pins the limits to the millisecond: a sweep needs more than 2000 ms, not exactly 2000, and the
// next one counts from the time of the sweep that ran.
TEST(ServersListTest, TheFirstSweepRunsOnTheFirstPassPastTwoSeconds) {
    CScriptedListHarness harness;
    harness.pDriver->vServers = {Server("10.1.0.1", L"A")};
    harness.StepAt(1000);
    harness.Take();
    harness.pDriver->vServers.clear();
    // 2000 is not past: no sweep. 2001 sweeps (the entry not alive any
    // more), so the next sweep is due past 4001.
    for (const uint32_t time : {2000u, 2001u, 4001u}) {
        harness.StepAt(time);
        EXPECT_TRUE(harness.Take().empty()) << time;
    }
    // One millisecond past 4001: the second sweep finds the entry still unreported and removes it.
    harness.StepAt(4002);
    EXPECT_EQ(TakeListTexts(harness.pList), (std::vector<std::string>{"-0"}));
}

// The entry is gone after the second sweep, at 4200. The same address reported again at 6000
// counts as a new server and gets 1, since a removed id is not given out again.
TEST(ServersListTest, AServerThatComesBackGetsANewId) {
    CScriptedListHarness harness;
    harness.pDriver->vServers = {Server("10.1.0.1", L"A")};
    harness.StepAt(100);
    harness.pDriver->vServers.clear();
    for (uint32_t time = 200; time < 6000; time += 100)
        harness.StepAt(time);
    harness.pDriver->vServers = {Server("10.1.0.1", L"A")};
    harness.StepAt(6000);
    EXPECT_EQ(TakeListTexts(harness.pList), (std::vector<std::string>{"+0 A", "-0", "+1 A"}));
}

// Even the same driver set again empties the list and restarts the ids: B had 1 before and is
// listed as 0 afterwards. Ids held from before the call therefore no longer name the same servers.
TEST(ServersListTest, SettingTheDriverForgetsTheEntriesAndStartsTheIdsAgain) {
    CScriptedListHarness harness;
    harness.pDriver->vServers = {Server("10.1.0.1", L"A"), Server("10.1.0.2", L"B")};
    harness.StepAt(100);
    harness.Take();
    harness.pList->SetNetDriver(harness.pDriver);
    EXPECT_EQ(harness.pList->FindServer(1), nullptr);
    harness.pDriver->vServers = {Server("10.1.0.2", L"B")};
    harness.StepAt(200);
    EXPECT_EQ(TakeListTexts(harness.pList), (std::vector<std::string>{"+0 B"}));
}

// Id 1 is never listed here and must be refused in each case, even when server 0 can be joined.
TEST(ServersListTest, CanJoinOnlyAnOpenReachableGameWithRoom) {
    struct SCase {
        const char* name;
        std::function<void(SScriptedServer&)> change;
        bool joinable;
    };
    const SCase cases[] = {
        {"open", [](SScriptedServer&) {}, true},
        {"started", [](SScriptedServer& s) { s.info.state = NET_SERVER_RUNNING; }, false},
        {"full", [](SScriptedServer& s) { s.info.currentPlayers = s.info.maxPlayers; }, false},
        {"host vanished", [](SScriptedServer& s) { CScriptedAddress::Vanished().insert(s.host); }, false},
    };
    for (const SCase& test : cases) {
        CScriptedListHarness harness;
        harness.pDriver->vServers = {Server("10.1.0.1", L"A")};
        // The change is made twice. This first time puts a started or full game into the report
        // that the pass reads; the next line takes the host out of the vanished set again, because
        // the driver resolves the address while reporting and needs it reachable then.
        test.change(harness.pDriver->vServers[0]);
        CScriptedAddress::Vanished().erase("10.1.0.1");
        harness.StepAt(100);
        // Makes the host vanish after it was listed. No pass follows, so a refusal must come from
        // CanJoin resolving the host again.
        test.change(harness.pDriver->vServers[0]);
        EXPECT_EQ(harness.pList->CanJoin(0), test.joinable) << test.name;
        EXPECT_FALSE(harness.pList->CanJoin(1)) << test.name;
    }
}

// NeedsPassword answers false both for an open game and for an unknown id, so false does not mean
// that the id can be joined. A failed Join returns null and leaves the chat slot empty.
TEST(ServersListTest, UnknownIdsNeedNoPasswordAndCannotBeJoined) {
    CScriptedListHarness harness;
    SScriptedServer locked = Server("10.1.0.1", L"A");
    locked.info.passwordRequired = 1;
    harness.pDriver->vServers = {locked, Server("10.1.0.2", L"B")};
    harness.StepAt(100);
    EXPECT_TRUE(harness.pList->NeedsPassword(0));
    EXPECT_FALSE(harness.pList->NeedsPassword(1));
    EXPECT_FALSE(harness.pList->NeedsPassword(7));
    CRefPtr<IChat> chat;
    EXPECT_EQ(harness.pList->Join(7, &chat, false, ""), nullptr);
    EXPECT_EQ(chat, nullptr);
}

TEST(ServersListTest, RefreshAsksTheBrowseDriver) {
    CScriptedListHarness harness;
    harness.pList->Refresh();
    EXPECT_EQ(harness.pDriver->nRefreshes, 1);
    // The driver set for browsing is not what GetNetDriver returns: with no game created or joined
    // it stays null.
    EXPECT_EQ(harness.pList->GetNetDriver(), nullptr);
}

TEST(ServersListTest, JoiningLeavesTheListedAddressAsReported) {
    CScriptedListHarness harness;
    // Reported on another port than the game's, as the lobby reports a host.
    SScriptedServer server = Server("10.1.0.1", L"A");
    server.port = 7000;
    harness.pDriver->vServers = {server};
    harness.StepAt(100);
    harness.Take();
    CRefPtr<IChat> chat;
    EXPECT_NE(harness.pList->Join(0, &chat, false, ""), nullptr);
    EXPECT_STREQ(harness.pList->FindServer(0)->address->GetText(), "10.1.0.1:7000");
    harness.StepAt(200);
    EXPECT_TRUE(TakeListTexts(harness.pList).empty());
}

// The Internet list has no browse driver, so what Refresh would ask cannot be
// seen: this checks that stepping and refreshing it over time lists nothing.
TEST(ServersListTest, TheInternetListListsNothing) {
    // Used here for its game timer; its own LAN list is never stepped.
    CScriptedListHarness harness;
    CRefPtr<CInternetServersList> list = new CInternetServersList;
    for (uint32_t time = 100; time < 5000; time += 500) {
        harness.pTimer->Update(time);
        list->Refresh();
        list->Step();
    }
    EXPECT_EQ(list->GetNextMessage(), nullptr);
    EXPECT_FALSE(list->CanJoin(0));
}

}  // namespace
