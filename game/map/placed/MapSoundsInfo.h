#pragma once
// The sounds placed on a map. Binary form: the map's chunk holds chunk 1, a
// record list of the sounds; XML form: the map's element holds the container
// "Sounds".

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"

class IDataTree;
class IStructureSaver;

struct SMapSoundInfo {
    std::string Sound;
    CVec3 Position = {0.0f, 0.0f, 0.0f};
    int32_t Interval = 0;
    int32_t IntervalRandom = 0;
    bool MuteDuringCombat = false;
    int32_t MinRadius = 0;
    int32_t MaxRadius = 0;

    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};

struct SMapSoundsInfo {
    std::vector<SMapSoundInfo> Sounds;

    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};
