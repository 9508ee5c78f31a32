#pragma once
// The painters of the minimap's object layers, one cell of 32 map units a
// pixel, rows counted from the far edge: buildings by their passability
// masks, woods as discs, and bridges as the rectangles from their begin to
// their end span.

#include <unordered_map>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/terrain/BridgeRPGStats.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"

// Bridge span objects by their LinkID; a later span of the same LinkID wins.
using CBridgeSpanObjects = std::unordered_map<int, SMapObjectInfo>;

// Paints buildings and woods, in list order, and keeps the bridge spans for
// DrawBridges. Objects without a description, or a record where one is
// needed, are passed over. Each painter marks what it paints in `drawn`.
void DrawObjects(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                 const std::vector<SMapObjectInfo>& objects, const SRMMiniMapCreateParameter& parameters,
                 IObjectsDB* database, CBridgeSpanObjects& spans);

// Each bridge is a list of span LinkIDs; one without a begin or an end span
// is not drawn.
void DrawBridges(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                 const std::vector<std::vector<int>>& bridges, const CBridgeSpanObjects& spans,
                 const SRMMiniMapCreateParameter& parameters, IObjectsDB* database);

// Whether the frame is listed among the Ends of any of the bridge's layouts.
bool IsBridgeEndFrame(const SBridgeRPGStats& bridge, int frameIndex);
// The span of that frame in the layout (BRIDGE_LAYOUT); null when the layout
// or the span does not exist.
const SBridgeRPGStats::SSpan* GetBridgeSpan(const SBridgeRPGStats& bridge, int frameIndex, int layout);
