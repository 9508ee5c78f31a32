/*
 * Lets a map add a patch to itself by handing the call on.
 */
#include "game/map/info/MapInfo.h"
#include "game/mapgen/placing/AddPatch.h"

// The leading :: is needed, as the bare name would find this member instead.
bool CMapInfo::AddPatch(int x, int y, const SLoadMapInfo& patch) { return ::AddPatch(*this, x, y, patch); }
