/*
 * Carries a link from two stripe ends to a joined stripe: ReadLinkEnd records each end,
 * BuildLinkStripePath bends a path between them, MakeLinkStripe lays points and widths along it,
 * and JoinLinkStripe blends it into both neighbours. SLinkEnd holds a bare pointer to its stripe,
 * so the stripes must not move in memory between the reading of the ends and the join.
 */
#include "game/mapgen/links/LinkStripe.h"

#include "game/mapgen/links/LinkRamp.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/stripes/LinkPath.h"
#include "game/mapgen/stripes/StripeFromPath.h"
#include "game/mapgen/stripes/StripeJoins.h"
#include "game/mapgen/stripes/StripeMeasures.h"
#include "game/mapgen/stripes/StripePoints.h"

namespace {

constexpr float POINT_SPACING = 30.0f;
constexpr float POINT_WIDTH = 120.0f;
constexpr float POINT_OPACITY = 1.0f;

CVec2 PlanePoint(const CVec3& point) { return {point.x, point.y}; }

}  // namespace

bool ReadLinkEnd(const CAltitudeGrid& altitudes, SVectorStripeObject& stripe, bool atStart, SLinkEnd& end) {
    const std::vector<CVec3>& controls = stripe.ControlPoints;
    if (controls.size() < 2 || stripe.Points.empty())
        return false;
    end.stripe = &stripe;
    end.atStart = atStart;
    end.height = GetStripeEndHeight(altitudes, stripe, atStart, false);
    end.width = atStart ? stripe.Points.front().Width : stripe.Points.back().Width;
    end.end = PlanePoint(atStart ? controls.front() : controls.back());
    // With just two control points this is the stripe's opposite end.
    end.next = PlanePoint(atStart ? controls[1] : controls[controls.size() - 2]);
    return true;
}

bool BuildLinkStripePath(const SRMGraphLink& link, const SLinkEnd& start, const SLinkEnd& finish,
                         std::vector<CVec2>& path) {
    const SLinkShape shape = {link.Radius, link.Parts, link.MinLength, link.Distance, link.Disturbance};
    return BuildLinkPath(start.next, start.end, false, finish.next, finish.end, false, shape, path);
}

const SVectorStripeObjectDesc* GetLinkDescription(CTRecordCache<SVectorStripeObjectDesc>& descriptions,
                                                  const std::string& name) {
    bool added = false;
    SVectorStripeObjectDesc& description = descriptions.Get(name, added);
    // A failed load leaves its entry in the cache, where a second request would find it and not
    // load again, so the caller has to stop at the first null.
    if (added && !LoadRMRecord(name, "", false, 0, VSO_DESCRIPTION_ELEMENT, description))
        return nullptr;
    return &description;
}

bool MakeLinkStripe(SRMGraphLink& link, const std::string& fallbackDesc, const std::vector<CVec2>& path,
                    float startWidth, float finishWidth, SVectorStripeObject& stripe) {
    if (!MakeStripeFromPath(stripe, link.Desc, path)) {
        link.Desc = fallbackDesc;
        if (!MakeStripeFromPath(stripe, link.Desc, path))
            return false;
    }
    // The widths can be spread only once this first rebuild has settled how many points there are;
    // the second rebuild then starts from those widths. From 100 to 200 over five points they are
    // 100, 125, 150, 175 and 200.
    RebuildStripe(stripe, false, POINT_SPACING, POINT_WIDTH, POINT_OPACITY);
    const size_t count = stripe.Points.size();
    for (size_t i = 0; i < count; ++i)
        stripe.Points[i].Width = RampValue(startWidth, finishWidth, i, count);
    RebuildStripe(stripe, true, POINT_SPACING, POINT_WIDTH, POINT_OPACITY);
    return true;
}

void JoinLinkStripe(SVectorStripeObject& stripe, const SLinkEnd& sa, const SLinkEnd& sb) {
    const bool runsIntoSA = sa.atStart;
    // The last arguments of the two joins are opposites, so the joins take different ends of the
    // new stripe.
    JoinStripes(*sa.stripe, sa.atStart, stripe, !runsIntoSA);
    JoinStripes(*sb.stripe, sb.atStart, stripe, runsIntoSA);
}
