#pragma once
// The field sets and height profiles the fill stages draw with, each loaded
// once per map creation and kept by name.

#include <cstdint>
#include <string>

#include "base/Vectors.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RecordCache.h"

// The tile that a field set's unknown terrain types become in the season.
int32_t SeasonDefaultTile(int season);
// The field set `name` of the cache, read from its file on first use (one
// that does not read keeps the field set's defaults) with its tiles checked
// against the tileset.
const SRMFieldSet& GetFieldSet(CTRecordCache<SRMFieldSet>& cache, const std::string& name,
                               const STilesetDesc& tileset, int season);
// Fills the gradient from the picture `name` + ".tga" of the main storage
// over the positions (0, 1) and the heights `hRange`; a picture that does
// not open or read leaves it as it is.
void LoadProfileGradient(const std::string& name, const CVec2& hRange, SVAGradient& gradient);
