#pragma once
// The container's two patch maps, one patch of 16 by 16 tiles each, written
// packed (".cvm"): a road and a river whose first and last control points
// lie on opposite borders, so that a neighbour's stripes can be joined to
// either end, and a crate with a script ID for an objective to point at.

#include <string>

constexpr int RANDOM_MAP_OBJECTIVE_SCRIPT_ID = 1;

// False on the first map that cannot be written.
bool WritePatchMaps(const std::string& folder);
