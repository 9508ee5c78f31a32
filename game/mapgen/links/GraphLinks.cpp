#include "game/mapgen/links/GraphLinks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/StringFormat.h"
#include "base/Strings.h"
#include "base/TileConstants.h"
#include "game/mapgen/links/LinkEdges.h"
#include "game/mapgen/links/LinkGround.h"
#include "game/mapgen/links/LinkLimits.h"
#include "game/mapgen/links/LinkStripe.h"
#include "game/mapgen/placing/LinkMatch.h"

namespace {

// Pass p asks ends for the link's description as the matching's fallback
// level p does; the last pass also takes the links without a description.
constexpr int PASS_COUNT = 4;
constexpr int LAST_PASS = PASS_COUNT - 1;
// Fewer arc steps make the turns at the ends visibly angular.
constexpr int MIN_LINK_PARTS = 8;

enum class ELinkOutcome {
    JOINED,
    // No pair of ends, or none that could be joined, in this pass.
    WAITING,
    // Never to be joined: its nodes have no patches, its shape asks too
    // much, or nothing draws it.
    LEFT_OUT,
    NO_DESCRIPTION,
};

constexpr const char* NO_FREE_ENDS = "no free ends of its kind to match";

// A link's outcome in a pass, with the reason it was not joined.
struct SLinkResult {
    ELinkOutcome outcome;
    std::string reason;
};

struct SLinkContext {
    CMapInfo& map;
    std::vector<SRMPlacedPatch>& patches;
    CRMLayoutGraph& layout;
    const SVAGradient& roadLevel;
    const SIntRect& altitudeRect;
    CTRecordCache<SVectorStripeObjectDesc>& descriptions;
};

std::vector<SVectorStripeObject>& StripesOfType(CMapInfo& map, int linkType) {
    return linkType != 0 ? map.Terrain.Rivers : map.Terrain.Roads;
}

SVectorStripeObject* FindStripeOfType(CMapInfo& map, int linkType, int id) {
    return linkType != 0 ? map.FindRiver(id) : map.FindRoad(id);
}

void NumberStripes(std::vector<SVectorStripeObject>& stripes) {
    for (size_t i = 0; i < stripes.size(); ++i)
        stripes[i].ID = static_cast<int>(i);
}

bool IsNode(const SLinkContext& context, int node) {
    return node >= 0 && static_cast<size_t>(node) < context.patches.size() &&
           static_cast<size_t>(node) < context.layout.GetNodes().size();
}

// Finds the matched end's stripe and reads the end; false when the stripe
// is gone or too short to be joined.
bool FindLinkEnd(CMapInfo& map, int linkType, const SRMLinkPoint& point, SLinkEnd& end) {
    SVectorStripeObject* stripe = FindStripeOfType(map, linkType, point.StripeIndex);
    return stripe && ReadLinkEnd(map.Terrain.Altitudes, *stripe, point.AtStart, end);
}

float MapWidth(const CMapInfo& map) {
    return static_cast<float>(map.Terrain.tiles.GetSizeX()) * fMapCellSize;
}

float MapHeight(const CMapInfo& map) {
    return static_cast<float>(map.Terrain.tiles.GetSizeY()) * fMapCellSize;
}

SLinkResult TryLink(SLinkContext& context, SRMGraphLink& link, int pass) {
    const int firstNode = link.Link.x;
    const int secondNode = link.Link.y;
    if (!IsNode(context, firstNode) || !IsNode(context, secondNode))
        return {ELinkOutcome::LEFT_OUT, "a node has no placed patch"};
    if (std::string refused = CheckLinkShape(link, std::max(MapWidth(context.map), MapHeight(context.map)));
        !refused.empty())
        return {ELinkOutcome::LEFT_OUT, std::move(refused)};
    ToLower(link.Desc);
    SRMLinkPoint pointA;
    SRMLinkPoint pointB;
    if (!MatchLinkPoints(link.Type, context.patches[static_cast<size_t>(firstNode)],
                         context.patches[static_cast<size_t>(secondNode)], link.Desc, pass, pointA, pointB))
        return {ELinkOutcome::WAITING, NO_FREE_ENDS};
    // The matched ends are used up whatever follows, so a pair that fails
    // here is not offered again.
    SLinkEnd sa;
    SLinkEnd sb;
    if (!FindLinkEnd(context.map, link.Type, pointA, sa) || !FindLinkEnd(context.map, link.Type, pointB, sb))
        return {ELinkOutcome::WAITING, "a matched end's stripe is gone or too short to join"};
    if (pass == LAST_PASS)
        link.Desc = sa.stripe->DescName;

    // The new stripe leaves from sb when sa's end is its stripe's first
    // point, so that it runs on in the direction sa runs.
    const bool finishAtSA = sa.atStart;
    const SLinkEnd& start = finishAtSA ? sb : sa;
    const SLinkEnd& finish = finishAtSA ? sa : sb;
    std::vector<CVec2> path;
    if (!BuildLinkStripePath(link, start, finish, path))
        return {ELinkOutcome::WAITING, "no path between its ends"};
    if (std::string refused = CheckLinkPath(path, MapWidth(context.map), MapHeight(context.map));
        !refused.empty())
        return {ELinkOutcome::WAITING, std::move(refused)};
    const SVectorStripeObjectDesc* description = GetLinkDescription(context.descriptions, link.Desc);
    if (!description)
        return {ELinkOutcome::NO_DESCRIPTION, {}};
    const float relWidth = description->Bottom.RelWidth;

    SVectorStripeObject stripe;
    if (!MakeLinkStripe(link, sa.stripe->DescName, path, start.width, finish.width, stripe))
        return {ELinkOutcome::LEFT_OUT, "no description to lay its stripe with"};
    JoinLinkStripe(stripe, sa, sb);
    ShapeLinkGround(context.map, stripe, relWidth, start.height, finish.height, context.roadLevel,
                    context.altitudeRect);

    // The ends point into this list, so nothing above may run after the append.
    std::vector<SVectorStripeObject>& stripes = StripesOfType(context.map, link.Type);
    const int index = static_cast<int>(stripes.size());
    stripe.ID = index;
    stripes.push_back(std::move(stripe));
    AddLinkEdges(context.layout, stripes.back(), index, relWidth, firstNode, secondNode, finishAtSA);
    return {ELinkOutcome::JOINED, {}};
}

// Tells the debugger which link a map goes without, and why.
void TraceLeftOut(size_t index, const SRMGraphLink& link, const std::string& reason) {
    DebugTrace("AddGraphLinks. Link %zu (%s %d-%d, \"%s\") left out: %s.\n", index,
               link.Type != 0 ? "river" : "road", link.Link.x, link.Link.y, link.Desc.c_str(),
               reason.c_str());
}

}  // namespace

