#include "outside/screens/InterfaceNotifications.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
