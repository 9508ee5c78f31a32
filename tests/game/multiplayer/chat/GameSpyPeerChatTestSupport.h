#pragma once
// Lobby chats against a lobby_server of the test's own, with a real game
// timer whose real time only the test moves, the screens' stand-in queue,
// and online kits that stand for other players. A chat's messages are
// delivered to the screens and kept as text items ("line 0,'Bob','hi'",
// "15: chat player 0,0,'Bob',''"); every wait steps the chats and thinks the
// kits until what it waits for is there, for a limited time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/multiplayer/chat/GameSpyPeerChat.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/multiplayer/chat/ChatTestSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"
#include "tests/support/RegistrySlot.h"

inline const std::string CHAT_KEY = "c4tK3y";
// Joining takes a few of the worker's 500 ms periods, more under the sanitizers.
constexpr auto CHAT_WAIT_LIMIT = std::chrono::milliseconds(20000);
// Longer than two worker periods: what was on its way has been processed.
constexpr auto CHAT_QUIET_PERIOD = std::chrono::milliseconds(1500);

// The screens' item of a chat player: `status` as the screens show a presence.
inline std::string PlayerItem(int code, int status, const std::string& nick) {
    return std::to_string(code) + ": chat player 0," + std::to_string(status) + ",'" + nick + "',''";
}

// A chat, the text of everything it delivered so far, and the kinds of its
// lobby notices, which the screens show alike.
struct SChatSeen {
    CRefPtr<CGameSpyPeerChat> pChat;
    std::vector<std::string> vShown;
    std::vector<int> vNoticeKinds;

    bool Saw(const std::string& item) const {
        return std::find(vShown.begin(), vShown.end(), item) != vShown.end();
    }
    size_t Count(const std::string& item) const {
        return static_cast<size_t>(std::count(vShown.begin(), vShown.end(), item));
    }
};

class CPeerChatFixture : public testing::Test {
protected:
    CPeerChatFixture()
        : pTimer(InitedGameTimer()),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer.Get()),
          oScreensSlot(SINGLETON_INTERFACE_NOTIFICATIONS, pScreens.Get()) {
        // The real time counts from the first update.
        pTimer->Update(nClock);
    }

    void SetUp() override {
        ASSERT_TRUE(oServer.Start(CHAT_KEY));
        oEnvironment.Set("OSTENVAL_LOBBY", oServer.Address());
        oEnvironment.Set("OSTENVAL_LOBBY_KEY", CHAT_KEY);
        // The chats' title room is the kits' one.
        Vars()->SetVar("GameSpyGameName", TEST_TITLE);
    }

    void TearDown() override {
        // The chats' workers end before the server and the timer do.
        vChats.clear();
        Vars()->RemoveVar("GameSpyGameName");
    }

    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

    SChatSeen& NewChat(FPlayerOfPeer playerOfPeer = nullptr) {
        vChats.push_back(std::make_unique<SChatSeen>());
        vChats.back()->pChat = new CGameSpyPeerChat(std::move(playerOfPeer));
        return *vChats.back();
    }

    // A chat logged in as `nick`, in the room with `presence`.
    SChatSeen& EnterChat(const std::wstring& nick, CHAT_PRESENCE presence, int status) {
        SChatSeen& chat = NewChat();
        chat.pChat->Connect(nick);
        chat.pChat->SetPresence(presence);
        EXPECT_TRUE(PumpUntilShown(chat, PlayerItem(15, status, std::string(nick.begin(), nick.end()))));
        return chat;
    }

    // A kit logged in as `nick`, in the title room.
    CRecordingKit& EnterKit(const std::string& nick) {
        vOwnedKits.push_back(std::make_unique<CRecordingKit>());
        CRecordingKit& kit = *vOwnedKits.back();
        vKits.push_back(&kit);
        EXPECT_TRUE(kit.SetTitle(CHAT_KEY));
        kit.Connect(nick);
        EXPECT_TRUE(PumpUntil([&] { return kit.Saw("connected 1"); })) << nick;
        kit.JoinRoom();
        EXPECT_TRUE(PumpUntil([&] { return kit.Saw("roomJoined 1 0"); })) << nick;
        return kit;
    }

    void Forget(CRecordingKit& kit) {
        vKits.erase(std::remove(vKits.begin(), vKits.end(), &kit), vKits.end());
    }

    // One round: the kits think, the chats take their main-thread step and
    // deliver what they queued.
    void Pump() {
        for (CRecordingKit* kit : vKits)
            peerThink(kit->Get());
        for (const std::unique_ptr<SChatSeen>& chat : vChats) {
            chat->pChat->Step();
            while (CRefPtr<IMultiplayerMessage> message = chat->pChat->GetNextMessage()) {
                if (auto* notice = dynamic_cast<CSimpleChatMessage*>(message.Get()))
                    chat->vNoticeKinds.push_back(notice->GetKind());
                message->Deliver();
            }
            const std::string shown = TakeShown(pScreens);
            for (size_t start = 0; !shown.empty() && start <= shown.size();) {
                const size_t end = std::min(shown.find(" | ", start), shown.size());
                chat->vShown.push_back(shown.substr(start, end - start));
                start = end + 3;
            }
        }
    }

    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = CHAT_WAIT_LIMIT) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Pump();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool PumpUntilShown(const SChatSeen& chat, const std::string& item) {
        return PumpUntil([&] { return chat.Saw(item); });
    }

    void PumpFor(std::chrono::milliseconds period) {
        PumpUntil([] { return false; }, period);
    }

    // Holds the game timer's real time at `realTime`.
    void SetRealTime(Milliseconds realTime) {
        nClock += realTime - pTimer->GetRealTime();
        pTimer->Update(nClock);
        ASSERT_EQ(pTimer->GetRealTime(), realTime);
    }

    Milliseconds nClock = 1000;
    CRefPtr<CGameTimer> pTimer;
    CRefPtr<CInterfaceNotifications> pScreens = new CInterfaceNotifications;
    CRegistrySlot oTimerSlot;
    CRegistrySlot oScreensSlot;
    CScopedEnvironment oEnvironment;
    CLobbyServerProcess oServer;
    std::vector<std::unique_ptr<CRecordingKit>> vOwnedKits;
    std::vector<CRecordingKit*> vKits;
    std::vector<std::unique_ptr<SChatSeen>> vChats;
};
