/*
 * Offsets a stripe's key points to both sides along their normals and gives the two borders to the
 * layout graph as links, each attached to both nodes.
 */
#include "game/mapgen/links/LinkEdges.h"

#include <vector>

#include "game/mapgen/geometry/Vec2.h"

void AddLinkEdges(CRMLayoutGraph& layout, const SVectorStripeObject& stripe, int stripeIndex, float relWidth,
                  int firstNode, int secondNode, bool finishAtFirst) {
    std::vector<CVec2> first;
    std::vector<CVec2> second;
    for (const SVSOPoint& point : stripe.Points) {
        if (!point.KeyPoint)
            continue;
        const CVec2 pos = {point.Pos.x, point.Pos.y};
        // A width of 120 and a factor of 0.5 scale the normal by 60 on either side of the centre
        // line.
        const CVec2 offset = {point.Norm.x * point.Width * relWidth, point.Norm.y * point.Width * relWidth};
        first.push_back(SubtractVec2(pos, offset));
        second.push_back(AddVec2(pos, offset));
    }
    const int firstLink = layout.AddLink(first, stripeIndex);
    const int secondLink = layout.AddLink(second, stripeIndex);
    // Both borders keep the stripe's own point order, so with finishAtFirst the first node gets
    // the finish of each link and the second node its start.
    const bool startAtFirst = !finishAtFirst;
    layout.AttachLinkEnd(firstNode, firstLink, startAtFirst);
    layout.AttachLinkEnd(firstNode, secondLink, startAtFirst);
    layout.AttachLinkEnd(secondNode, firstLink, !startAtFirst);
    layout.AttachLinkEnd(secondNode, secondLink, !startAtFirst);
}
