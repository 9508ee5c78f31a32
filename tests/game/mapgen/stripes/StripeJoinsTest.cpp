/*
 * Checks that joining one stripe onto another extends the first by two control points placed along
 * the second and cross-fades the two. The tests lay the stripes with MakeStripe, call JoinStripes
 * and read the control points and key points back. Key points follow the control points in number
 * and order, so a result is looked up by its place counted from the joined end. Key pointers
 * gathered before a join are not used after it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/mapgen/stripes/StripeJoins.h"
#include "tests/game/mapgen/stripes/StripeSamples.h"

namespace {

// The pointers lead into stripe.Points, so writing through them changes the stripe, and they go
// stale once that vector is resized or reallocated.
std::vector<SVSOPoint*> KeyPoints(SVectorStripeObject& stripe) {
    std::vector<SVSOPoint*> keys;
    for (const size_t i : KeyIndices(stripe.Points))
        keys.push_back(&stripe.Points[i]);
    return keys;
}

std::vector<CVec3> Reversed(std::vector<CVec3> points) { return {points.rbegin(), points.rend()}; }

// Compares the plan position only; z is left out.
void ExpectSamePoint(const CVec3& actual, const CVec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
}

TEST(StripeJoinsTest, RunsOnIntoTheOtherStripeAndFades) {
    // A meets B where B starts (or ends) at (600, 0); B runs north from
    // there, so A runs on through (600, 300) to (600, 600).
    const std::vector<CVec3> eastToJunction = {{0, 0, 0}, {300, 0, 0}, {600, 0, 0}};
    const std::vector<CVec3> north = {{600, 0, 0}, {600, 300, 0}, {600, 600, 0}, {600, 900, 0}};
    const CVec3 near = {600, 300, 0};
    const CVec3 far = {600, 600, 0};
    const struct {
        const char* name;
        bool joinedAtFront, ontoAtFront;
    } cases[] = {
        {"back onto front", false, true},
        {"back onto back", false, false},
        {"front onto front", true, true},
        {"front onto back", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVectorStripeObject joined = MakeStripe(c.joinedAtFront ? Reversed(eastToJunction) : eastToJunction);
        SVectorStripeObject onto = MakeStripe(c.ontoAtFront ? north : Reversed(north));
        // Distinct key widths on B, from its joined end: 20, 30, then 40.
        std::vector<SVSOPoint*> ontoKeys = KeyPoints(onto);
        ASSERT_EQ(ontoKeys.size(), 4u);
        // k counts from the joined end in either direction, so the key for (600, 600), k = 2, gets
        // 10 * 3 = 30, the width expected at A's new end.
        for (size_t k = 0; k < ontoKeys.size(); ++k)
            ontoKeys[c.ontoAtFront ? k : ontoKeys.size() - 1 - k]->Width = 10.0f * static_cast<float>(k + 1);
        std::vector<SVSOPoint*> joinedKeys = KeyPoints(joined);
        ASSERT_EQ(joinedKeys.size(), 3u);
        (c.joinedAtFront ? joinedKeys.front() : joinedKeys.back())->Opacity = 0.5f;

        ASSERT_TRUE(JoinStripes(joined, c.joinedAtFront, onto, c.ontoAtFront));

        ASSERT_EQ(joined.ControlPoints.size(), 5u);
        std::vector<CVec3> controls = joined.ControlPoints;
        std::vector<SVSOPoint*> keys = KeyPoints(joined);
        ASSERT_EQ(keys.size(), 5u);
        // A join at the front puts the new points before the old ones, the far one first. Turning
        // both lists round brings the old end to index 2 and the new points to 3 and 4, so the
        // checks below serve all four cases.
        if (c.joinedAtFront) {
            controls = Reversed(controls);
            keys = {keys.rbegin(), keys.rend()};
        } else {
            // The new end lies outside the width smoothing.
            EXPECT_EQ(keys[4]->Width, 30);
        }
        ExpectSamePoint(controls[3], near);
        ExpectSamePoint(controls[4], far);
        // The first new key carries on the 0.5 set at A's joined end; the second has faded to 0.
        EXPECT_EQ(keys[2]->Opacity, 0.5f);
        EXPECT_EQ(keys[3]->Opacity, 0.5f);
        EXPECT_EQ(keys[4]->Opacity, 0);

        ontoKeys = KeyPoints(onto);
        ASSERT_EQ(ontoKeys.size(), 4u);
        if (!c.ontoAtFront)
            ontoKeys = {ontoKeys.rbegin(), ontoKeys.rend()};
        // B fades in from the junction: its key there drops to 0 and the others keep the opacity 1
        // from MakeStripe.
        EXPECT_EQ(ontoKeys[0]->Opacity, 0);
        for (size_t k = 1; k < ontoKeys.size(); ++k)
            EXPECT_EQ(ontoKeys[k]->Opacity, 1) << k;
    }
}

TEST(StripeJoinsTest, JoinsOntoShortOrEmptyStripes) {
    const struct {
        const char* name;
        std::vector<CVec3> ontoControls;
        CVec3 near, far;
    } cases[] = {
        // Two control points: A crosses B to its far end.
        {"two control points", {{600, 0, 0}, {600, 300, 0}}, {600, 150, 0}, {600, 300, 0}},
        {"one control point", {{5, 5, 0}}, {5, 5, 0}, {5, 5, 0}},
        {"no control point", {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVectorStripeObject joined = MakeStripe({{0, 0, 0}, {300, 0, 0}, {600, 0, 0}});
        SVectorStripeObject onto = MakeStripe(c.ontoControls);
        // The join may change B's opacities but not its number of points, which is 0 for one
        // control point or none.
        const size_t ontoPoints = onto.Points.size();
        ASSERT_TRUE(JoinStripes(joined, false, onto, true));
        ASSERT_EQ(joined.ControlPoints.size(), 5u);
        ExpectSamePoint(joined.ControlPoints[3], c.near);
        ExpectSamePoint(joined.ControlPoints[4], c.far);
        EXPECT_EQ(onto.Points.size(), ontoPoints);
        if (!onto.Points.empty()) {
            EXPECT_EQ(KeyPoints(onto)[0]->Opacity, 0);
        }
    }
}

TEST(StripeJoinsTest, StartsAnEmptyStripeFromTheJoin) {
    SVectorStripeObject joined;
    SVectorStripeObject onto = MakeStripe({{600, 0, 0}, {600, 300, 0}, {600, 600, 0}});
    ASSERT_TRUE(JoinStripes(joined, true, onto, true));
    ASSERT_EQ(joined.ControlPoints.size(), 2u);
    // Joined at the front, the stripe starts at the far point and runs back to the near one. With
    // no old points there are just these two.
    ExpectSamePoint(joined.ControlPoints[0], {600, 600, 0});
    ExpectSamePoint(joined.ControlPoints[1], {600, 300, 0});
    const std::vector<SVSOPoint*> keys = KeyPoints(joined);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->Opacity, 0);
    EXPECT_EQ(keys[1]->Opacity, 1);
}

}  // namespace
