/*
 * Gives each mission objective its point on the mission picture, averaging the matching objects of
 * both map lists; it changes the mission, not the map.
 */
#include "game/mapgen/creation/Stages.h"

namespace {

// The mission picture's side in pixels; object units a tile.
constexpr float PICTURE_SIDE = 512.0f;
constexpr float OBJECT_UNITS = 64.0f;

// Anchors -1 and 0 name no object.
bool IsAnchor(int scriptID) { return scriptID != -1 && scriptID != 0; }

}  // namespace

bool PlaceObjectives(SRandomMapBuild& build) {
    const CMapInfo& map = build.oMap;
    const float tilesX = static_cast<float>(build.TilesX());
    const float tilesY = static_cast<float>(build.TilesY());
    for (SMissionStats::SObjective& objective : build.pMission->Objectives) {
        objective.PosOnMap = {0.0f, 0.0f};
        if (!IsAnchor(objective.AnchorScriptID))
            continue;
        float sumX = 0.0f;
        float sumY = 0.0f;
        int count = 0;
        for (const std::vector<SMapObjectInfo>* objects : {&map.Objects, &map.ScenarioObjects})
            for (const SMapObjectInfo& object : *objects)
                if (object.ScriptID == objective.AnchorScriptID) {
                    sumX += object.Position.x;
                    sumY += object.Position.y;
                    ++count;
                }
        // An anchor that no object carries keeps the (0, 0) set above, and the division by k is
        // never reached.
        if (count == 0)
            continue;
        const float k = static_cast<float>(count);
        // Y is flipped. With 128 tiles a side, a mean of (2048, 2048) gives x = 512 · 2048 / 8192
        // = 128 and y = 512 − 128 − 1 = 383.
        objective.PosOnMap = {PICTURE_SIDE * sumX / (OBJECT_UNITS * k * tilesX),
                              PICTURE_SIDE - PICTURE_SIDE * sumY / (OBJECT_UNITS * k * tilesY) - 1.0f};
    }
    return true;
}
