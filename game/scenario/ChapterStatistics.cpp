/*
 * Supplies the branch's filter, which asks for a mission's result at each call.
 */
#include "game/scenario/ChapterStatistics.h"

CChapterStatistics::~CChapterStatistics() = default;

bool CChapterStatistics::IsCounted(IMissionStatistics* mission) {
    return mission->GetResult() == MISSION_RESULT_WON;
}