bool AddGraphLinks(CMapInfo& map, SRMGraph& graph, std::vector<SRMPlacedPatch>& patches,
                   CRMLayoutGraph& layout, const SVAGradient& roadLevel, const SIntRect& altitudeRect,
                   CTRecordCache<SVectorStripeObjectDesc>& descriptions) {
    NumberStripes(map.Terrain.Rivers);
    NumberStripes(map.Terrain.Roads);
    for (SRMGraphLink& link : graph.Links) {
        if (link.Parts < MIN_LINK_PARTS)
            link.Parts = MIN_LINK_PARTS;
    }
    SLinkContext context = {map, patches, layout, roadLevel, altitudeRect, descriptions};
    std::vector<bool> settled(graph.Links.size(), false);
    std::vector<SLinkResult> results(graph.Links.size(), {ELinkOutcome::WAITING, NO_FREE_ENDS});
    for (int pass = 0; pass < PASS_COUNT; ++pass) {
        for (size_t i = 0; i < graph.Links.size(); ++i) {
            SRMGraphLink& link = graph.Links[i];
            if (settled[i] || (link.Desc.empty() && pass != LAST_PASS))
                continue;
            SLinkResult result = TryLink(context, link, pass);
            if (result.outcome == ELinkOutcome::NO_DESCRIPTION)
                return false;
            settled[i] = result.outcome != ELinkOutcome::WAITING;
            // Ends that failed are used up: finding none afterwards is not
            // why the link was left out.
            if (settled[i] || results[i].reason == NO_FREE_ENDS)
                results[i] = std::move(result);
        }
    }
    for (size_t i = 0; i < graph.Links.size(); ++i) {
        if (results[i].outcome != ELinkOutcome::JOINED)
            TraceLeftOut(i, graph.Links[i], results[i].reason);
    }
    return true;
}
