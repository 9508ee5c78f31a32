#include "ui/controls/objectives/GameStatsRecords.h"

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/database/gamestats/MissionStats.h"

namespace {

// No run-time check of the cast either, not even the sanitizer's: it would
// name the record's type information, which lives in the program.
template <class T>
__attribute__((no_sanitize("vptr"))) const T* FindGameStats(const char* name, GAME_STATS_KIND kind) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    return database != nullptr && name != nullptr ? static_cast<const T*>(database->GetGameStats(name, kind))
                                                  : nullptr;
}

}  // namespace

const SMissionStats* FindMissionStats(const char* name) {
    return FindGameStats<SMissionStats>(name, GAME_STATS_MISSION);
}

const SMedalStats* FindMedalStats(const char* name) {
    return FindGameStats<SMedalStats>(name, GAME_STATS_MEDAL);
}
