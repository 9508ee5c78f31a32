#pragma once
// The records the generator takes a map's plan from: the template (with
// its script), the chapter's setting and context, the graph of the shape's
// node grid, the container of the two patch maps, the field sets and the
// road and river descriptions. Each writer returns false on the first file
// it cannot write.

#include <string>

#include "game/map/stripes/VectorStripeObjectDesc.h"

#include "tools/mapgen/RandomMapData.h"

// The node grid's rectangles must each hold a patch; false, with a message,
// when the shape's do not.
bool WriteGraph(const std::string& folder, const SRandomMapDataShape& shape);
bool WriteTemplate(const std::string& folder, const SRandomMapDataShape& shape);
bool WriteChapterRecords(const std::string& folder);
bool WriteContainer(const std::string& folder);
bool WriteFieldSets(const std::string& folder);
bool WriteStripeDescriptions(const std::string& folder);

// The road's and the river's descriptions, which the patch maps' stripes
// also carry.
SVectorStripeObjectDesc RoadDescription();
SVectorStripeObjectDesc RiverDescription();
