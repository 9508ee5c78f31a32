/*
 * Loads the description into a local copy first and touches the stripe only once that has worked,
 * then replaces its description part, empties its points and refills the control points from the
 * path.
 */
#include "game/mapgen/stripes/StripeFromPath.h"

#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/records/RecordLoader.h"

namespace {

// Squared: control points closer than √2 would only make kinks.
constexpr float NEAR_DUPLICATE_LIMIT = 2.0f;

}  // namespace

bool MakeStripeFromPath(SVectorStripeObject& stripe, const std::string& descName,
                        const std::vector<CVec2>& path) {
    SVectorStripeObjectDesc description;
    if (!LoadRMRecord(descName, "", false, 0, VSO_DESCRIPTION_ELEMENT, description))
        return false;
    // Assigning through the base type leaves the members that SVectorStripeObject adds itself as
    // they were.
    static_cast<SVectorStripeObjectDesc&>(stripe) = description;
    stripe.DescName = descName;
    stripe.Points.clear();
    stripe.ControlPoints.clear();
    for (const CVec2& point : path)
        stripe.ControlPoints.push_back({point.x, point.y, 0.0f});
    stripe.ControlPoints.erase(
        RemoveNearDuplicates(stripe.ControlPoints.begin(), stripe.ControlPoints.end(), NEAR_DUPLICATE_LIMIT),
        stripe.ControlPoints.end());
    return true;
}
