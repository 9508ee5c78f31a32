#include "game/multiplayer/transceivers/LagKeeper.h"

#include <algorithm>
#include <cstdint>

#include "base/KavioBinding.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/games/ManagerServices.h"
#include "game/shell/IGameTimer.h"
#include "outside/input/IInput.h"

namespace {

// The main loop turns it into chat lines, sounds and the screens' notices.
constexpr int COMMAND_MULTIPLAYER_NOTICE = 0x110007;
constexpr int NOTICE_PLAYER_LEFT = 0;
constexpr int NOTICE_LAG_ON = 2;
constexpr int NOTICE_LAG_OFF = 3;
constexpr int NOTICE_NOT_CONNECTED = 4;
constexpr int NOTICE_CONNECTED = 5;

constexpr uint32_t LAG_CHECK_PERIOD = 1000;
// A player silent for longer lags; one never heard counts as not connected
// once the real time has come this far.
constexpr uint32_t SILENCE_LIMIT = 3000;
constexpr uint32_t LAG_REPORT_PERIOD = 1000;
constexpr uint32_t ALIVE_PERIOD = 1500;
// While the game is paused by a player, nobody waits for our blocks.
constexpr int PAUSE_REASONS_WITHOUT_ALIVE[] = {1, 2};
constexpr int MOST_NOTICE_SECONDS = 0xFFFF;

// At the one moment the clock reads NEVER_HEARD, a ms earlier keeps the
// player heard.
uint32_t AsHeardTime(uint32_t now) { return now != NEVER_HEARD ? now : now - 1; }

// The seconds sit in the parameter's upper 16 bits.
void PostNotice(int notice, int player, int64_t seconds = 0) {
    const auto clamped = static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, MOST_NOTICE_SECONDS));
    const uint32_t parameter =
        static_cast<uint32_t>(notice) | static_cast<uint32_t>(player) << 8 | clamped << 16;
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(COMMAND_MULTIPLAYER_NOTICE, static_cast<int>(parameter));
}

int64_t SecondsLeft(const SLockStepPlayers& players, const SMultiplayerPlayerRecord& record) {
    return static_cast<int64_t>(players.dropByLagTime) - record.lagSeconds;
}

}  // namespace

SLockStepPlayers::SLockStepPlayers()
    : receivedMasks(RING_SLOTS, 0),
      lastHeard(LOCK_STEP_PLAYERS, NEVER_HEARD),
      lagFlags(LOCK_STEP_PLAYERS, 0),
      notConnected(LOCK_STEP_PLAYERS, 0) {}

uint16_t SLockStepPlayers::Bit(int player) {
    return player >= 0 && player < LOCK_STEP_PLAYERS ? static_cast<uint16_t>(1u << player) : 0;
}

SMultiplayerPlayerRecord* SLockStepPlayers::FindRecord(int player) {
    for (SMultiplayerPlayerRecord& record : records) {
        if (record.logicID == player)
            return &record;
    }
    return nullptr;
}

void CLagKeeper::Heard(SLockStepPlayers& players, int player) {
    if (SLockStepPlayers::Bit(player) == 0)
        return;
    const auto index = static_cast<size_t>(player);
    if (players.lagFlags[index] != 0) {
        // A player never heard lagged as well as stood not connected.
        if (players.lastHeard[index] == NEVER_HEARD)
            SetNotConnected(players, player, false);
        SetLag(players, player, false);
        players.lagFlags[index] = 0;
    }
    players.lastHeard[index] = AsHeardTime(GetRealTime());
}

void CLagKeeper::SetNotConnected(SLockStepPlayers& players, int player, bool on) {
    int32_t& state = players.notConnected[static_cast<size_t>(player)];
    if ((state != 0) == on)
        return;
    if (players.FindRecord(player) != nullptr)
        PostNotice(on ? NOTICE_NOT_CONNECTED : NOTICE_CONNECTED, player);
    players.notConnectedCount =
        on ? players.notConnectedCount + 1 : std::max(players.notConnectedCount - 1, 0);
    state = on ? 1 : 0;
}

void CLagKeeper::SetLag(SLockStepPlayers& players, int player, bool on) {
    SMultiplayerPlayerRecord* record = players.FindRecord(player);
    if (SLockStepPlayers::Bit(player) == 0 || record == nullptr ||
        players.notConnected[static_cast<size_t>(player)] != 0)
        return;
    MarkLag(players, *record, on);
}

void CLagKeeper::MarkLag(SLockStepPlayers& players, SMultiplayerPlayerRecord& record, bool on) {
    // A start of 0 means no lag: at that one moment the lag starts a ms later.
    const uint32_t now = GetRealTime();
    record.lagStartTime = on ? static_cast<int>(std::max(now, 1u)) : 0;
    PostNotice(on ? NOTICE_LAG_ON : NOTICE_LAG_OFF, record.logicID, SecondsLeft(players, record));
}

