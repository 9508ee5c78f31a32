#include "game/shell/timers/GameTimer.h"

#include <algorithm>
#include <cstdint>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "game/shell/timers/ObjectReference.h"
#include "game/shell/timers/SegmentTimer.h"
#include "game/shell/timers/SingleTimer.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr int DEFAULT_SPEED_LIMIT = 10;

}  // namespace

void CGameTimer::Init() {
    pGameTimer = CreateCommonObject<ISingleTimer>(CLASS_ID_SINGLE_TIMER);
    pAbsTimer = CreateCommonObject<ISingleTimer>(CLASS_ID_SINGLE_TIMER);
    pRealTimer = CreateCommonObject<ISingleTimer>(CLASS_ID_SINGLE_TIMER);
    pSegmentTimer1 = CreateCommonObject<ISegmentTimer>(CLASS_ID_SEGMENT_TIMER);
    pSegmentTimer2 = CreateCommonObject<ISegmentTimer>(CLASS_ID_SEGMENT_TIMER);
    nGameSpeed = 0;
    // The new timers run, so no reason may still claim to hold them.
    mGamePauseReasons.clear();
    mAbsPauseReasons.clear();
    nHighestPauseReason = -1;
}

void CGameTimer::PauseGame(bool pause, int reason) {
    ChangePause(mGamePauseReasons, pGameTimer, pause, reason);
    const auto highest = std::max_element(mGamePauseReasons.begin(), mGamePauseReasons.end(),
                                          [](const auto& a, const auto& b) { return a.first < b.first; });
    nHighestPauseReason = highest == mGamePauseReasons.end() ? -1 : highest->first;
}

// The highest pause reason stays the game timer's: the absolute timer's
// reasons must not hide that the game waits, nor make it seem to.
void CGameTimer::PauseAbs(bool pause, int reason) { ChangePause(mAbsPauseReasons, pAbsTimer, pause, reason); }

void CGameTimer::ChangePause(PauseReasonMap& reasons, ISingleTimer* timer, bool pause, int reason) {
    if (pause) {
        reasons.try_emplace(reason, 1);
        timer->SetPause(true);
        return;
    }
    reasons.erase(reason);
    if (reasons.empty())
        timer->SetPause(false);
}

void CGameTimer::SetFixedRate(float fps) {
    for (ISingleTimer* timer : {pGameTimer.Get(), pAbsTimer.Get(), pRealTimer.Get()})
        timer->SetFixedRate(fps);
}

void CGameTimer::Update(const Milliseconds& clock) {
    for (ISingleTimer* timer : {pGameTimer.Get(), pAbsTimer.Get(), pRealTimer.Get()})
        timer->Update(clock);
}

int CGameTimer::SetSpeed(int speed) {
    // Wide, so that no limit from the settings can overflow when negated;
    // the upper limit goes last and keeps the speed an int.
    const int64_t fastest = GetGlobalVarInt("maxspeed", DEFAULT_SPEED_LIMIT);
    const int64_t slowest = GetGlobalVarInt("minspeed", DEFAULT_SPEED_LIMIT);
    nGameSpeed = static_cast<int>(std::min(std::max<int64_t>(speed, -slowest), fastest));
    const double factor = nGameSpeed >= 0 ? nGameSpeed + 1.0 : 1.0 / (1.0 - nGameSpeed);
    pGameTimer->SetScale(static_cast<float>(factor));
    pAbsTimer->SetScale(static_cast<float>(factor));
    return GetSpeed();
}

int CGameTimer::Serialize(IStructureSaver* saver) {
    SerializeObjectReference(saver, CHUNK_GAME_TIMER, pGameTimer);
    SerializeObjectReference(saver, CHUNK_ABS_TIMER, pAbsTimer);
    SerializeObjectReference(saver, CHUNK_REAL_TIMER, pRealTimer);
    SerializeObjectReference(saver, CHUNK_SEGMENT_TIMER_1, pSegmentTimer1);
    SerializeObjectReference(saver, CHUNK_SEGMENT_TIMER_2, pSegmentTimer2);
    SerializeChunk(saver, CHUNK_SPEED, nGameSpeed);
    SerializeChunk(saver, CHUNK_GAME_PAUSE_REASONS, mGamePauseReasons);
    SerializeChunk(saver, CHUNK_ABS_PAUSE_REASONS, mAbsPauseReasons);
    SerializeChunk(saver, CHUNK_HIGHEST_PAUSE_REASON, nHighestPauseReason);
    if (saver->IsReading())
        RestartSegmentsFarBehind();
    return 0;
}

// The transceivers cut the game time with segment timer 1 and run every
// segment due, so a start far behind the game time, which only a damaged or
// crafted file holds, would keep the game catching up for hours of play
// after the load. Its grid starts anew at the game time instead, as at a
// mission start. A start after the game time needs nothing: the next
// Update lays the grid under the time, as after a restart. Segment timer 2
// is not fed the game time, so its start says nothing against it.
void CGameTimer::RestartSegmentsFarBehind() {
    if (!pGameTimer || !pSegmentTimer1)
        return;
    const Milliseconds gameTime = pGameTimer->GetValue();
    const Milliseconds start = pSegmentTimer1->GetValue();
    const int64_t length = std::max(pSegmentTimer1->GetLength(), 1);
    if (start > gameTime || (gameTime - start) / length <= MAX_SAVED_DUE_SEGMENTS)
        return;
    DebugTrace("Saved game: the segments start %u ms before the game time; they start anew at %u\n",
               gameTime - start, gameTime);
    pSegmentTimer1->SetValue(gameTime);
    pSegmentTimer1->Update(gameTime);
}
