// The outline index against the plain loops over every edge: outlines of
// many points, wavy, with collinear runs, long edges and a self-touching
// vertex, measured at a grid of points round them, at every vertex and at
// every edge's middle; and a fill area with holes against the plain
// region distance.
#include "game/mapgen/fill/OutlineIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/mapgen/fill/RegionDistance.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/PolygonMeasures.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"
#include "tests/game/mapgen/fill/PlainRegionDistance.h"

namespace {

constexpr float TWO_PI = 6.28318530718f;

// A wavy ring round the centre, as a roughened outline is.
CPolygon WavyRing(CVec2 centre, float radius, int points, float waves) {
    CPolygon ring;
    for (int i = 0; i < points; ++i) {
        const float angle = TWO_PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = radius * (1.0f + 0.15f * std::sin(waves * angle) + 0.05f * std::sin(7.3f * angle));
        ring.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return ring;
}

// A comb: long teeth of few points above a base of many, so that long edges
// sit beside short ones, and two teeth touch at a vertex.
CPolygon Comb() {
    CPolygon comb;
    for (int i = 0; i <= 200; ++i)
        comb.push_back({static_cast<float>(i) * 5.0f, 0.0f});
    for (int tooth = 9; tooth >= 0; --tooth) {
        const float x = static_cast<float>(tooth) * 100.0f;
        comb.push_back({x + 90.0f, 700.0f});
        comb.push_back({x + 50.0f, 700.0f});
        comb.push_back({x + 50.0f, 20.0f});
        comb.push_back({x + (tooth == 5 ? 0.0f : 10.0f), 20.0f});
        comb.push_back({x + 10.0f, 700.0f});
    }
    comb.push_back({-3.0f, 700.0f});
    return comb;
}

// Points over the outline's box and round it, its vertices and its edges'
// middles.
std::vector<CVec2> ProbePoints(const CPolygon& outline) {
    const SPolygonBounds box = GetPolygonBounds(outline);
    const float margin = 0.1f * std::max(box.maxX - box.minX, box.maxY - box.minY);
    constexpr int STEPS = 80;
    std::vector<CVec2> points;
    for (int row = 0; row <= STEPS; ++row) {
        for (int column = 0; column <= STEPS; ++column) {
            const float fx = static_cast<float>(column) / STEPS;
            const float fy = static_cast<float>(row) / STEPS;
            points.push_back({box.minX - margin + fx * (box.maxX - box.minX + 2 * margin),
                              box.minY - margin + fy * (box.maxY - box.minY + 2 * margin)});
        }
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const CVec2& a = outline[i];
        const CVec2& b = outline[(i + 1) % outline.size()];
        points.push_back(a);
        points.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    return points;
}

TEST(OutlineIndexTest, EveryPointLiesAndMeasuresAsThePlainLoopsSay) {
    struct SOutlineCase {
        const char* name;
        CPolygon outline;
    };
    const SOutlineCase cases[] = {
        {"wavy ring", WavyRing({5000, 3000}, 2500, 400, 23)},
        {"wavy ring running clockwise",
         [] {
             CPolygon ring = WavyRing({-100, 50}, 40, 300, 11);
             std::ranges::reverse(ring);
             return ring;
         }()},
        {"stepped rectangle", SteppedRect(9.6f, 9.6f, 1300.3f, 700.7f, 50)},
        {"comb", Comb()},
        {"few points", WavyRing({0, 0}, 100, 12, 3)},
    };
    for (const SOutlineCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        COutlineIndex index(tested.outline);
        size_t differing = 0;
        for (const CVec2& point : ProbePoints(tested.outline)) {
            const float plain = std::fabs(SignedDistanceToPolygon(tested.outline, point));
            const bool same =
                index.Classify(point) == ClassifyPointInPolygonList(tested.outline, point) &&
                std::bit_cast<uint32_t>(index.Distance(point)) == std::bit_cast<uint32_t>(plain);
            differing += same ? 0 : 1;
        }
        EXPECT_EQ(differing, 0u);
    }
}

TEST(OutlineIndexTest, AnAreaWithHolesMeasuresAsThePlainLoopsSay) {
    const CPolygon region = WavyRing({1000, 1000}, 900, 500, 17);
    const std::vector<CPolygon> holes = {WavyRing({800, 900}, 120, 200, 9),
                                         SteppedRect(1100, 1000, 1300, 1250, 20),
                                         {},
                                         SteppedRect(1200, 1200, 1250, 1240, 1)};
    CAreaDistance area({region, holes});
    size_t differing = 0;
    for (const CVec2& point : ProbePoints(region)) {
        const float plain = PlainRegionDistance(region, holes, point);
        differing += std::bit_cast<uint32_t>(area.Get(point)) == std::bit_cast<uint32_t>(plain) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
