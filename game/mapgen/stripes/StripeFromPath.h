#pragma once
// Turns a path the generator found between two template-graph nodes into a
// road or river: the stripe takes the look of a named stripe description
// and the path's points as its control points, from which the stripe's own
// points are built later.

#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/map/stripes/VectorStripeObject.h"

// Loads the description `descName` (its ".xml" file, the element
// VSODescription) into the stripe's description part, names it DescName and
// makes the path's points, at height 0, the control points, dropping points
// within √2 of the last one kept; Points is emptied and ID kept. False, with
// the stripe untouched, when the description does not load.
bool MakeStripeFromPath(SVectorStripeObject& stripe, const std::string& descName,
                        const std::vector<CVec2>& path);
