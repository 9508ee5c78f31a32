#pragma once
// A random-map template: what a map is built from (weighted field sets,
// template graphs and road and river kinds), its size and season, and what
// the finished map inherits (scripts, diplomacies, unit creations, sounds,
// chapter, game type, mod). The generator and the chapter maps of the
// scenario side read templates from their files through LoadRMTemplate.
//
// XML keys in member order; binary chunks in number order, 1 to 20 and then
// 22 and 23 (no chunk 21), so Place (18) lies between MissionIndex (17) and
// GameType (19). Reading sets Season to 0 first and runs FillDefaults last.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/map/creations/UnitCreationList.h"
#include "game/mapgen/placing/WeightVector.h"
#include "game/mapgen/records/IntPoint.h"
#include "game/mapgen/records/RMVSODesc.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SRMTemplate {
    // File names without ".xml".
    CTWeightVector<std::string> Fields;
    CTWeightVector<std::string> Graphs;
    CTWeightVector<SRMVSODesc> VSO;
    // In terrain patches.
    SIntPoint Size;
    int32_t Season = 0;
    std::string SeasonFolder;
    std::string Place;
    std::set<int32_t> UsedScriptIDs;
    std::set<std::string> UsedScriptAreas;
    // Index in Fields of the field set the whole map is filled with first.
    int32_t DefaultFieldIndex = -1;
    std::string Scripts;
    CVec3 CameraAnchor{};
    std::vector<uint8_t> Diplomacies;
    SUnitCreationList UnitCreations;
    std::string ForestCircleSounds;
    std::string ForestAmbientSounds;
    std::string ChapterName;
    int32_t MissionIndex = 0;
    int32_t GameType = 0;
    int32_t AttackingSide = 0;
    std::string MODName;
    std::string MODVersion;

    SRMTemplate();
    SRMTemplate(const SRMTemplate&) = default;
    SRMTemplate& operator=(const SRMTemplate&) = default;
    virtual ~SRMTemplate() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    // Only when Diplomacies is empty: the diplomacies 0, 1, 2 and exactly two
    // unit creations with their defaults. Otherwise nothing changes.
    void FillDefaults();
};

// Fills `out` from the file `name` + ".xml" (the element `element` under the
// root "base") or, when `packed`, from `name` + `extension` (chunk `chunk`).
// False, with `out` as it was, when the file does not open or cannot be
// read; true also when the element or chunk is missing.
bool LoadRMTemplate(const std::string& name, const std::string& extension, bool packed, int chunk,
                    const std::string& element, SRMTemplate* out);
