#pragma once
// What a template-graph link may ask of its road or river. A link's shape
// comes from a template file: its arc steps, its shortest roughened segment
// and its roughening decide how many points the path gets, so each is held
// to what a real map needs and a link asking for more is refused, with the
// reason, before it draws or takes any end.

#include <cstddef>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/mapgen/records/RMGraph.h"

// One point a degree is smoother than any stripe can show.
constexpr int MAX_LINK_PARTS = 360;
// A roughened piece shorter than the stripes' point spacing adds nothing
// the stripe can show, and would let the path double every pass.
constexpr float MIN_LINK_MIN_LENGTH = 30.0f;
// The new point stays on its segment; a push of more than the segment's
// length turns a road into a zigzag.
constexpr float MAX_LINK_DISTANCE = 0.5f;
constexpr float MAX_LINK_DISTURBANCE = 1.0f;
// A path may swing out past the map's edge as its turns take it, by one
// patch at most (in world units).
constexpr float MAX_LINK_OVERHANG = 16 * 32 * 1.4142135f;
// Far more than a path across the largest map takes.
constexpr size_t MAX_LINK_PATH_POINTS = 4096;

// Empty when a map can be built with the link's shape, else why not. A
// radius may reach across the map (mapReach, in world units) at most.
std::string CheckLinkShape(const SRMGraphLink& link, float mapReach);

// Empty when every point of the path is finite and inside the map's
// rectangle (0, 0)-(width, height) grown by MAX_LINK_OVERHANG, and the path
// has no more than MAX_LINK_PATH_POINTS points, else why not.
std::string CheckLinkPath(const std::vector<CVec2>& path, float width, float height);
