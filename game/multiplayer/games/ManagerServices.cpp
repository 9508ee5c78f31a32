/*
 * Gives short calls for the clock, screen notifications and the console. Each call looks its
 * singleton up anew and does without it when there is none, so callers need no checks: the text or
 * notification is simply dropped.
 */
#include "game/multiplayer/games/ManagerServices.h"

#include "base/KavioBinding.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IConsoleBuffer.h"
#include "outside/screens/IInterfaceNotifications.h"

namespace {

IConsoleBuffer* Console() { return FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER); }

}  // namespace

uint32_t GetRealTime() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    // Without a timer the time stays at 0, so intervals measured with it come out as 0.
    return timer != nullptr ? timer->GetRealTime() : 0;
}

void PostManagerNotification(int code) {
    if (auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS))
        screens->PostNotification({code, nullptr});
}

void WriteFeedback(const char* text) {
    if (IConsoleBuffer* console = Console())
        console->Write(CONSOLE_FEEDBACK_CHANNEL, text, 0, true);
}

void WriteChatLine(const wchar_t* text, uint32_t colour) {
    if (IConsoleBuffer* console = Console())
        console->WriteW(CONSOLE_CHAT_CHANNEL, text, colour, false);
}
