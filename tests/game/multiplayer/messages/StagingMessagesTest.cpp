/*
 * Checks what the staging room's messages post to the interface screens. The fixture puts a real
 * notification queue into the singleton registry, a test makes a message and calls Deliver, and
 * Posted takes the notifications out of that queue as text. Further tests cover how long messages
 * and records live, and delivery while no queue is registered. The expected codes and identifiers
 * are written as plain numbers, so renumbering a constant makes a case fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/KavioBinding.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "outside/screens/InterfaceNotifications.h"
#include "tests/game/multiplayer/messages/MessagesTestSupport.h"
#include "tests/support/RegistrySlot.h"

namespace {

// The fields hold differing values, such as 6 for maxPlayers and 3 for currentPlayers, so that a
// mix-up shows in the text. With mapLoaded false the posted record must have an empty map name
// although 'Alpha' is set here.
SMultiplayerGameInfo GameInfo(bool mapLoaded) {
    SMultiplayerGameInfo game;
    game.gameName = L"Sturm\u00fc";
    game.mapName = "Alpha";
    game.maxPlayers = 6;
    game.currentPlayers = 3;
    game.passwordRequired = true;
    game.password = "secret";
    game.gameType = 1;
    game.settings = {1, 2, 3, 4, "VeryFast"};
    game.mapLoaded = mapLoaded;
    return game;
}

// The peer (9) and the LogicID (5) differ on purpose: the expected text begins with "player 5", so
// the record must carry the LogicID.
SMultiplayerPlayerInfo PlayerInfo() {
    SMultiplayerPlayerInfo player;
    player.peer = 9;
    player.logicID = 5;
    player.side = 1;
    player.ready = true;
    player.ping = 0.5f;
    player.lastPingTime = 1234;
    player.progress = 40;
    player.name = L"Eve";
    player.state = PLAYER_SLOT_JOINED;
    return player;
}

class StagingMessagesTest : public ::testing::Test {
protected:
    StagingMessagesTest() : oScreensSlot(SINGLETON_INTERFACE_NOTIFICATIONS, pScreens) {}

    // Every notification posted so far as "code: record".
    std::string Posted() {
        // Taking a notification removes it from the queue, so a second call returns only what was
        // posted in between. The table test relies on this to see one case at a time.
        std::string text;
        SInterfaceNotification posted;
        while (pScreens->TakeNotification(posted))
            text +=
                (text.empty() ? "" : " | ") + std::to_string(posted.code) + ": " + RecordText(posted.record);
        return text;
    }

    // Must stay declared before the slot: members are initialised in the order of declaration, and
    // the slot's constructor is given this pointer.
    CRefPtr<CInterfaceNotifications> pScreens = new CInterfaceNotifications;
    CRegistrySlot oScreensSlot;
};

TEST_F(StagingMessagesTest, EachMessageDeliversItsCodeAndRecord) {
    struct SCase {
        std::function<IMultiplayerMessage*()> make;
        int id;
        std::string posted;
    };
    // Both forms of CPlayerDeleted share the identifier 102, but the flag chooses the posted code:
    // false gives 12, true gives 13. Their records hold only the LogicID and the name from the
    // message; the other fields show the same values as the emptied record in
    // LosingTheOwnerDropsThePayloadButNotTheIdentifier.
    const SCase cases[] = {
        {[] { return new CConnectionFailed(3); }, 100, "10: simple 3"},
        {[] { return new CConnectionFailed(CConnectionFailed::REASON_STARTED_WITHOUT_SLOT); }, 100,
         "10: simple 7"},
        {[] { return new CPlayerInfoRefreshed(PlayerInfo(), "Axis"); }, 101,
         "11: player 5,'Axis',1,0.5,40,'Eve'"},
        {[] { return new CPlayerDeleted(false, 3, L"Bob"); }, 102, "12: player 3,'',0,-1,100,'Bob'"},
        {[] { return new CPlayerDeleted(true, 4, L"Kim"); }, 102, "13: player 4,'',0,-1,100,'Kim'"},
        {[] { return new CGameInfoReceived(GameInfo(true), true, 0); }, 103,
         "20: configure 1,'Alpha','Sturm\\u00fc',6,0,{1,2,3,4,'VeryFast'}"},
        // A client still receiving the map files.
        {[] { return new CGameInfoReceived(GameInfo(false), false, 2); }, 103,
         "20: configure 0,'','Sturm\\u00fc',6,2,{1,2,3,4,'VeryFast'}"},
        {[] { return new CGameStarted; }, 200, "19: null"},
        {[] { return new CWrongResources; }, 201, "4: null"},
        {[] { return new CWrongPassword; }, 204, "7: null"},
        {[] { return new CGameIsAlreadyStarted; }, 205, "8: null"},
        {[] { return new CCanStartGameState(true); }, 206, "22: simple 1"},
        {[] { return new CCanStartGameState(false); }, 206, "22: simple 0"},
        {[] {
             return new CGameSettingsChanged(SGameSettings{7, 8, 9, 10, "Slow"});
         },
         207, "24: settings {7,8,9,10,'Slow'}"},
        {[] { return new CAIMKicked; }, 209, "14: null"},
    };
    for (const SCase& c : cases) {
        // The reference keeps the message alive for both calls and lets it go at the end of the
        // turn.
        CRefPtr<IMultiplayerMessage> message = c.make();
        EXPECT_EQ(message->GetMessageID(), c.id) << c.posted;
        message->Deliver();
        EXPECT_EQ(Posted(), c.posted);
    }
}

TEST_F(StagingMessagesTest, TheScreensKeepTheRecordAfterTheMessageGoes) {
    {
        CRefPtr<IMultiplayerMessage> message = new CPlayerDeleted(true, 1, L"Al");
        message->Deliver();
    }
    // The message's last reference is gone by now, so the record lives only through the references
    // of the queue and then of this notification. It must also still be valid, not merely still in
    // memory.
    SInterfaceNotification posted;
    ASSERT_TRUE(pScreens->TakeNotification(posted));
    ASSERT_NE(posted.record.Get(), nullptr);
    EXPECT_EQ(posted.record->IsValid(), 1);
    EXPECT_EQ(RecordText(posted.record), "player 1,'',0,-1,100,'Al'");
}

TEST_F(StagingMessagesTest, WithoutScreensNothingIsPosted) {
    CRegistrySlot noScreens(GetKavioBinding().pSingleton, SINGLETON_INTERFACE_NOTIFICATIONS);
    // The fixture still holds the queue itself, so Posted can look into it afterwards and show
    // that nothing arrived.
    GetKavioBinding().pSingleton->Remove(SINGLETON_INTERFACE_NOTIFICATIONS);
    // One message with a simple parameter, one without a record and one with a full record, so
    // that each way of posting meets the missing screens.
    CRefPtr<IMultiplayerMessage> messages[] = {new CConnectionFailed(1), new CGameStarted,
                                               new CGameInfoReceived(GameInfo(true), true, 0)};
    for (IMultiplayerMessage* message : messages)
        message->Deliver();
    EXPECT_EQ(Posted(), "");
}

TEST_F(StagingMessagesTest, LosingTheOwnerDropsThePayloadButNotTheIdentifier) {
    CRefPtr<IMultiplayerMessage> held = new CPlayerInfoRefreshed(PlayerInfo(), "Axis");
    { COwnerPtr<IMultiplayerMessage> owner = held.Get(); }
    EXPECT_EQ(held->IsValid(), 0);
    EXPECT_EQ(held->GetMessageID(), MM_PLAYER_INFO_REFRESHED);
    held->Deliver();
    EXPECT_EQ(Posted(), "11: player -1,'',0,-1,100,''");
}

TEST_F(StagingMessagesTest, RemovedServerCarriesOnlyItsIdentifier) {
    // Apart from the identifier the two texts are equal, and the negative identifier must pass
    // through unchanged.
    EXPECT_EQ(RecordText(MakeRemovedServerInfo(7)), "server 7,'','',-1,-1,0,0,-1,1,'','',4,{0,0,0,0,''}");
    EXPECT_EQ(RecordText(MakeRemovedServerInfo(-2)), "server -2,'','',-1,-1,0,0,-1,1,'','',4,{0,0,0,0,''}");
}

}  // namespace
