/*
 * Delivers chat messages to a screens queue and compares what arrives there as text. The fixture
 * registers that queue and a user profile as singletons, which is how a message's Deliver reaches
 * them without being handed either. One test covers the message kinds with their ids, the other
 * the status shown for the presences from none to in a game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/multiplayer/chat/ChatMessages.h"
#include "tests/game/multiplayer/chat/ChatTestSupport.h"
#include "tests/support/AnsiCodePage.h"
#include "tests/support/NullUserProfile.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int IGNORED = 2;

// Ignores one nick, as the lobby's players list shows.
class CIgnoringProfile : public CNullUserProfile {
public:
    // The relation is the first number of a "chat player" item, so Foe shows as 2 and other names
    // as 0.
    int GetChatRelation(const wchar_t* name) override { return std::wstring(name) == L"Foe" ? IGNORED : 0; }
};

class ChatMessagesTest : public ::testing::Test {
protected:
    // What the message gave the screens.
    std::string Delivered(IMultiplayerMessage* message) {
        // The reference keeps a message passed straight from new alive through Deliver and frees
        // it afterwards. TakeShown empties the queue, so the next case starts with nothing left
        // over.
        CRefPtr<IMultiplayerMessage> held = message;
        held->Deliver();
        return TakeShown(pScreens);
    }

    // Declared before its slot, which takes the pointer at construction and is destroyed first.
    // The profile below keeps the same order.
    CRefPtr<CInterfaceNotifications> pScreens = new CInterfaceNotifications;
    CRegistrySlot oScreensSlot{SINGLETON_INTERFACE_NOTIFICATIONS, pScreens.Get()};
    CRefPtr<CIgnoringProfile> pProfile = new CIgnoringProfile;
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile.Get()};
};

TEST_F(ChatMessagesTest, EachMessageDeliversItsLineOrNotification) {
    // Narrow texts of the online service in a code page other than UTF-8,
    // where 0xC6 is a Cyrillic letter.
    ASSERT_TRUE(IsCodePageSupported(1251));
    CAnsiCodePage codePage(1251);
    struct SCase {
        std::function<IMultiplayerMessage*()> make;
        int id;
        std::string delivered;
    };
    // A user who left gives code 17, while a join and a changed presence both give 15; the numbers
    // after "chat player" are relation and status. The three lobby notices look alike on the
    // screens, and kind 4 shows nothing, though its id is still 301. Byte 0xC6 must come out as
    // U+0416, which holds only under code page 1251.
    const SCase cases[] = {
        {[] { return new CChatMessage(L"Anna", L"hi \u00fc", true); }, 300, "line 1,'Anna','hi \\u00fc'"},
        {[] { return new CChatMessage(L"Bo", L"", false); }, 300, "line 0,'Bo',''"},
        {[] { return new CChatMessage(std::string("\xC6"), std::string("ok"), false); }, 300,
         "line 0,'\\u0416','ok'"},
        {[] { return new CSimpleChatMessage(CHAT_LOBBY_CONNECT_FAILED); }, 301, "10: simple -1"},
        {[] { return new CSimpleChatMessage(CHAT_LOBBY_CONNECTION_LOST); }, 301, "10: simple -1"},
        {[] { return new CSimpleChatMessage(CHAT_LOBBY_KICKED); }, 301, "10: simple -1"},
        {[] { return new CSimpleChatMessage(4); }, 301, ""},
        {[] { return new CChatUserChanged(CHAT_USER_LEFT, L"Foe", CHAT_PRESENCE_NONE); }, 302,
         "17: chat player 2,6,'Foe',''"},
        {[] { return new CChatUserChanged(CHAT_USER_LEFT, L"Kim", CHAT_PRESENCE_IN_GAME); }, 302,
         "17: chat player 0,3,'Kim',''"},
        {[] { return new CChatUserChanged(CHAT_USER_JOINED, L"Kim", CHAT_PRESENCE_IN_SERVERS_LIST); }, 302,
         "15: chat player 0,2,'Kim',''"},
        {[] { return new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, L"Foe", CHAT_PRESENCE_AWAY); }, 302,
         "15: chat player 2,1,'Foe',''"},
        {[] { return new CChatUserChanged(CHAT_USER_JOINED, std::string("\xC6"), CHAT_PRESENCE_IN_GAME); },
         302, "15: chat player 0,3,'\\u0416',''"},
        {[] { return new CChatUserChangedNick(L"Old", L"New"); }, 303, "16: nick 'Old','New'"},
        {[] { return new CChatUserChangedNick(std::string("a\xC6"), std::string("")); }, 303,
         "16: nick 'a\\u0416',''"},
    };
    for (const SCase& c : cases) {
        CRefPtr<IMultiplayerMessage> message = c.make();
        EXPECT_EQ(message->GetMessageID(), c.id) << c.delivered;
        EXPECT_EQ(Delivered(message), c.delivered);
    }
}

TEST_F(ChatMessagesTest, EveryPresenceShowsItsStatus) {
    // Indexed by presence, from none to in a game. The statuses don't follow the order of the
    // presences: the servers list is presence 4 and shows 2, the staging room is 5 and shows 4, a
    // game is 6 and shows 3. Two neighbouring presences share status 0.
    const int statuses[] = {6, 1, 0, 0, 2, 4, 3};
    for (int presence = CHAT_PRESENCE_NONE; presence <= CHAT_PRESENCE_IN_GAME; ++presence) {
        EXPECT_EQ(Delivered(new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, L"Kim", presence)),
                  Text("15: chat player 0,%d,'Kim',''", statuses[presence]))
            << presence;
    }
}

}  // namespace