void CLagKeeper::ReportLag(SLockStepPlayers& players) {
    const uint32_t now = GetRealTime();
    for (SMultiplayerPlayerRecord& record : players.records) {
        if (record.lagStartTime == 0 || !players.IsInGame(record.logicID))
            continue;
        const uint32_t elapsed = now - static_cast<uint32_t>(record.lagStartTime);
        if (elapsed <= LAG_REPORT_PERIOD)
            continue;
        // Every whole second passed counts, and the start keeps within a
        // second of now.
        const uint32_t seconds = (elapsed - 1) / LAG_REPORT_PERIOD;
        record.lagStartTime =
            static_cast<int>(static_cast<uint32_t>(record.lagStartTime) + seconds * LAG_REPORT_PERIOD);
        record.lagSeconds =
            static_cast<uint16_t>(std::min<uint32_t>(record.lagSeconds + seconds, MOST_NOTICE_SECONDS));
        PostNotice(NOTICE_LAG_ON, record.logicID, SecondsLeft(players, record));
    }
}

void CLagKeeper::CheckLag(SLockStepPlayers& players) {
    const uint32_t now = GetRealTime();
    if (now - static_cast<uint32_t>(players.lastLagCheck) <= LAG_CHECK_PERIOD)
        return;
    players.lastLagCheck = static_cast<int32_t>(now);
    const auto isQuiet = [&players](int player) {
        return player != players.ourPlayer && players.IsInGame(player) &&
               players.lagFlags[static_cast<size_t>(player)] == 0;
    };
    for (int player = 0; player < LOCK_STEP_PLAYERS; ++player) {
        if (isQuiet(player) && players.lastHeard[static_cast<size_t>(player)] == NEVER_HEARD &&
            now >= SILENCE_LIMIT) {
            players.lagFlags[static_cast<size_t>(player)] = 1;
            SetNotConnected(players, player, true);
            // Silent since the game's start: he lags like any silent player,
            // so that the countdown runs and the others can drop him.
            if (SMultiplayerPlayerRecord* record = players.FindRecord(player))
                MarkLag(players, *record, true);
        }
    }
    // Players who never came are the cause of the wait: those who did are
    // not blamed meanwhile.
    if (players.notConnectedCount > 0)
        return;
    for (int player = 0; player < LOCK_STEP_PLAYERS; ++player) {
        const uint32_t lastHeard = players.lastHeard[static_cast<size_t>(player)];
        if (isQuiet(player) && lastHeard != NEVER_HEARD && now - lastHeard > SILENCE_LIMIT) {
            players.lagFlags[static_cast<size_t>(player)] = 1;
            SetLag(players, player, true);
        }
    }
}

void CLagKeeper::KeepAlive(SLockStepPlayers& players, int segment) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr || SLockStepPlayers::Bit(players.ourPlayer) == 0 || segment <= 0)
        return;
    for (int reason : PAUSE_REASONS_WITHOUT_ALIVE) {
        if (timer->IsPausedBy(reason))
            return;
    }
    const uint32_t now = timer->GetRealTime();
    uint32_t& ours = players.lastHeard[static_cast<size_t>(players.ourPlayer)];
    if (now - ours <= ALIVE_PERIOD)
        return;
    ours = AsHeardTime(now);
    if (pMultiplayer)
        pMultiplayer->SendAlive();
}

void CLagKeeper::DropPlayer(SLockStepPlayers& players, int player, ITransceiver* transceiver) {
    const uint16_t bit = SLockStepPlayers::Bit(player);
    if (bit == 0)
        return;
    players.playerMask = static_cast<uint16_t>(players.playerMask & ~bit);
    GetCheckSumLists().RemoveFromMask(player);
    // No slot waits for him any more, and none counts him as in.
    for (uint16_t& received : players.receivedMasks)
        received = static_cast<uint16_t>(received & ~bit);
    players.lastHeard[static_cast<size_t>(player)] = NEVER_HEARD;
    // A dropped player who stood reported not connected must not hold back
    // the lag reports of the others for the rest of the game.
    int32_t& notConnected = players.notConnected[static_cast<size_t>(player)];
    if (notConnected != 0) {
        notConnected = 0;
        players.notConnectedCount = std::max(players.notConnectedCount - 1, 0);
    }
    players.lagFlags[static_cast<size_t>(player)] = 0;
    if (players.FindRecord(player) == nullptr)
        return;
    PostNotice(NOTICE_PLAYER_LEFT, player);
    if (transceiver != nullptr)
        transceiver->AddCommand(CRefPtr<IAILogicCommand>(new CDropPlayerCommand(player)));
}

int CLagKeeper::FindPlayerToDrop(const SLockStepPlayers& players, const wchar_t* name) {
    if (name == nullptr)
        return -1;
    const auto found = std::ranges::find_if(
        players.records, [name](const SMultiplayerPlayerRecord& record) { return record.name == name; });
    if (found == players.records.end() || found->logicID == players.ourPlayer ||
        !players.IsInGame(found->logicID))
        return -1;
    return found->logicID;
}
