#pragma once
// Game time-outs of a multiplayer game, one per transceiver: one player at a
// time may stop the game for a fixed time, and the local player may not
// start another before a fixed gap has passed since his last one ended. A
// time-out starts by our own request or a peer's record, and a lower player
// number takes over a running one, so that every machine runs the same. The
// screens hear of it through the input module ({0x10000A, player} started,
// {0x10000B, player} ended, {0x10000C, seconds left} each frame), and read
// whether the local player may start one ("temp.LocalPlayer.TimeOutEnable")
// or end his own ("temp.LocalPlayer.UntimeOutEnable") from the global
// variables.
//
// Times are the game timer's real time in ms.

#include <cstdint>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayer.h"

// The value of entry `entry` of row "Net" of consts.xml in the main storage,
// or `defaultValue` when the file, the entry or the table is missing.
int ReadNetConst(const char* entry, int defaultValue);

class CTimeOutKeeper {
public:
    // The length and the gap until ReadTimes.
    static constexpr uint32_t DEFAULT_TIME_OUT_MS = 30000;

    // The manager that carries our time-out records (null: none).
    void SetUp(IMultiplayer* multiplayer) { pMultiplayer = multiplayer; }
    // The length and the gap from consts.xml.
    void ReadTimes();
    // At a mission's start and after a load, with the transceiver's own
    // player number: no time-out runs (a saved game carries none).
    void Reset(int ourPlayer);

    // A time-out record of the player, or our own request; nothing for a
    // number that names no player.
    void StartTimeOut(int player);
    // With `send`, the other players are told.
    void EndTimeOut(bool send);
    // A dropped player's running time-out ends, untold.
    void EndTimeOutOf(int player);
    // Each frame before the segments.
    void Update();

private:
    CRefPtr<IMultiplayer> pMultiplayer;
    int nOurPlayer = -1;
    // -1 when none runs.
    int nRunningPlayer = -1;
    uint32_t nLength = DEFAULT_TIME_OUT_MS;
    uint32_t nGap = DEFAULT_TIME_OUT_MS;
    // The end of the running time-out, or the moment the last one ended.
    uint32_t nTime = 0;
};
