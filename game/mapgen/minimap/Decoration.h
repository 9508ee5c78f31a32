#pragma once
// The decoration of the minimap's layer images before they are stacked: an
// outline laid round each layer's contents, the drop shadows and embosses
// kept beside the layers for the composition, and the terrain layer shaded
// from the height grid. Each step stops with false at the first filter that
// gives no image.

#include <cstdint>

#include "base/Array2D.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"

// The filters' inside test, from the parameters' signed MinAlpha: below 0
// every alpha counts as inside, as with 0.
uint32_t GetAlphaThreshold(const SRMMiniMapCreateParameter& parameters);

// Each layer whose BorderColor is drawn gets its outline under it, in place;
// `drawn` comes back with the outlines marked.
bool AddLayerOutlines(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                      const SRMMiniMapCreateParameter& parameters);
// The shadow image of each layer with a ShadowPoint, cast towards higher x
// for a positive x and towards row 0 for a positive y; null for the others.
bool MakeLayerShadows(const CMiniMapLayers& layers, const SRMMiniMapCreateParameter& parameters,
                      CMiniMapLayers& shadows);
// The emboss image of each layer with an EmbossPoint; null for the others.
bool MakeLayerEmbosses(const CMiniMapLayers& layers, const SRMMiniMapCreateParameter& parameters,
                       CMiniMapLayers& embosses);
// With ShowTerrainShades, multiplies the grid's shade into the terrain layer;
// a grid that gives no shade image leaves the layer as it is.
bool ShadeTerrainLayer(IImage* terrain, const CTArray2D<SAltitude>& altitudes,
                       const SRMMiniMapCreateParameter& parameters);
