#pragma once
// What one random map creation works with, from its first stage to its last:
// the call's arguments, the records it loaded, the name-keyed caches, the
// placed patches with the layout graph they span, and the map being built.
// The stages take it in turn; nothing of it outlives the call.

#include <string>
#include <vector>

#include "game/database/gamestats/MissionStats.h"
#include "game/map/info/MapInfo.h"
#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/layout/RMLayoutGraph.h"
#include "game/mapgen/placing/Patch.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RMTemplate.h"
#include "game/mapgen/records/RecordCache.h"
#include "kavio/IRandomGen.h"
#include "platform/win32/Types.h"

struct SRandomMapBuild {
    // The call's arguments.
    SMissionStats* pMission = nullptr;
    std::string sContext;
    int nLevel = 0;
    int nGraph = -1;
    int nAngle = -1;
    bool bPacked = true;
    int nDDSFormat = 0;
    SRandomMapChoice* pChoice = nullptr;
    IProgressHook* pProgress = nullptr;
    IRandomGen* pRandom = nullptr;
    // The tick count the next stage line measures from.
    DWORD nStageStart = 0;
    // The random generator's state before the first draw, as the seed file
    // keeps it.
    std::string sSeed;
    // The quarter turns of the map, 0 to 3: the angle given, or drawn.
    int nTurn = 0;

    // "maps\" + FinalMap, the map's name below the main storage's root, by
    // which the game finds the map's script.
    std::string sMapName;
    // The main storage's root + sMapName: every output file is this followed
    // by its extension.
    std::string sOutputName;
    SRMTemplate oTemplate;
    SRMGraph oGraph;
    CTRecordCache<SRMContainer> oContainers;
    CTRecordCache<SRMFieldSet> oDefaultFieldSets;
    CTRecordCache<SRMFieldSet> oFieldSets;
    CTRecordCache<SVectorStripeObjectDesc> oDescriptions;
    CTRecordCache<SVAGradient> oGradients;
    std::vector<SRMPlacedPatch> vPatches;
    CRMLayoutGraph oLayout;
    CMapInfo oMap;
    STilesetDesc oTileset;
    SCrossetDesc oCrosset;
    // The map's rectangle in world units, and the same shrunk by half a tile.
    std::vector<CVec2> vMapPolygon;
    std::vector<CVec2> vInnerPolygon;
    SVAGradient oRoadLevel;

    int TilesX() const { return oMap.Terrain.tiles.GetSizeX(); }
    int TilesY() const { return oMap.Terrain.tiles.GetSizeY(); }
    // random(n): a draw modulo n; n must be positive.
    int Random(int n) const { return static_cast<int>(pRandom->Get() % static_cast<uint32_t>(n)); }
    void Step() const;
    // Writes the stage's line and starts the next stage's clock.
    void EndStage(const char* stage);
};
