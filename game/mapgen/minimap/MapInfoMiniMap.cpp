/*
 * A map's member call hands the map itself to the free CreateMiniMap; the leading :: gets past the
 * member of the same name.
 */
#include "game/map/info/MapInfo.h"
#include "game/mapgen/minimap/MiniMap.h"

bool CMapInfo::CreateMiniMap(const std::vector<SRMImageCreateParameter>& outputs,
                             IProgressHook* progress) const {
    return ::CreateMiniMap(*this, outputs, progress);
}
