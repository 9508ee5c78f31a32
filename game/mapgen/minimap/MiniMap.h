#pragma once
// The minimap of a finished map: seven layer images drawn from the map's
// terrain, rivers, roads, woods, buildings and bridges, two pixels a tile,
// decorated with outlines, shadows, embosses and terrain shading, then
// stacked into each requested picture and written as TGA or DDS files.
//
// The parameters come from "<SeasonFolder>minimap.xml", the terrain colours
// from the tileset texture "<tileset>_h.dds", the noise pictures from
// "<SeasonFolder><NoiseImage>.tga", all in the main data storage. The
// progress hook is stepped ten times when the call gets through.

#include <vector>

#include "game/map/info/MapInfo.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "kavio/IProgressHook.h"

// True when every picture was written. False without the image module, the
// main storage or the objects database, without the season's parameters or
// with fewer than seven layers in them, without the tileset texture, and
// when a filter or resize gives no image or a picture cannot be written;
// pictures written before a failure stay. `progress` may be null.
bool CreateMiniMap(const SLoadMapInfo& map, const std::vector<SRMImageCreateParameter>& outputs,
                   IProgressHook* progress);
