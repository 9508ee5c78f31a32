/*
 * Carries a campaign between XML and memory and links its chapter entries to chapter records.
 * SerializeTree fills the entries with names only; ResolveReferences then turns each name into a
 * pointer, so it has to run after reading.
 */
#include "game/database/gamestats/CampaignStats.h"

#include "base/Strings.h"
#include "game/database/IObjectsDB.h"
#include "game/database/TreeForms.h"
#include "game/database/gamestats/ChapterStats.h"

void SCampaignStats::SChapter::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Chapter", Chapter);
    SerializePoint(tree, "PosOnMap", PosOnMap);
    SerializeChunk(tree, "Visible", Visible);
    SerializeChunk(tree, "Secret", Secret);
    LowerWhenReading(tree, {&Chapter});
}

void SCampaignStats::ResolveReferences(IObjectsDB* database) {
    // The cast is unchecked and relies on GAME_STATS_CHAPTER yielding an SChapterStats, the type
    // NewGameStats makes for that kind.
    for (SChapter& chapter : AllChapters)
        chapter.chapterStats = static_cast<const SChapterStats*>(
            database->GetGameStats(chapter.Chapter.c_str(), GAME_STATS_CHAPTER));
}

int SCampaignStats::SerializeTree(IDataTree* tree) {
    SCommonGameStats::SerializeTree(tree);
    SerializeChunk(tree, "IntroMovie", IntroMovie);
    SerializeChunk(tree, "OutroMovie", OutroMovie);
    SerializeChunk(tree, "InterfaceMusic", InterfaceMusic);
    SerializeItems(tree, "AllChapters", AllChapters);
    SerializeItems(tree, "Templates", Templates);
    SerializeChunk(tree, "PlayerAllianceSide", PlayerAllianceSide);
    SerializeChunk(tree, "MODName", MODName);
    SerializeChunk(tree, "MODVersion", MODVersion);
    // LowerWhenReading takes a fixed list of pointers, so this list of varying length needs its
    // own loop and its own reading test.
    if (tree->IsReading())
        for (std::string& name : Templates)
            ToLower(name);
    LowerWhenReading(tree, {&IntroMovie, &OutroMovie, &InterfaceMusic});
    return 0;
}
