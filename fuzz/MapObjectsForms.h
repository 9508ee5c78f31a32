#pragma once
// The map-objects chunk that the map-objects fuzz target reads and its seed
// program writes: the object lists, entrenchments, bridges, script areas and
// reinforcement groups of a map, in the binary and the XML form.

#include <vector>

#include "game/map/objects/EntrenchmentInfo.h"
#include "game/map/objects/MapObjectInfo.h"
#include "game/map/objects/ReinforcementGroupInfo.h"
#include "game/map/objects/ScriptArea.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

struct SMapObjectsChunk {
    std::vector<SMapObjectInfo> Objects;
    std::vector<SMapObjectInfo> ScenarioObjects;
    std::vector<SEntrenchmentInfo> Entrenchments;
    std::vector<std::vector<int>> Bridges;
    std::vector<SScriptArea> ScriptAreas;
    SReinforcementGroupInfo ReinforcementGroup;

    int Serialize(IStructureSaver* saver) {
        SerializeRecordVector(saver, 1, Objects);
        SerializeRecordVector(saver, 2, ScenarioObjects);
        SerializeRecordVector(saver, 3, Entrenchments);
        SerializeRecordVector(saver, 4, Bridges);
        SerializeRecordVector(saver, 5, ScriptAreas);
        SerializeRecord(saver, 6, ReinforcementGroup);
        return 0;
    }
    int SerializeTree(IDataTree* tree) {
        SerializeTreeRecordVector(tree, "Objects", Objects);
        SerializeTreeRecordVector(tree, "ScenarioObjects", ScenarioObjects);
        SerializeTreeRecordVector(tree, "Entrenchments", Entrenchments);
        SerializeTreeRecordVector(tree, "Bridges", Bridges);
        SerializeTreeRecordVector(tree, "ScriptAreas", ScriptAreas);
        SerializeTreeRecord(tree, "ReinforcementGroup", ReinforcementGroup);
        return 0;
    }
};
