/*
 * Maps a kind number to a newly allocated record of the matching type. The chapter and campaign
 * lookups cast by kind without a check, so each kind must keep its type here.
 */
#include "game/database/gamestats/GameStatsKinds.h"

#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/database/gamestats/MissionStats.h"

SBasicGameStats* NewGameStats(int kind) {
    switch (kind) {
        case GAME_STATS_MISSION:
            return new SMissionStats;
        case GAME_STATS_CHAPTER:
            return new SChapterStats;
        case GAME_STATS_CAMPAIGN:
            return new SCampaignStats;
        case GAME_STATS_MEDAL:
            return new SMedalStats;
        case GAME_STATS_BASIC:
            return new SBasicGameStats;
        default:
            // An unknown kind does not fall back to the plain record.
            return nullptr;
    }
}
