#pragma once
// The road or river that a template-graph link adds between two matched
// stripe ends: the path from the end where it starts to the end where it
// finishes, the stripe laid along it with widths running from one end's to
// the other's, and the joins that blend it into both stripes.

#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/map/heights/HeightGrid.h"
#include "game/map/stripes/VectorStripeObject.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RecordCache.h"

// One matched end, with what the new stripe takes from it.
struct SLinkEnd {
    SVectorStripeObject* stripe = nullptr;
    bool atStart = true;
    // The ground height and the stripe's width there.
    float height = 0;
    float width = 0;
    // The end control point and the one next to it: the stripe's heading
    // out of this end.
    CVec2 end{};
    CVec2 next{};
};

// Fills `end` from the stripe's first (or last) points; false when the
// stripe has fewer than two control points or no points, and so no heading
// or width to join at.
bool ReadLinkEnd(const CAltitudeGrid& altitudes, SVectorStripeObject& stripe, bool atStart, SLinkEnd& end);

// The path from `start`'s end to `finish`'s, leaving and arriving along
// their headings, in the link's shape (Parts as the link gives it). Draws
// from the random generator; false when no path can be built.
bool BuildLinkStripePath(const SRMGraphLink& link, const SLinkEnd& start, const SLinkEnd& finish,
                         std::vector<CVec2>& path);

// The description named `name`, read from its file into the cache on first
// use; null when it cannot be loaded, after which the map is given up and
// the cache with it.
const SVectorStripeObjectDesc* GetLinkDescription(CTRecordCache<SVectorStripeObjectDesc>& descriptions,
                                                  const std::string& name);

// Lays `stripe` along the path with the link's description or, failing
// that, `fallbackDesc`, which then becomes the link's; its widths run from
// `startWidth` to `finishWidth`. False when neither description loads.
bool MakeLinkStripe(SRMGraphLink& link, const std::string& fallbackDesc, const std::vector<CVec2>& path,
                    float startWidth, float finishWidth, SVectorStripeObject& stripe);

// Joins the ends of `sa` and `sb` into the new stripe: sa's at the new
// stripe's finish when sa's is its stripe's first point (the new stripe
// runs from sb to sa), else at its start, and sb's at the other end.
void JoinLinkStripe(SVectorStripeObject& stripe, const SLinkEnd& sa, const SLinkEnd& sb);
