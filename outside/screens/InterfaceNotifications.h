#pragma once
// The interface-screens module's stand-in queues. Without screens nothing
// reads what the game posts, so it is kept, in order, for whoever checks it;
// commands and typed chat lines come from the stand-in's own Add calls.

#include <deque>

#include "outside/screens/IInterfaceNotifications.h"

class CInterfaceNotifications : public CTRefCount<IInterfaceNotifications> {
public:
    // The chat lines a chat window shows.
    static constexpr size_t CHAT_WINDOW_LINES = 64;

    void PostNotification(const SInterfaceNotification& notification) override {
        vNotifications.push_back(notification);
    }
    bool GetNextCommand(SInterfaceNotification& command) override { return TakeOldest(vCommands, command); }
    SChatMessage* GetNextChatLine() override {
        if (!TakeOldest(vTypedLines, pLastTypedLine))
            pLastTypedLine = nullptr;
        return pLastTypedLine;
    }
    // Kept as a chat window keeps them: the newest CHAT_WINDOW_LINES.
    void AddChatMessage(SChatMessage* message) override {
        vChatMessages.push_back(message);
        if (vChatMessages.size() > CHAT_WINDOW_LINES)
            vChatMessages.pop_front();
    }

    // As if the screens gave a command or the player typed a line.
    void AddCommand(const SInterfaceNotification& command) { vCommands.push_back(command); }
    void AddTypedLine(SChatMessage* line) { vTypedLines.push_back(line); }
    // What the game posted, oldest first; false when nothing is left.
    bool TakeNotification(SInterfaceNotification& notification) {
        return TakeOldest(vNotifications, notification);
    }
    bool TakeChatMessage(CRefPtr<SChatMessage>& message) { return TakeOldest(vChatMessages, message); }

private:
    template <class T>
    static bool TakeOldest(std::deque<T>& queue, T& out) {
        if (queue.empty())
            return false;
        out = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    std::deque<SInterfaceNotification> vNotifications;
    std::deque<SInterfaceNotification> vCommands;
    std::deque<CRefPtr<SChatMessage>> vTypedLines;
    std::deque<CRefPtr<SChatMessage>> vChatMessages;
    CRefPtr<SChatMessage> pLastTypedLine;
};
