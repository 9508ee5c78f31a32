// The record's editing operations hand the record to their workers.

#include "game/map/editing/MapEditing.h"
#include "game/map/info/MapInfo.h"

// The reset inside discards the record's former contents, so edits belong after this call.
bool CMapInfo::Create(const int size[2], int season, const std::string& seasonFolder, int players,
                      int gameType) {
    return CreateMapInfo(*this, size, season, seasonFolder, players, gameType);
}

int CMapInfo::GetSeason() const { return GetMapSeason(Season, SeasonFolder); }

// LinkIDs that a caller noted earlier are stale afterwards.
int CMapInfo::RenumberLinks() { return RenumberMapLinks(*this); }

void CMapInfo::ValidateFrameIndices() { ValidateMapFrameIndices(*this); }

// Overwrites class codes with frames, so a second run would take those frames for codes.
void CMapInfo::ChooseFrameIndices() { ChooseMapFrameIndices(*this); }

// The pointer leads into this record's own list and must not outlive it.
SVectorStripeObject* CMapInfo::FindRiver(int id) { return FindMapRiver(*this, id); }

SVectorStripeObject* CMapInfo::FindRoad(int id) { return FindMapRoad(*this, id); }

bool CMapInfo::GetUsedLinkIDs(std::set<int>& linkIDs) const { return GetMapUsedLinkIDs(*this, linkIDs); }

bool CMapInfo::GetTile(const float point[2], int tile[2]) const { return GetMapTile(*this, point, tile); }
