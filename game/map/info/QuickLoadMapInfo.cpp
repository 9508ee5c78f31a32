/*
 * Copies the few facts that describe a map out of the full map record, and moves them to and from
 * a binary chunk form and an XML form. The same code serves both directions: the saver or tree
 * knows whether it is reading, and the helpers fill or store the field accordingly.
 * FillFromMapInfo has to run before a write, since the serializers see only the fields held here.
 */
#include "game/map/info/QuickLoadMapInfo.h"

#include <algorithm>

#include "game/map/creations/UnitCreationList.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// Stored maps are searched by these numbers, so a changed one would lose its field in the maps
// already written.
constexpr ChunkID CHUNK_QUICK_LOAD_PARTIES = 1;
constexpr ChunkID CHUNK_QUICK_LOAD_DIPLOMACIES = 2;
constexpr ChunkID CHUNK_QUICK_LOAD_SIZE = 3;
constexpr ChunkID CHUNK_QUICK_LOAD_GAME_TYPE = 4;
constexpr ChunkID CHUNK_QUICK_LOAD_ATTACKING_SIDE = 5;
constexpr ChunkID CHUNK_QUICK_LOAD_MOD_NAME = 7;
constexpr ChunkID CHUNK_QUICK_LOAD_MOD_VERSION = 8;

// Counted inside the parties' chunk, so it does not collide with the 1 above.
constexpr ChunkID CHUNK_QUICK_LOAD_PARTY = 1;

// Each party is a string chunk 1 of the parties' chunk, in order. A map has
// no more parties than sides, so reading takes as many at the most: the
// staging rooms build their sides from this list, which comes from another
// machine.
void SerializeParties(IStructureSaver* saver, std::vector<std::string>& parties) {
    if (!saver->StartChunk(CHUNK_QUICK_LOAD_PARTIES))
        return;
    if (saver->IsReading()) {
        const int stored = saver->CountChunks(CHUNK_QUICK_LOAD_PARTY);
        // Emptied first, so that resize makes new strings and no party of an earlier read
        // survives.
        parties.clear();
        // A negative count becomes 0 before the cast; otherwise -1 would turn into a huge size_t
        // and come out of the cap as MAX_UNIT_CREATIONS parties.
        parties.resize(std::min(static_cast<size_t>(std::max(stored, 0)), MAX_UNIT_CREATIONS));
    }
    for (size_t i = 0; i < parties.size(); ++i) {
        // The counter is one-based: parties[0] is chunk 1 of its kind.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SerializeString(saver, CHUNK_QUICK_LOAD_PARTY, parties[i]);
    }
    saver->FinishChunk();
}

void SerializeTreeSize(IDataTree* tree, int size[2]) {
    if (tree->StartChunk("Size") != 1)
        return;
    SerializeTreeInt(tree, "x", size[0]);
    SerializeTreeInt(tree, "y", size[1]);
    tree->FinishChunk();
}

}  // namespace

void SQuickLoadMapInfo::FillFromMapInfo(const SLoadMapInfo& map) {
    // Sized to the unit creations first, so that index i means the same side in both lists.
    Parties.resize(map.UnitCreations.Units.size());
    for (size_t i = 0; i < Parties.size(); ++i)
        Parties[i] = map.UnitCreations.Units[i].PartyName;
    Diplomacies = map.Diplomacies;
    Size[0] = map.Terrain.patches.GetSizeX();
    Size[1] = map.Terrain.patches.GetSizeY();
    GameType = map.GameType;
    AttackingSide = map.AttackingSide;
    MODName = map.MODName;
    MODVersion = map.MODVersion;
}

int SQuickLoadMapInfo::Serialize(IStructureSaver* saver) {
    SerializeParties(saver, Parties);
    SerializeRawVector(saver, CHUNK_QUICK_LOAD_DIPLOMACIES, Diplomacies);
    SerializeRaw8(saver, CHUNK_QUICK_LOAD_SIZE, Size);
    SerializeRaw4(saver, CHUNK_QUICK_LOAD_GAME_TYPE, &GameType);
    SerializeRaw4(saver, CHUNK_QUICK_LOAD_ATTACKING_SIDE, &AttackingSide);
    SerializeString(saver, CHUNK_QUICK_LOAD_MOD_NAME, MODName);
    SerializeString(saver, CHUNK_QUICK_LOAD_MOD_VERSION, MODVersion);
    return 0;
}

int SQuickLoadMapInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeStringVector(tree, "Parties", Parties, MAX_UNIT_CREATIONS);
    SerializeItems(tree, "Diplomacies", Diplomacies);
    SerializeTreeSize(tree, Size);
    SerializeTreeInt(tree, "GameType", GameType);
    SerializeTreeInt(tree, "AttackingSide", AttackingSide);
    SerializeTreeString(tree, "MODName", MODName);
    SerializeTreeString(tree, "MODVersion", MODVersion);
    return 0;
}
