/*
 * Checks how a multiplayer room scales its times, finds players by name, hands out messages,
 * empties itself, publishes its state as global variables and paces its network traffic. The first
 * tests need only a room or a settings object. The globals fixture reads results back through the
 * shared IGlobalVars singleton and clears its variables around each test. The timing fixture joins
 * a room to an in-process transport and a game timer: a test moves the clock with AdvanceTo, calls
 * the room, then reads the outcome through Events or DeliverAll.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "kavio/IGlobalVars.h"
#include "outside/network/NetAddress.h"
#include "outside/screens/InterfaceNotifications.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int TEST_PORT = 8889;

TEST(GameCreationInfoTest, TimesScaleWithTheGameSpeed) {
    struct SCase {
        const char* speed;
        int timeLimit;
        int timeToCapture;
        int scaledLimit;
        int scaledCapture;
    };
    // VerySlow divides by 5 and Slow by 3, while Fast and VeryFast multiply by 3 and 5, all in
    // whole numbers: 7 / 5 gives 1 and 7 / 3 gives 2. An empty name, or one in another letter
    // case, leaves the times as they are. In the negative row -7 / 5 is -1.4 and becomes -1, where
    // rounding down would give -2.
    const SCase cases[] = {
        {"VerySlow", 600, 7, 120, 1},
        {"Slow", 600, 7, 200, 2},
        {"Fast", 600, 7, 1800, 21},
        {"VeryFast", 600, 7, 3000, 35},
        {"Normal", 600, 7, 600, 7},
        {"", 600, 7, 600, 7},
        {"fast", 600, 7, 600, 7},
        // Toward zero, not down.
        {"VerySlow", -7, -3, -1, 0},
    };
    for (const SCase& c : cases) {
        // The values go in by position, with the capture time before the time limit, the reverse
        // of their order in SCase. The score limits 5 and 6 must come through the scaling
        // unchanged.
        SGameSettings settings{5, 6, c.timeToCapture, c.timeLimit, c.speed};
        ScaleTimesToGameSpeed(&settings);
        EXPECT_EQ(settings.timeLimit, c.scaledLimit) << c.speed;
        EXPECT_EQ(settings.timeToCapture, c.scaledCapture) << c.speed;
        EXPECT_EQ(settings.flagScoreLimit, 5);
        EXPECT_EQ(settings.killScoreLimit, 6);
    }
}

TEST(GameCreationInfoTest, FindsTheFirstJoinedPlayerOfExactlyThatName) {
    CRefPtr<CTestGameCreation> room = new CTestGameCreation;
    room->SetMap({"A", "B"});
    // Join hands back the slot, so its fields can be set in place. Slots 1 and 3 share the name
    // Anna but have peers 11 and 13, so the peer tells which of them the search picked.
    room->Join(1, 0).name = L"Anna";
    room->vPlayers[1].peer = 11;
    room->Join(2, 1).name = L"Bob";
    // Bob is connected but has not joined, which must keep him out of the search although his name
    // matches.
    room->vPlayers[2].state = PLAYER_SLOT_CONNECTED;
    room->Join(3, 1).name = L"Anna";
    room->vPlayers[3].peer = 13;
    // Copying a joined player gives the template slot a state that would let it match, so the
    // Template case shows that the search leaves this slot out.
    room->vPlayers[CLIENT_TEMPLATE_SLOT] = room->vPlayers[3];
    room->vPlayers[CLIENT_TEMPLATE_SLOT].name = L"Template";
    struct SCase {
        const wchar_t* name;
        int peer;  // of the slot found; 0 when none
    };
    const SCase cases[] = {{L"Anna", 11}, {L"Bob", 0}, {L"anna", 0},    {L"Ann", 0},
                           {L"Anna ", 0}, {L"", 0},    {L"Template", 0}};
    for (const SCase& c : cases) {
        SMultiplayerPlayerInfo found;
        // Zeroed first, so that a failed search must also leave the output untouched to pass the
        // second check.
        found.peer = 0;
        EXPECT_EQ(room->FindPlayerByName(c.name, &found), c.peer != 0);
        EXPECT_EQ(found.peer, c.peer);
    }
}

// GetNextMessage returns a plain pointer without passing on a reference. The room keeps the
// message it handed out last, which is what lets a caller go on using it.
TEST(GameCreationInfoTest, MessagesComeOutInOrderAndTheLastStaysHeld) {
    CRefPtr<CTestGameCreation> room = new CTestGameCreation;
    EXPECT_EQ(room->GetNextMessage(), nullptr);
    CRefPtr<IMultiplayerMessage> first = new CWrongPassword;
    CRefPtr<CGameStarted> second = new CGameStarted;
    room->QueueMessage(first);
    room->QueueMessage(second);
    first.Reset();

    IMultiplayerMessage* taken = room->GetNextMessage();
    ASSERT_NE(taken, nullptr);
    // Only the room holds it now.
    EXPECT_EQ(taken->GetMessageID(), MM_WRONG_PASSWORD);
    EXPECT_EQ(room->GetNextMessage(), static_cast<IMultiplayerMessage*>(second.Get()));
    // One reference is the test's and the other the room's. The count is still 2 after the next
    // call finds the queue empty, so an empty call does not release the message taken last.
    EXPECT_EQ(second->GetRefCountWord(), 2u);
    EXPECT_EQ(room->GetNextMessage(), nullptr);
    EXPECT_EQ(second->GetRefCountWord(), 2u);
}

TEST(GameCreationInfoTest, LosingTheOwnerEmptiesTheRoom) {
    CRefPtr<CTestGameCreation> held = new CTestGameCreation;
    {
        // The owner goes away at the end of this block while held still refers to the room, so the
        // checks below read an object that was emptied but not yet deleted.
        COwnerPtr<CTestGameCreation> owner = held.Get();
        owner->SetMap({"A", "B"});
        owner->Join(0, 0);
        owner->QueueMessage(new CGameStarted);
        owner->oTransferData.packed = true;
    }
    EXPECT_EQ(held->IsValid(), 0);
    // The slot array keeps its full size with its entries reset, so slot indexes stay usable,
    // whereas the sides and parties really become empty.
    EXPECT_EQ(held->vPlayers.size(), static_cast<size_t>(MAX_PLAYER_SLOTS + 1));
    EXPECT_EQ(held->vPlayers[0].state, PLAYER_SLOT_FREE);
    EXPECT_EQ(held->vPlayers[0].logicID, -1);
    EXPECT_TRUE(held->vSides.empty());
    EXPECT_TRUE(held->oQuickMapInfo.Parties.empty());
    EXPECT_FALSE(held->oTransferData.packed);
    EXPECT_EQ(held->GetNextMessage(), nullptr);
}

class GameCreationGlobalsTest : public ::testing::Test {
protected:
    // The variables live in a singleton that outlasts the fixture. Clearing them beforehand keeps
    // leftovers from breaking the "<missing>" checks, and clearing them afterwards keeps these
    // values away from other tests.
    GameCreationGlobalsTest() { Vars()->RemoveVarsByPrefix("Multiplayer."); }
    ~GameCreationGlobalsTest() override { Vars()->RemoveVarsByPrefix("Multiplayer."); }
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }
};

TEST_F(GameCreationGlobalsTest, StoresTheJoinedPlayersAndTheGame) {
    CRefPtr<CTestGameCreation> room = new CTestGameCreation;
    // Allies is given twice but expected once among the sides: Side0 is Allies, Side1 is Axis, and
    // an added Random ends the list as Side2.
    room->SetMap({"Allies", "Axis", "Allies"});
    room->oQuickMapInfo.AttackingSide = 1;
    room->oGameInfo.mapName = "Alpha";
    room->oGameInfo.gameType = 2;
    // The times must be stored unscaled although the speed is Fast: 30 and 40 are expected, not 90
    // and 120.
    room->oGameInfo.settings = {10, 20, 30, 40, "Fast"};
    // Larger than a signed 32-bit value can hold, so the checksum has to be written as unsigned;
    // as a signed number it would read -294967296.
    room->oGameInfo.mapCheckSum = 4000000000u;
    room->oGameInfo.resCheckSum = 17;
    room->Join(0, 0).name = L"Höst";
    room->vPlayers[0].logicID = 2;
    room->Join(1, 1).state = PLAYER_SLOT_CONNECTED;
    room->Join(2, 1).name = L"Ben";
    room->vPlayers[2].logicID = 1;
    room->Join(4, 0).name = L"Cy";
    room->vPlayers[4].logicID = 0;
    // Players are numbered by their place among the joined slots, not by slot or logic ID. Slot 1
    // is only connected and slot 3 was not joined, so slots 0, 2 and 4 become Player0, Player1 and
    // Player2, with logic IDs 2, 1 and 0.
    room->StoreGlobals(1);

    const std::map<std::string, std::string> expected = {
        {"Multiplayer.Player0.Side", "0"},
        {"Multiplayer.Player0.LogicID", "2"},
        {"Multiplayer.Player1.Side", "1"},
        {"Multiplayer.Player1.LogicID", "1"},
        {"Multiplayer.Player2.Side", "0"},
        {"Multiplayer.Player2.LogicID", "0"},
        {"Multiplayer.Player3.Side", "<missing>"},
        {"Multiplayer.Player3.LogicID", "<missing>"},
        {"Multiplayer.Side0.Name", "Allies"},
        {"Multiplayer.Side1.Name", "Axis"},
        {"Multiplayer.Side2.Name", "Random"},
        {"Multiplayer.Side3.Name", "<missing>"},
        {"Multiplayer.OurPlayerID", "1"},
        {"Multiplayer.NumPlayersInMap", "3"},
        {"Multiplayer.NumGamingPlayers", "3"},
        {"Multiplayer.MapName", "Alpha"},
        {"Multiplayer.GameType", "2"},
        {"Multiplayer.AttackingParty", "1"},
        {"Multiplayer.GameSettings.FlagScoreLimit", "10"},
        {"Multiplayer.GameSettings.KillScoreLimit", "20"},
        {"Multiplayer.GameSettings.TimeToCapture", "30"},
        {"Multiplayer.GameSettings.TimeLimit", "40"},
        {"Multiplayer.CheckSumMap", "4000000000"},
        {"Multiplayer.CheckSumRes", "17"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(GlobalVarText(name.c_str()), text) << name;
    const std::map<std::string, std::wstring> names = {{"Multiplayer.Player0.Name", L"Höst"},
                                                       {"Multiplayer.Player1.Name", L"Ben"},
                                                       {"Multiplayer.Player2.Name", L"Cy"},
                                                       {"Multiplayer.Player3.Name", L"<missing>"}};
    for (const auto& [name, text] : names) {
        // A null pointer stands for an unset variable and has to be caught here, because a
        // std::wstring cannot be built from it.
        const wchar_t* value = Vars()->GetWVar(name.c_str());
        EXPECT_EQ(value != nullptr ? std::wstring(value) : L"<missing>", text) << name;
    }
}

// Pings chosen by the test, and the peers asked for them.
class CPingingNetDriver : public CInProcessNetDriver {
public:
    std::map<int, float> mPings;
    std::vector<int> vAsked;

    // Notes the peer before looking it up, so requests for peers without a chosen ping are
    // recorded too; those get -1.
    float GetPing(int peer) override {
        vAsked.push_back(peer);
        const auto found = mPings.find(peer);
        return found != mPings.end() ? found->second : -1.0f;
    }
};

// A room over the double's transport with a real game timer whose real time
// the test moves, and the screens' stand-in queue.
class GameCreationTimingTest : public ::testing::Test {
protected:
    GameCreationTimingTest()
        : pTimer(InitedGameTimer()),
          pScreens(new CInterfaceNotifications),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer),
          oScreensSlot(SINGLETON_INTERFACE_NOTIFICATIONS, pScreens) {
        AddPacketStreamClass();
        // The real timer starts at the first update.
        pTimer->Update(nClock);
        pRoom->SetMap({"A", "B"});
        pRoom->pNetDriver = pHost.Get();
    }

    // Takes an absolute real time, not a step. The raw clock moves by the difference: from 5000 at
    // real time 0, AdvanceTo(1000) sets it to 6000. A failed ASSERT in a helper leaves only the
    // helper, and the test itself runs on.
    void AdvanceTo(Milliseconds realTime) {
        nClock += realTime - pTimer->GetRealTime();
        pTimer->Update(nClock);
        ASSERT_EQ(pTimer->GetRealTime(), realTime);
    }

    // The host serving and a client connected to it.
    void Connect() {
        ASSERT_TRUE(pHost->Init(1, TEST_PORT, false));
        ASSERT_TRUE(pHost->StartServer());
        pHost->StartAccepting();
        ASSERT_TRUE(pClient->Init(1, TEST_PORT, true));
        CRefPtr<CNetAddress> address = new CNetAddress;
        ASSERT_TRUE(address->Resolve("127.0.0.1", TEST_PORT));
        ASSERT_TRUE(pClient->Connect(address, nullptr));
        ASSERT_EQ(Events(pHost.Get(), -1), "0:");
        // The client's events must be read last, because Events overwrites nLastPeer and the next
        // line takes the host's number from it.
        ASSERT_EQ(Events(pClient.Get(), -1), "0:");
        nHostPeer = nLastPeer;
    }

    // Every waiting event of the queue (-1 the main one) as "kind:bytes".
    std::string Events(INetDriver* driver, int queue) {
        std::string text;
        CRefPtr<IDataStream> stream = MemoryStream(Bytes{});
        int kind = -1;
        int peer = -1;
        char address[NET_ADDRESS_TEXT_SIZE] = {};
        // The limit ends the loop even if a driver keeps reporting events, so a broken queue fails
        // a comparison instead of hanging the test.
        for (int limit = 0; limit < 100; ++limit) {
            // The one stream serves all events, so it is emptied and rewound each time; otherwise
            // bytes of an earlier packet could show up in a later one.
            stream->SetSize(0);
            stream->Seek(0, SEEK_ORIGIN_BASE);
            const bool received = queue < 0 ? driver->ReceiveMain(&kind, &peer, address, stream)
                                            : driver->Receive(&kind, &peer, address, stream, queue);
            if (!received)
                break;
            nLastPeer = peer;
            text += (text.empty() ? "" : " ") + std::to_string(kind) + ":";
            for (uint8_t byte : StreamBytes(stream))
                text += std::to_string(byte) + ",";
        }
        return text;
    }

    static void SendByte(INetDriver* driver, int peer, uint8_t code) {
        driver->Send(peer, MemoryStream(Bytes{code}));
    }

    // The codes and player records posted to the screens so far.
    std::string Posted() {
        std::string text;
        SInterfaceNotification posted;
        // Taking the notifications removes them, so each call reports just what was posted since
        // the previous one. A ping of 0.25 for player 1 on side B reads "11(1,B,0.250000) ", since
        // std::to_string writes six decimals; other records show their code alone.
        while (pScreens->TakeNotification(posted)) {
            text += std::to_string(posted.code);
            if (auto* info = dynamic_cast<SUIPlayerInfo*>(posted.record.Get()))
                text += "(" + std::to_string(info->player) + "," + info->sideName + "," +
                        std::to_string(info->ping) + ")";
            text += " ";
        }
        return text;
    }

    std::string DeliverAll() {
        while (IMultiplayerMessage* message = pRoom->GetNextMessage())
            message->Deliver();
        return Posted();
    }

    // Starts away from zero so that the raw clock and the timer's real time differ; the first
    // update makes 5000 count as real time 0.
    Milliseconds nClock = 5000;
    int nLastPeer = -1;
    // The host as the client knows it.
    int nHostPeer = -1;
    CRefPtr<CGameTimer> pTimer;
    CRefPtr<CInterfaceNotifications> pScreens;
    // Both slots are built from the two pointers above, so they must stay declared after them.
    // They are also destroyed before those pointers.
    CRegistrySlot oTimerSlot;
    CRegistrySlot oScreensSlot;
    CRefPtr<CPingingNetDriver> pHost = new CPingingNetDriver;
    CRefPtr<CInProcessNetDriver> pClient = new CInProcessNetDriver;
    CRefPtr<CTestGameCreation> pRoom = new CTestGameCreation;
};

TEST_F(GameCreationTimingTest, PingsAreAskedOnceASecondPerJoinedPlayer) {
    pRoom->Join(0, 0).peer = -1;
    pRoom->Join(1, 1).peer = 5;
    pRoom->Join(2, 1).peer = 6;
    pRoom->vPlayers[2].state = PLAYER_SLOT_CONNECTED;
    // The map has no side 7, and the posted record is expected to call it Random.
    pRoom->Join(3, 7).peer = 7;
    pHost->mPings = {{5, 0.25f}, {6, 0.5f}, {7, 0.125f}};

    struct SStep {
        Milliseconds realTime;
        std::vector<int> asked;
        std::string posted;
    };
    // A refresh is due only when more than 1000 ms have passed: 1000 - 0 is not enough, 1001 is,
    // and after that 2001 - 1001 is again too short while 2002 passes. Peer -1 is asked as well,
    // but its negative answer posts nothing.
    const SStep steps[] = {
        {0, {}, ""},    {1000, {}, ""}, {1001, {-1, 5, 7}, "11(1,B,0.250000) 11(3,Random,0.125000) "},
        {2000, {}, ""}, {2001, {}, ""}, {2002, {-1, 5, 7}, "11(1,B,0.250000) 11(3,Random,0.125000) "},
    };
    for (const SStep& step : steps) {
        AdvanceTo(step.realTime);
        pHost->vAsked.clear();
        pRoom->RefreshPings();
        EXPECT_EQ(pHost->vAsked, step.asked) << step.realTime;
        EXPECT_EQ(DeliverAll(), step.posted) << step.realTime;
    }
    EXPECT_EQ(pRoom->vPlayers[1].ping, 0.25f);
    EXPECT_EQ(pRoom->vPlayers[1].lastPingTime, 2002);
    EXPECT_EQ(pRoom->vPlayers[2].ping, -1.0f);
    // The host's own slot has no ping to ask for.
    EXPECT_EQ(pRoom->vPlayers[0].ping, -1.0f);
}

TEST_F(GameCreationTimingTest, KeepAliveGoesToEveryPeerEvery200Milliseconds) {
    Connect();
    struct SStep {
        Milliseconds realTime;
        std::string received;
    };
    // The gap must exceed 200 ms: 401 - 201 is exactly 200 and sends nothing, 402 does. The long
    // jump to 5000 yields one packet, so missed intervals are not made up.
    const SStep steps[] = {{200, ""}, {201, "3:9,"}, {300, ""}, {401, ""}, {402, "3:9,"}, {5000, "3:9,"}};
    for (const SStep& step : steps) {
        AdvanceTo(step.realTime);
        pRoom->SendKeepAlive();
        EXPECT_EQ(Events(pClient.Get(), -1), step.received) << step.realTime;
    }
}

TEST_F(GameCreationTimingTest, TransferPacketsGoToTheirOwnQueue) {
    Connect();
    AdvanceTo(300);
    pRoom->SendKeepAlive();
    ASSERT_EQ(Events(pClient.Get(), -1), "3:9,");
    pRoom->oTransferData.packed = true;
    pRoom->RegisterTransferCodes();
    EXPECT_FALSE(pRoom->oTransferData.packed);
    // The keep-alive clock starts over.
    pRoom->SendKeepAlive();
    EXPECT_EQ(Events(pClient.Get(), -1), "3:9,");

    // Codes 30 to 36 belong to the transfer queue. 29 and 37 test both edges of that range, and 9
    // is the keep-alive code, which must stay in the main queue.
    for (uint8_t code : {9, 29, 30, 31, 32, 33, 34, 35, 36, 37})
        SendByte(pClient.Get(), nHostPeer, code);
    EXPECT_EQ(Events(pHost.Get(), MAP_TRANSFER_QUEUE), "2:30, 2:31, 2:32, 2:33, 2:34, 2:35, 2:36,");
    EXPECT_EQ(Events(pHost.Get(), -1), "2:9, 2:29, 2:37,");
}

TEST_F(GameCreationTimingTest, NothingIsTimedWithoutATransport) {
    pRoom->pNetDriver.Reset();
    pRoom->Join(1, 0).peer = 5;
    // Late enough for both the ping and the keep-alive to be due, so only the absent transport can
    // explain that nothing is posted.
    AdvanceTo(5000);
    pRoom->RefreshPings();
    pRoom->SendKeepAlive();
    pRoom->RegisterTransferCodes();
    EXPECT_EQ(DeliverAll(), "");
}

}  // namespace
