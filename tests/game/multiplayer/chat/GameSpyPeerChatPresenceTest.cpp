// The lobby chat's presence and lines against a real lobby_server: what it
// publishes and reads, what reaches it in and out of the chat room, and the
// game chat that takes the lines once a game exists.

#include <memory>
#include <optional>
#include <string>

#include "outside/network/NetAddress.h"
#include "tests/game/multiplayer/chat/GameSpyPeerChatTestSupport.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/support/InProcessNetDriver.h"

namespace {

constexpr int GAME_PORT = 47311;
// The host's peer id of the client, the first it accepted.
constexpr int CLIENT_PEER = 1;

class GameSpyPeerChatPresenceTest : public CPeerChatFixture {
protected:
    // Forget comes first because Pump thinks the kits through the raw pointers in vKits; erasing
    // the owner destroys the kit, and the caller's reference dangles from then on. To the others
    // in the room this shows as the player leaving.
    void Leave(CRecordingKit& kit) {
        Forget(kit);
        std::erase_if(vOwnedKits,
                      [&](const std::unique_ptr<CRecordingKit>& owned) { return owned.get() == &kit; });
    }

    static SMultiplayerPlayerInfo Player(const std::wstring& name, int peer) {
        SMultiplayerPlayerInfo player;
        player.peer = peer;
        player.side = 0;
        player.ping = 0.0f;
        player.name = name;
        return player;
    }
};

TEST_F(GameSpyPeerChatPresenceTest, FlagsAndRoomKeysGiveThePresences) {
    struct SFlags {
        int flags;
        int presence;
    };
    // The flags rank: 0x4 beats the rest, so 0xF gives 6; then 0x8, so 0x9 gives 1; then 0x1, so
    // 0x3 gives 3. 0x2 gives 5 only when it stands alone, and no flags at all count as the chat
    // room, 3.
    const SFlags flagCases[] = {{0x4, 6}, {0xF, 6}, {0x8, 1}, {0x9, 1},
                                {0x1, 3}, {0x0, 3}, {0x3, 3}, {0x2, 5}};
    for (const SFlags& c : flagCases)
        EXPECT_EQ(CGameSpyPeerChat::PresenceFromFlags(c.flags), c.presence) << c.flags;

    struct SKey {
        const char* key;
        const char* value;
        std::optional<int> presence;
    };
    // An empty optional means the pair must be refused. Key and value have to match exactly, case
    // included, and NOT_AWAY reads as the same presence as IN_GS_CHAT.
    const SKey keyCases[] = {
        {"b_player_flag", "AWAY", 1},
        {"b_player_flag", "NOT_AWAY", 3},
        {"b_player_flag", "IN_GS_CHAT", 3},
        {"b_player_flag", "IN_SERVERS_LIST", 4},
        {"b_player_flag", "IN_STAGING_ROOM", 5},
        {"b_player_flag", "IN_GAME", 6},
        {"b_player_flag", "away", {}},
        {"b_player_flag", "", {}},
        {"b_player_flags", "AWAY", {}},
        {"", "AWAY", {}},
    };
    for (const SKey& c : keyCases) {
        int presence = -1;
        const bool recognised = CGameSpyPeerChat::ParsePresence(c.key, c.value, &presence);
        EXPECT_EQ(recognised ? std::optional<int>(presence) : std::nullopt, c.presence)
            << c.key << "=" << c.value;
    }
}

TEST_F(GameSpyPeerChatPresenceTest, NotAwayIsPublishedAsInTheChatRoomAndOthersKeysAreShown) {
    CRecordingKit& bob = EnterKit("Bob");
    SChatSeen& alice = EnterChat(L"Alice", CHAT_PRESENCE_NOT_AWAY, 0);
    EXPECT_TRUE(PumpUntil([&] { return bob.Saw("key Alice b_player_flag IN_GS_CHAT"); }));
    EXPECT_TRUE(PumpUntil([&] { return bob.Saw("flags Alice 0 1"); }));

    struct SCase {
        const char* value;
        int status;
    };
    const SCase cases[] = {{"NOT_AWAY", 0},        {"AWAY", 1},    {"IN_SERVERS_LIST", 2},
                           {"IN_STAGING_ROOM", 4}, {"IN_GAME", 3}, {"IN_GS_CHAT", 0}};
    for (const SCase& c : cases) {
        // Counted rather than looked up, since vShown keeps old items: NOT_AWAY and IN_GS_CHAT
        // both show status 0, so the last case would otherwise pass on the item from the first.
        const size_t before = alice.Count(PlayerItem(15, c.status, "Bob"));
        const char* keys[] = {"b_player_flag"};
        const char* values[] = {c.value};
        peerSetRoomKeys(bob.Get(), TitleRoom, "Bob", 1, keys, values);
        EXPECT_TRUE(PumpUntil([&] { return alice.Count(PlayerItem(15, c.status, "Bob")) > before; }))
            << c.value;
    }
}

TEST_F(GameSpyPeerChatPresenceTest, APresenceBeforeTheRoomIsAppliedWhenItIsJoined) {
    CRecordingKit& bob = EnterKit("Bob");
    SChatSeen& alice = NewChat();
    alice.pChat->Connect(L"Alice");
    alice.pChat->SetPresence(CHAT_PRESENCE_AWAY);
    // A single round, with no waiting: the chat isn't in the room yet, so setting the presence
    // must not have queued an item.
    Pump();
    EXPECT_TRUE(alice.vShown.empty()) << "only stored before the room";
    ASSERT_TRUE(PumpUntilShown(alice, PlayerItem(15, 1, "Alice")));
    EXPECT_TRUE(PumpUntil([&] { return bob.Saw("key Alice b_player_flag AWAY"); }));
    // The line ends with the old and the new flags: 8 was there before 1 was added, giving 9.
    EXPECT_TRUE(PumpUntil([&] { return bob.Saw("flags Alice 8 9"); }));
}

TEST_F(GameSpyPeerChatPresenceTest, RoomLinesAndComingsArriveOnlyInTheChatRoom) {
    CRecordingKit& bob = EnterKit("Bob");
    SChatSeen& alice = EnterChat(L"Alice", CHAT_PRESENCE_IN_GS_CHAT, 0);
    struct SCase {
        CHAT_PRESENCE presence;
        bool inChatRoom;
    };
    const SCase cases[] = {{CHAT_PRESENCE_IN_GS_CHAT, true},
                           {CHAT_PRESENCE_IN_SERVERS_LIST, false},
                           {CHAT_PRESENCE_AWAY, true},
                           {CHAT_PRESENCE_IN_STAGING_ROOM, false},
                           {CHAT_PRESENCE_IN_GAME, false}};
    int round = 0;
    for (const SCase& c : cases) {
        // What Alice saw is kept for the whole test, so names and lines carry the round's number;
        // without it a check for absence could fail on an item from an earlier round.
        const std::string tag = std::to_string(++round);
        alice.pChat->SetPresence(c.presence);
        const std::string visitor = "Carol" + tag;
        // The visitor comes and goes at once, which should give Alice a code 15 item with status 0
        // and a code 17 item with status 6, provided she is in the chat room or away.
        Leave(EnterKit(visitor));
        // Bob speaks only after he has seen the visitor leave, so the coming and going lie ahead
        // of his lines when Alice's items are checked.
        ASSERT_TRUE(PumpUntil([&] { return bob.Saw("left " + visitor); })) << tag;
        peerMessageRoom(bob.Get(), TitleRoom, ("room " + tag).c_str(), NormalMessage);
        // The private line comes last on the same way, so whatever came before it is in.
        peerMessagePlayer(bob.Get(), "Alice", ("private " + tag).c_str(), NormalMessage);
        EXPECT_TRUE(PumpUntilShown(alice, "line 1,'Bob','private " + tag + "'")) << tag;
        EXPECT_EQ(alice.Saw("line 0,'Bob','room " + tag + "'"), c.inChatRoom) << tag;
        EXPECT_EQ(alice.Saw(PlayerItem(15, 0, visitor)), c.inChatRoom) << tag;
        EXPECT_EQ(alice.Saw(PlayerItem(17, 6, visitor)), c.inChatRoom) << tag;
    }
}

// Alice's chat sits on the lobby and on the host's net driver at once, and her presence decides
// which of them takes her lines. The other end of the game is a plain CLanChat on the client's
// driver, so both ends of the route can be read.
TEST_F(GameSpyPeerChatPresenceTest, AGameChatTakesTheLinesOutOfTheChatRoom) {
    AddPacketStreamClass();
    CRefPtr<CInProcessNetDriver> host = new CInProcessNetDriver;
    CRefPtr<CInProcessNetDriver> client = new CInProcessNetDriver;
    ASSERT_TRUE(host->Init(1, GAME_PORT, false));
    ASSERT_TRUE(host->StartServer());
    host->StartAccepting();
    CRefPtr<CNetAddress> address = new CNetAddress;
    ASSERT_TRUE(address->Resolve("127.0.0.1", GAME_PORT));
    ASSERT_TRUE(client->Init(1, 0, true));
    ASSERT_TRUE(client->Connect(address, nullptr));
    const SMultiplayerPlayerInfo alicePlayer = Player(L"Alice", -1);
    const SMultiplayerPlayerInfo bobPlayer = Player(L"Bob", 0);
    // Each side's senders are the other side's player.
    SChatSeen& alice = NewChat([&](int) { return std::optional<SMultiplayerPlayerInfo>(bobPlayer); });
    CRefPtr<CLanChat> bobGame =
        new CLanChat([&](int) { return std::optional<SMultiplayerPlayerInfo>(alicePlayer); });
    bobGame->SetNetDriver(client);
    // A second Bob, in the lobby this time. Lines that wrongly go to the lobby turn up in this
    // kit's record, those that go to the game in bobGame.
    CRecordingKit& bob = EnterKit("Bob");
    alice.pChat->Connect(L"Alice");
    alice.pChat->SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
    ASSERT_TRUE(PumpUntilShown(alice, PlayerItem(15, 0, "Alice")));

    alice.pChat->SetPresence(CHAT_PRESENCE_IN_STAGING_ROOM);
    alice.pChat->SetNetDriver(host);
    alice.pChat->SendToAll(L"in the game", alicePlayer);
    // Step takes in what the driver received; GetNextMessage then hands it out.
    bobGame->Step();
    CRefPtr<IMultiplayerMessage> received = bobGame->GetNextMessage();
    ASSERT_NE(received, nullptr);
    received->Deliver();
    // Read before the next pump: both ends deliver to the same screens, and Pump would book
    // whatever it finds there as shown by Alice's chat.
    EXPECT_EQ(TakeShown(pScreens), "line 0,'Alice','in the game'");
    EXPECT_TRUE(PumpUntilShown(alice, "line 0,'Alice','in the game'")) << "the game chat's own copy";
    // The sender gets a copy as well. It has to be taken from bobGame here, or a later
    // GetNextMessage would return it in place of Alice's private line.
    bobGame->SendToAll(L"back", bobPlayer);
    // Bob's own copy of the line.
    EXPECT_NE(bobGame->GetNextMessage(), nullptr);
    EXPECT_TRUE(PumpUntilShown(alice, "line 0,'Bob','back'"));

    // The presence queues a message of the chat's own before the game chat's
    // line, which still comes first.
    alice.pChat->SetPresence(CHAT_PRESENCE_IN_STAGING_ROOM);
    alice.pChat->SendToPlayer(L"just you", Player(L"Bob", CLIENT_PEER), alicePlayer);
    CRefPtr<IMultiplayerMessage> first = alice.pChat->GetNextMessage();
    ASSERT_NE(first, nullptr);
    first->Deliver();
    EXPECT_EQ(TakeShown(pScreens), "line 1,'Alice','just you'");
    bobGame->Step();
    received = bobGame->GetNextMessage();
    ASSERT_NE(received, nullptr);
    received->Deliver();
    // The same text as Alice's own copy, but the screens were emptied in between, so this one came
    // over the net.
    EXPECT_EQ(TakeShown(pScreens), "line 1,'Alice','just you'");

    alice.pChat->SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
    // The game chat still exists here, yet the presence is the chat room's, so this line must
    // reach neither the game nor the lobby.
    alice.pChat->SendToPlayer(L"not in the game", Player(L"Bob", CLIENT_PEER), alicePlayer);
    alice.pChat->DropGameChat();
    alice.pChat->SetPresence(CHAT_PRESENCE_IN_STAGING_ROOM);
    // Out of the chat room and with the game chat dropped, the line has nowhere to go and must not
    // fall back to the lobby.
    alice.pChat->SendToAll(L"nowhere", alicePlayer);
    alice.pChat->SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
    alice.pChat->SendToAll(L"in the lobby", alicePlayer);
    // The lobby keeps the order of Alice's lines, so whatever she sent it
    // before this one is in.
    EXPECT_TRUE(PumpUntil([&] { return bob.Saw("room Alice in the lobby"); }));
    bobGame->Step();
    EXPECT_EQ(bobGame->GetNextMessage(), nullptr) << "in the chat room or without a game chat, not the game";
    EXPECT_FALSE(bob.Saw("room Alice in the game"));
    EXPECT_FALSE(bob.Saw("room Alice nowhere"));
    EXPECT_FALSE(bob.Saw("player Alice not in the game")) << "a line to a player is for the game only";
    host->Shutdown();
    client->Shutdown();
}

}  // namespace
