#pragma once
// An object description: what the object called by a name is, where its
// files lie (path, relative to the data storage), how it is drawn (visual
// type) and what it is in the game (game type), with its XML form (an item
// of "objects.xml") and its binary form (an entry of the cache
// "objects.gdb").

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/IGDBObject.h"

class IDataTree;
class IStructureSaver;

struct SGDBObjectDesc : public IGDBObject {
    std::string name;
    std::string path;
    int32_t visualType = 0;  // VISUAL_TYPE
    int32_t gameType = 0;    // GAME_TYPE

    // A description answers with its name first and "Desc" second.
    const char* GetTypeName() const override { return name.c_str(); }
    const char* GetName() const override { return "Desc"; }
    int32_t GetCheckSum() const override { return 0; }

    // The four keys of one item; kinds go by name, a name the tables lack
    // reads as 0 and a code without a name writes as "".
    void SerializeTree(IDataTree* tree);
    // Chunks 1 name, 2 path, 3 visual type, 4 game type. Reading answers
    // false, with the description partly read, when a chunk is missing.
    bool Serialize(IStructureSaver* saver);
};

// The descriptions as the items of the container "Objects" of the current
// chunk; reading replaces the list when the container exists.
void SerializeDescs(IDataTree* tree, std::vector<SGDBObjectDesc>& descs);
// The descriptions as the occurrences of chunk 1 of the current chunk.
// Reading replaces the list and answers false when an entry is incomplete.
bool SerializeDescs(IStructureSaver* saver, std::vector<SGDBObjectDesc>& descs);
