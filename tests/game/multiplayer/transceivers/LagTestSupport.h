#pragma once
// A lock-step game for the tests of lag, drops and time-outs: consts.xml in
// a memory storage holds the times the test asks for, the input module keeps
// every message with its parameter apart, and the test sets the real time.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/ISingleTimer.h"
#include "kavio/IDataStorage.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"

// {code, parameter}
using CMessage = std::pair<int, int>;

class CMessageInput : public CNullInput {
public:
    std::vector<CMessage> vPosted;
    void PostMessage(int code, int param) override { vPosted.emplace_back(code, param); }
};

constexpr int MULTIPLAYER_NOTICE = 0x110007;
constexpr int TIME_OUT_STARTED = 0x10000A;
constexpr int TIME_OUT_ENDED = 0x10000B;
constexpr int TIME_OUT_SECONDS_LEFT = 0x10000C;

inline CMessage Notice(int code, int player, int seconds = 0) {
    return {MULTIPLAYER_NOTICE,
            static_cast<int>(static_cast<uint32_t>(code) | static_cast<uint32_t>(player) << 8 |
                             static_cast<uint32_t>(seconds) << 16)};
}

// The times of row "Net" of consts.xml, in seconds.
struct SNetTimes {
    int dropByLag = 30;
    int timeOut = 30;
    int betweenTimeOuts = 30;
};

// Comes before the game, whose Init reads consts.xml.
class CLagServices {
protected:
    explicit CLagServices(const SNetTimes& times)
        : pStorage(GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE,
                                                         STORAGE_TYPE_MEMORY)),
          oStorageSlot(SINGLETON_MAIN_STORAGE, pStorage) {
        const std::string consts = FormatString(
            "<base><Net TimeToAllowDropByLag=\"%d\" GamePlayTimeOut=\"%d\" "
            "TimeBWGamePlayTimeOuts=\"%d\"/></base>",
            times.dropByLag, times.timeOut, times.betweenTimeOuts);
        CRefPtr<IDataStream> stream =
            pStorage->CreateStream("consts.xml", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        stream->Write(consts.data(), static_cast<int>(consts.size()));
    }

    CRefPtr<IDataStorage> pStorage;
    CRegistrySlot oStorageSlot;
};

class CLagGame : private CLagServices, public CLockStepGame {
public:
    explicit CLagGame(const SPlayerSetup& setup, const SNetTimes& times = {})
        : CLagServices(times), CLockStepGame(setup), oMessagesSlot(SINGLETON_INPUT, pMessages) {}

    // A record of the player, handled in a frame that takes no time.
    void Receive(int kind, int player, int parameter = 0) {
        pManager->Queue(kind, nullptr, player, parameter);
        Frame(0);
    }

    uint32_t RealTime() { return pTimer->GetRealTime(); }
    void SetRealTime(uint32_t time) { pTimer->GetRealTimer()->SetValue(time); }

    // The messages posted since the last call, those with a code of `codes`.
    std::vector<CMessage> Take(const std::vector<int>& codes) {
        std::vector<CMessage> taken;
        for (const CMessage& message : pMessages->vPosted) {
            if (std::find(codes.begin(), codes.end(), message.first) != codes.end())
                taken.push_back(message);
        }
        pMessages->vPosted.clear();
        return taken;
    }

    CRefPtr<CMessageInput> pMessages = new CMessageInput;

private:
    CRegistrySlot oMessagesSlot;
};
