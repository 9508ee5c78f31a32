#pragma once
// A staging room of neither side for the tests of the shared rules: the
// common data within reach, slots joined by hand, and a map given by its
// parties alone.

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "game/multiplayer/staging/CommonGameCreationInfo.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/streams/MemFileStream.h"

class CTestGameCreation : public CCommonGameCreationInfo {
public:
    using CCommonGameCreationInfo::GetRandomSide;
    using CCommonGameCreationInfo::oGameInfo;
    using CCommonGameCreationInfo::oQuickMapInfo;
    using CCommonGameCreationInfo::oTransferData;
    using CCommonGameCreationInfo::pNetDriver;
    using CCommonGameCreationInfo::QueueMessage;
    using CCommonGameCreationInfo::vPlayers;
    using CCommonGameCreationInfo::vSides;

    void Close() override {}
    void Kick(int /*slot*/) override {}
    void SetOwnInfo(const SMultiplayerPlayerInfo* /*info*/, const int* /*what*/) override {}
    void Segment() override {}
    IGamePlaying* StartGame() override { return nullptr; }
    void SetSettings(const SGameSettings* /*settings*/) override {}
    void MapInfoLoaded() override {}

    // A map whose player slots belong to these parties, with its sides
    // built; by default one more diplomacy entry than players.
    void SetMap(const std::vector<std::string>& parties, int maxPlayers = 16, int diplomacies = -1) {
        oQuickMapInfo.Parties = parties;
        oQuickMapInfo.Diplomacies.assign(
            diplomacies >= 0 ? static_cast<size_t>(diplomacies) : parties.size() + 1, 0);
        oGameInfo.maxPlayers = maxPlayers;
        BuildSides();
    }

    // The slot joined and ready on the side, its LogicID the slot as in the
    // staging room.
    SMultiplayerPlayerInfo& Join(int slot, int side, bool ready = true) {
        SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        player.state = PLAYER_SLOT_JOINED;
        player.side = side;
        player.ready = ready;
        player.logicID = slot;
        player.name = L"Player" + std::to_wstring(slot);
        return player;
    }
};

// Kavio's memory stream in the common factory, where the program's loader
// puts it, for the packets the rules send.
inline void AddPacketStreamClass() {
    static CBasicObjectFactory streams;
    static const bool added = (streams.RegisterType<CMemFileStream>(CLASS_ID_MEM_FILE_STREAM),
                               GetKavioBinding().pSLS->AddFactory(&streams), true);
    (void)added;
}

// Runs work(argument) on a thread of its own (whose C runtime random state
// starts afresh) and waits for it at most `seconds`; its result, or nothing
// when it did not end. The work is a plain function and the thread holds its
// own copy of the argument and of the result: a thread left running after a
// timeout touches nothing of the test's, and the checks belong to the caller.
template <class Result, class Argument>
std::optional<Result> ResultWithin(Result (*work)(Argument), std::decay_t<Argument> argument,
                                   int seconds = 10) {
    struct SShared {
        Result (*work)(Argument);
        std::decay_t<Argument> argument;
        std::promise<Result> result;
    };
    auto shared = std::make_shared<SShared>(SShared{work, std::move(argument), {}});
    std::future<Result> done = shared->result.get_future();
    std::thread thread([shared] { shared->result.set_value(shared->work(shared->argument)); });
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        thread.detach();
        return std::nullopt;
    }
    thread.join();
    return done.get();
}
