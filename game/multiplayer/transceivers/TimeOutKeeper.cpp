/*
 * Keeps the state of the game time-outs and reads their lengths from consts.xml. nRunningPlayer
 * tells whether one runs, and nTime changes its meaning with it: the planned end while one runs,
 * the moment of the last end otherwise. StartTimeOut and EndTimeOut switch between the two states,
 * and Update, once a frame, either ends a time-out that is over or waits out the gap and then lets
 * the local player start again. Times are unsigned 32-bit milliseconds and are compared by their
 * difference, which stays right when the clock wraps.
 */
#include "game/multiplayer/transceivers/TimeOutKeeper.h"

#include <algorithm>
#include <cstdint>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/games/ManagerServices.h"
#include "game/multiplayer/transceivers/LagKeeper.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "outside/input/IInput.h"
#include "platform/com/ComError.h"

namespace {

constexpr char CONSTS_FILE[] = "consts.xml";
constexpr char CONSTS_ROOT[] = "base";
constexpr char NET_ROW[] = "Net";
constexpr uint32_t MS_PER_SECOND = 1000;
constexpr int DEFAULT_TIME_OUT_SECONDS = CTimeOutKeeper::DEFAULT_TIME_OUT_MS / MS_PER_SECOND;

constexpr int MESSAGE_TIME_OUT_STARTED = 0x10000A;
constexpr int MESSAGE_TIME_OUT_ENDED = 0x10000B;
constexpr int MESSAGE_TIME_OUT_SECONDS_LEFT = 0x10000C;

constexpr char MAY_START_VAR[] = "temp.LocalPlayer.TimeOutEnable";
constexpr char MAY_END_VAR[] = "temp.LocalPlayer.UntimeOutEnable";

void Post(int message, int parameter) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(message, parameter);
}

// The flags are stored as text; Update reads its own back as a number.
void SetFlag(const char* name, bool on) {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->SetVar(name, on ? "1" : "0");
}

// Seconds from consts.xml; none below 0, none past what 32-bit ms hold.
uint32_t ReadMilliseconds(const char* entry) {
    const int seconds = ReadNetConst(entry, DEFAULT_TIME_OUT_SECONDS);
    // The upper limit is 4294967 s, or 4294967000 ms; one second more would overflow 32 bits.
    return static_cast<uint32_t>(std::clamp(seconds, 0, static_cast<int>(UINT32_MAX / MS_PER_SECOND))) *
           MS_PER_SECOND;
}

}  // namespace

int ReadNetConst(const char* entry, int defaultValue) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(CONSTS_FILE, STREAM_ACCESS_READ) : nullptr;
    if (!stream || sls == nullptr)
        return defaultValue;
    try {
        CRefPtr<IDataTable> table = sls->CreateDataTableXML(stream, CONSTS_ROOT);
        return table ? table->GetInt(NET_ROW, entry, defaultValue) : defaultValue;
    } catch (const _com_error&) {
        // A consts.xml that does not parse holds no constants.
        return defaultValue;
    }
}

void CTimeOutKeeper::ReadTimes() {
    nLength = ReadMilliseconds("GamePlayTimeOut");
    nGap = ReadMilliseconds("TimeBWGamePlayTimeOuts");
}

void CTimeOutKeeper::Reset(int ourPlayer) {
    nTime = 0;
    nOurPlayer = ourPlayer;
    nRunningPlayer = -1;
    // During a replay the flag is not raised here, nor by Update.
    if (!IsHistoryPlaying())
        SetFlag(MAY_START_VAR, true);
    SetFlag(MAY_END_VAR, false);
}

void CTimeOutKeeper::StartTimeOut(int player) {
    if (SLockStepPlayers::Bit(player) == 0)
        return;
    const uint32_t now = GetRealTime();
    // Our last time-out ended too recently; a lower player number takes over
    // a running time-out, a higher one does not.
    if ((player == nOurPlayer && now - nTime <= nGap) || (nRunningPlayer != -1 && nRunningPlayer <= player))
        return;
    nRunningPlayer = player;
    // A takeover gets the full length again, not the rest of the time-out it replaces.
    nTime = now + nLength;
    // Only our own time-out is sent; a peer's came to us as a record and must not be echoed.
    if (player == nOurPlayer) {
        if (pMultiplayer)
            pMultiplayer->SendTimeOut(true);
        SetFlag(MAY_END_VAR, true);
    }
    Post(MESSAGE_TIME_OUT_STARTED, player);
}

void CTimeOutKeeper::EndTimeOut(bool send) {
    if (nRunningPlayer == -1)
        return;
    // From here nTime is the real end, also when the time-out was cut short, and the gap counts
    // from it.
    nTime = GetRealTime();
    if (send && pMultiplayer)
        pMultiplayer->SendTimeOut(false);
    // Has to come before the number is cleared, as the message names the player.
    Post(MESSAGE_TIME_OUT_ENDED, nRunningPlayer);
    nRunningPlayer = -1;
    SetFlag(MAY_END_VAR, false);
    // Update raises this flag again once the gap has passed.
    SetFlag(MAY_START_VAR, false);
}

void CTimeOutKeeper::EndTimeOutOf(int player) {
    if (player == nRunningPlayer)
        EndTimeOut(false);
}

void CTimeOutKeeper::Update() {
    const uint32_t now = GetRealTime();
    if (nRunningPlayer != -1) {
        // The end lies at most the length ahead; a difference beyond it has passed.
        const uint32_t left = nTime - now;
        // With the end at 40000, 39500 leaves 500 and posts 0 seconds; 40001 wraps to 2^32 - 1,
        // far above the length, and ends it.
        if (left > nLength)
            EndTimeOut(false);
        else
            Post(MESSAGE_TIME_OUT_SECONDS_LEFT, static_cast<int>(left / MS_PER_SECOND));
        return;
    }
    // The flag itself shows that the work is done, so it is set once per gap: after an end at
    // 50000 and a gap of 30000, from 80001 on.
    if (GetGlobalVarInt(MAY_START_VAR, 0) != 0 || now - nTime <= nGap || IsHistoryPlaying())
        return;
    SetFlag(MAY_START_VAR, true);
}
