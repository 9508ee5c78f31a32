/*
 * Checks the queues that carry notifications, commands and chat between a game and its screens,
 * with no screen or device created. Each test fills a fresh object and drains it through the
 * matching take call, which answers false or null once its queue is empty. Chat messages to be
 * shown differ from the rest in being capped, so the oldest are lost when too many wait.
 */
#include "outside/screens/InterfaceNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds nothing to the counted base; having a concrete type lets the test cast back and read the
// reference count.
class CRecord : public CTRefCount<IRefCount> {};

TEST(InterfaceNotificationsTest, EachQueueGivesBackWhatItWasGivenInOrder) {
    CRefPtr<CInterfaceNotifications> screens = new CInterfaceNotifications;
    CRefPtr<IRefCount> record = new CRecord;
    screens->PostNotification({5, record});
    screens->PostNotification({6, nullptr});
    // The queue holds its own reference.
    EXPECT_EQ(static_cast<CRecord*>(record.Get())->GetRefCountWord(), 2u);

    SInterfaceNotification taken;
    ASSERT_TRUE(screens->TakeNotification(taken));
    EXPECT_EQ(taken.code, 5);
    EXPECT_EQ(taken.record.Get(), record.Get());
    ASSERT_TRUE(screens->TakeNotification(taken));
    EXPECT_EQ(taken.code, 6);
    EXPECT_FALSE(screens->TakeNotification(taken));

    SInterfaceNotification command;
    EXPECT_FALSE(screens->GetNextCommand(command));
    screens->AddCommand({7, record});
    ASSERT_TRUE(screens->GetNextCommand(command));
    EXPECT_EQ(command.code, 7);

    // Typed lines come back as a pointer, with null for an empty queue, unlike the calls that fill
    // an argument and return a bool.
    EXPECT_EQ(screens->GetNextChatLine(), nullptr);
    CRefPtr<SChatMessage> typed = new SChatMessage;
    typed->text = L"gg";
    screens->AddTypedLine(typed);
    EXPECT_EQ(screens->GetNextChatLine(), typed.Get());
    EXPECT_EQ(screens->GetNextChatLine(), nullptr);

    CRefPtr<SChatMessage> shown = new SChatMessage;
    screens->AddChatMessage(shown);
    CRefPtr<SChatMessage> message;
    ASSERT_TRUE(screens->TakeChatMessage(message));
    EXPECT_EQ(message.Get(), shown.Get());
}

TEST(InterfaceNotificationsTest, ChatLinesAreKeptAsAChatWindowShowsThem) {
    CRefPtr<CInterfaceNotifications> screens = new CInterfaceNotifications;
    const size_t shown = CInterfaceNotifications::CHAT_WINDOW_LINES;
    for (size_t i = 0; i < 3 * shown; ++i) {
        CRefPtr<SChatMessage> line = new SChatMessage;
        line->text = std::to_wstring(i);
        screens->AddChatMessage(line);
    }
    std::vector<std::wstring> kept;
    CRefPtr<SChatMessage> message;
    while (screens->TakeChatMessage(message))
        kept.push_back(message->text);
    std::vector<std::wstring> newest;
    for (size_t i = 2 * shown; i < 3 * shown; ++i)
        newest.push_back(std::to_wstring(i));
    EXPECT_EQ(kept, newest);
}

}  // namespace
