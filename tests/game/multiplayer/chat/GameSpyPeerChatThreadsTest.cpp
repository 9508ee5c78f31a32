// One lobby chat against a real lobby_server while its worker processes the
// lobby's events and the main thread sends, changes the presence and drains
// the messages. Under ThreadSanitizer nothing may be reported, and every line
// must arrive once.

#include <string>

#include "tests/game/multiplayer/chat/GameSpyPeerChatTestSupport.h"

namespace {

constexpr int LINES = 60;

using GameSpyPeerChatThreadsTest = CPeerChatFixture;

TEST_F(GameSpyPeerChatThreadsTest, TheWorkerAndTheMainThreadShareTheChat) {
    CRecordingKit& bob = EnterKit("Bob");
    SChatSeen& alice = EnterChat(L"Alice", CHAT_PRESENCE_IN_GS_CHAT, 0);
    for (int i = 0; i < LINES; ++i) {
        peerMessageRoom(bob.Get(), TitleRoom, ("line " + std::to_string(i)).c_str(), NormalMessage);
        alice.pChat->SendLobbyMessage(L"ack " + std::to_wstring(i), L"Bob", true);
        // Both stay in the chat room, so every room line is shown.
        alice.pChat->SetPresence(i % 2 == 0 ? CHAT_PRESENCE_AWAY : CHAT_PRESENCE_IN_GS_CHAT);
        Pump();
    }
    const std::string last = "line 0,'Bob','line " + std::to_string(LINES - 1) + "'";
    ASSERT_TRUE(PumpUntilShown(alice, last));
    ASSERT_TRUE(PumpUntil([&] { return bob.Saw("player Alice ack " + std::to_string(LINES - 1)); }));
    for (int i = 0; i < LINES; ++i) {
        EXPECT_EQ(alice.Count("line 0,'Bob','line " + std::to_string(i) + "'"), 1u) << i;
        EXPECT_EQ(alice.Count("line 1,'Alice','ack " + std::to_string(i) + "'"), 1u) << i;
        EXPECT_TRUE(bob.Saw("player Alice ack " + std::to_string(i))) << i;
    }
}

}  // namespace
