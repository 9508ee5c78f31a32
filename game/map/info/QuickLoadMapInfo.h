#pragma once
// The short description stored beside a map in every map file: the parties,
// diplomacies, size in patches, game type, attacking side and mod. Game
// creation and the staging room read only this to list maps and check them
// against the mod, without loading terrain and objects.
//
// Binary form: chunk 1 the parties (a chunk 1 per party, each a string),
// chunk 2 the diplomacies (a raw vector of bytes), chunk 3 the size (8 bytes),
// 4 the game type, 5 the attacking side, 7 and 8 the mod's name and version;
// chunk 6 is not used. XML form: "Parties", "Diplomacies", "Size" with "x"
// and "y", the attributes "GameType" and "AttackingSide", then "MODName" and
// "MODVersion". Missing numbers read as 0 in binary; every other missing
// field is left as it was. Either form reads MAX_UNIT_CREATIONS parties at
// the most, the first ones.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/info/MapInfo.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SQuickLoadMapInfo {
    std::vector<std::string> Parties;  // per side, the party of its unit creations
    std::vector<uint8_t> Diplomacies;
    int Size[2] = {0, 0};  // patches in x, in y
    int GameType = 0;
    int AttackingSide = 0;
    std::string MODName;
    std::string MODVersion;

    SQuickLoadMapInfo() = default;
    SQuickLoadMapInfo(const SQuickLoadMapInfo&) = default;
    SQuickLoadMapInfo& operator=(const SQuickLoadMapInfo&) = default;
    virtual ~SQuickLoadMapInfo() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    void FillFromMapInfo(const SLoadMapInfo& map);
};
