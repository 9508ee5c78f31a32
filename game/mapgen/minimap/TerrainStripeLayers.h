#pragma once
// The painters of the minimap's ground layers: the terrain layer, two pixels
// a tile in the tileset texture's mean colour of each tile kind, and the
// river and road layers, the stripes' segments filled pixel by pixel.

#include <cstdint>
#include <vector>

#include "base/Array2D.h"
#include "game/map/stripes/VectorStripeObject.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "outside/image/IImage.h"
#include "outside/image/IMultiLevelImage.h"

// Tile (x, y) fills columns 2x, 2x + 1 of rows 2y, 2y + 1 with the mean
// colour of the texture rectangle of its tile kind (the low byte of its
// word), opaque; a kind the tileset lacks, or an empty rectangle, is black.
void DrawTerrainLayer(IImage* layer, const CTArray2D<uint16_t>& tiles, const STilesetDesc& tileset,
                      IMultiLevelImage* texture);

// The stripe's own description, or the one its DescName file holds.
SVectorStripeObjectDesc GetStripeDrawingDesc(const SVectorStripeObject& stripe);

// The stripe's whole width in its border colour (or `fallbackColour` when
// only the centre colour is drawn), then its centre in the centre colour;
// colours below minAlpha are not drawn. Rows count from the far edge. What
// is painted is marked in `drawn`, as the river and road painters mark it.
void DrawStripe(IImage* layer, CDrawnBlocks& drawn, const SVectorStripeObject& stripe,
                const SVectorStripeObjectDesc& desc, uint32_t fallbackColour, int32_t minAlpha);

void DrawRivers(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                const std::vector<SVectorStripeObject>& rivers, const SRMMiniMapCreateParameter& parameters);
// Roads of Type 3 go to their own layer, all others to the roads layer.
void DrawRoads(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
               const std::vector<SVectorStripeObject>& roads, const SRMMiniMapCreateParameter& parameters);
