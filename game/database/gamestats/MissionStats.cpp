/*
 * Reads and writes a mission with its music lists and objectives. The base fields come first, and
 * each objective serializes itself inside its own list item.
 */
#include "game/database/gamestats/MissionStats.h"

#include "game/database/TreeForms.h"

void SMissionStats::SObjective::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Header", Header);
    SerializeChunk(tree, "DescriptionText", DescriptionText);
    SerializePoint(tree, "PosOnMap", PosOnMap);
    SerializeChunk(tree, "Secret", Secret);
    SerializeChunk(tree, "AnchorScriptID", AnchorScriptID);
    LowerWhenReading(tree, {&Header, &DescriptionText});
}

int SMissionStats::SerializeTree(IDataTree* tree) {
    SCommonGameStats::SerializeTree(tree);
    SerializeChunk(tree, "TemplateMap", TemplateMap);
    SerializeChunk(tree, "FinalMap", FinalMap);
    // The names in both music lists keep the case they have in the file, unlike the two map names
    // lower-cased below.
    SerializeItems(tree, "CombatMusics", CombatMusics);
    SerializeItems(tree, "ExplorMusics", ExplorMusics);
    SerializeItems(tree, "Objectives", Objectives);
    SerializeChunk(tree, "SettingName", SettingName);
    SerializeChunk(tree, "MODName", MODName);
    SerializeChunk(tree, "MODVersion", MODVersion);
    LowerWhenReading(tree, {&TemplateMap, &FinalMap});
    return 0;
}
