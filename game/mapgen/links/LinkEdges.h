#pragma once
// The two edges of a joined road or river as links of the layout graph:
// they run along its left and right borders, through its key points, from
// the piece at one end to the piece at the other, and so close off the
// areas on either side of it.

#include "game/map/stripes/VectorStripeObject.h"
#include "game/mapgen/layout/RMLayoutGraph.h"

// Adds both edges of the stripe (its index `stripeIndex` in the map's list;
// `relWidth` the description's bottom layer width factor) and attaches
// their ends: the end at the first node's stripe to `firstNode`, the other
// to `secondNode`. `finishAtFirst` tells that the stripe runs towards the
// first node's stripe, so its last point lies there.
void AddLinkEdges(CRMLayoutGraph& layout, const SVectorStripeObject& stripe, int stripeIndex, float relWidth,
                  int firstNode, int secondNode, bool finishAtFirst);
