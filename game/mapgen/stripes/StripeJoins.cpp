#include "game/mapgen/stripes/StripeJoins.h"

#include <cstddef>
#include <vector>

#include "game/mapgen/stripes/KeyPointProps.h"
#include "game/mapgen/stripes/StripePoints.h"

namespace {

constexpr float JOIN_SPACING = 30.0f;
constexpr float JOIN_WIDTH = 120.0f;
constexpr float JOIN_OPACITY = 1.0f;

// Where the joined stripe runs on into the other one, and how wide.
struct SJoinRun {
    CVec3 near{};  // the first new control point
    CVec3 far{};   // the second, the joined stripe's new end
    float nearWidth = JOIN_WIDTH;
    float farWidth = JOIN_WIDTH;
};

CVec3 Midpoint(const CVec3& a, const CVec3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

// The control point or point `index` places in from the chosen end.
template <typename T>
const T& FromEnd(const std::vector<T>& items, bool atFront, size_t index) {
    return atFront ? items[index] : items[items.size() - 1 - index];
}

// The widths of the second and third key points from the chosen end.
void ReadKeyWidths(const SVectorStripeObject& onto, bool atFront, SJoinRun& run) {
    int keys = 0;
    for (size_t i = 0; i < onto.Points.size() && keys < 3; ++i) {
        const SVSOPoint& point = FromEnd(onto.Points, atFront, i);
        if (!point.KeyPoint)
            continue;
        ++keys;
        if (keys == 2)
            run.nearWidth = point.Width;
        else if (keys == 3)
            run.farWidth = point.Width;
    }
}

SJoinRun GetJoinRun(const SVectorStripeObject& onto, bool atFront) {
    SJoinRun run;
    const std::vector<CVec3>& controls = onto.ControlPoints;
    if (controls.size() >= 3) {
        run.near = FromEnd(controls, atFront, 1);
        run.far = FromEnd(controls, atFront, 2);
        ReadKeyWidths(onto, atFront, run);
        return run;
    }
    // A short stripe has no inner control points to run on to: the joined
    // stripe crosses it to its other end.
    if (!controls.empty()) {
        run.near = Midpoint(controls.front(), controls.back());
        run.far = FromEnd(controls, !atFront, 0);
    }
    if (!onto.Points.empty()) {
        run.nearWidth = (onto.Points.front().Width + onto.Points.back().Width) / 2;
        run.farWidth = FromEnd(onto.Points, !atFront, 0).Width;
    }
    return run;
}

void ExtendJoined(SVectorStripeObject& joined, bool atFront, const SJoinRun& run, SKeyPointProps& props) {
    const float endOpacity =
        joined.Points.empty() ? JOIN_OPACITY : FromEnd(joined.Points, atFront, 0).Opacity;
    const SKeyPointProp inner = {run.nearWidth, endOpacity};
    const SKeyPointProp outer = {run.farWidth, 0};
    std::vector<CVec3>& controls = joined.ControlPoints;
    if (atFront) {
        props.insert(props.begin(), {outer, inner});
        controls.insert(controls.begin(), {run.far, run.near});
    } else {
        props.insert(props.end(), {inner, outer});
        controls.insert(controls.end(), {run.near, run.far});
    }
}

void RebuildWith(SVectorStripeObject& stripe, const SKeyPointProps& props) {
    RebuildStripe(stripe, true, JOIN_SPACING, JOIN_WIDTH, JOIN_OPACITY);
    RestoreKeyPointProps(props, stripe);
    RebuildStripe(stripe, true, JOIN_SPACING, JOIN_WIDTH, JOIN_OPACITY);
}

}  // namespace

bool JoinStripes(SVectorStripeObject& joined, bool joinedAtFront, SVectorStripeObject& onto,
                 bool ontoAtFront) {
    SKeyPointProps joinedProps;
    SKeyPointProps ontoProps;
    SaveKeyPointProps(joinedProps, joined);
    SaveKeyPointProps(ontoProps, onto);
    if (!ontoProps.empty())
        (ontoAtFront ? ontoProps.front() : ontoProps.back()).Opacity = 0;
    const SJoinRun run = GetJoinRun(onto, ontoAtFront);
    ExtendJoined(joined, joinedAtFront, run, joinedProps);
    RebuildWith(joined, joinedProps);
    RebuildWith(onto, ontoProps);
    return true;
}
