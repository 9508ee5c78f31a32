/*
 * Builds a stripe from a named description file and a path of planar points, and checks which
 * parts of an already used stripe are replaced. On success the description, its name and the
 * control points are new, the sampled points are gone and the ID stays; on failure the stripe
 * keeps what it had. Each case writes its file into a temporary storage folder first, because the
 * description is looked up there by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mapgen/stripes/StripeFromPath.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/TreeTestSupport.h"

namespace {

SVectorStripeObjectDesc Gravel() {
    SVectorStripeObjectDesc desc;
    desc.Type = 1;
    desc.Bottom = {.NumCells = 2, .Texture = "roads\\gravel"};
    desc.BottomBorders = {{.OpacityCenter = 90, .Texture = "roads\\verge"}};
    desc.Layers = {{.Texture = "roads\\ruts"}, {.NumCells = 6, .Texture = "roads\\dust", .RelWidth = 1.5f}};
    desc.Passability = 0.75f;
    desc.MiniMapCenterColor = 0xFF808080;
    desc.AmbientSound = "crunch";
    desc.SoilParams = 3;
    return desc;
}

// Takes the description by value because the serializer, which also reads, needs a modifiable
// record.
std::string DescriptionFile(SVectorStripeObjectDesc desc) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecordAlt(tree, VSO_DESCRIPTION_ELEMENT, desc); });
}

// A stripe that has been something else before.
SVectorStripeObject Earlier() {
    // The fields set here differ from a fresh stripe's, so anything left over or wrongly cleared
    // shows in the checks.
    SVectorStripeObject stripe;
    stripe.Type = 9;
    stripe.AmbientSound = "river";
    stripe.DescName = "rivers\\old";
    stripe.Points = {SVSOPoint()};
    stripe.ControlPoints = {{5, 5, 5}};
    stripe.ID = 17;
    return stripe;
}

// The path is planar, so the height of every control point must be 0. Exact comparison works
// because kept points are copied, not computed.
void ExpectPoints(const std::vector<CVec3>& points, const std::vector<CVec2>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
        EXPECT_EQ(points[i].z, 0.0f) << i;
    }
}

// Distance is measured from the last kept point, and exactly √2 still counts as near: (1, 1) is
// dropped after (0, 0), and (6, 6) after (5, 5). The end of a path gets no special treatment, so
// the path ending at (11, 0) gives a stripe ending at (10, 0).
TEST(StripeFromPathTest, ThePathBecomesTheControlPointsOfTheDescribedStripe) {
    const struct {
        const char* what;
        std::vector<CVec2> path;
        std::vector<CVec2> kept;
    } cases[] = {
        {"no points", {}, {}},
        {"one point", {{3, 4}}, {{3, 4}}},
        {"spread points", {{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        // The first of each run within √2 of the point kept before stays.
        {"runs of near duplicates",
         {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {5.5f, 5.5f}, {6, 6}, {9, 9}},
         {{0, 0}, {5, 5}, {9, 9}}},
        {"a run at the end", {{0, 0}, {10, 0}, {10.5f, 0}, {11, 0}}, {{0, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainStorageFolder folder;
        // The name "roads\gravel" leads to this file: its backslash separates folders, and the
        // storage root and the extension are added.
        folder.Write("data/roads/gravel.xml", DescriptionFile(Gravel()));
        SVectorStripeObject stripe = Earlier();
        ASSERT_TRUE(MakeStripeFromPath(stripe, "roads\\gravel", c.path));
        // The cast limits the comparison to the description part; name, points and ID are checked
        // one by one below.
        EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(stripe), Gravel());
        EXPECT_EQ(stripe.DescName, "roads\\gravel");
        EXPECT_TRUE(stripe.Points.empty());
        EXPECT_EQ(stripe.ID, 17);
        ExpectPoints(stripe.ControlPoints, c.kept);
    }
}

TEST(StripeFromPathTest, ADescriptionFileWithoutTheElementGivesTheDefaults) {
    CMainStorageFolder folder;
    // Well-formed XML, so loading succeeds. The Type of the other element must not be picked up,
    // and the stripe's earlier Type of 9 must give way to the default.
    folder.Write("data/roads/bare.xml", "<?xml version=\"1.0\"?><base><Other Type=\"3\"/></base>");
    SVectorStripeObject stripe = Earlier();
    ASSERT_TRUE(MakeStripeFromPath(stripe, "roads\\bare", {{1, 2}}));
    EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(stripe), SVectorStripeObjectDesc());
    EXPECT_EQ(stripe.DescName, "roads\\bare");
}

// The description has to load before the stripe is touched. The file of the last case is valid and
// lies beside the storage folder, so that case fails because of its name and not for want of a
// file.
TEST(StripeFromPathTest, AnUnloadableDescriptionLeavesTheStripeAsItWas) {
    const struct {
        const char* what;
        const char* descName;
        const char* file;  // below the temporary folder; the storage is "data"
        const char* contents;
    } cases[] = {
        {"a missing file", "roads\\missing", nullptr, ""},
        {"a file that does not parse", "roads\\broken", "data/roads/broken.xml",
         "<base><VSODescription Type="},
        {"a name leaving the storage", "..\\outside", "outside.xml", "<base><VSODescription/></base>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainStorageFolder folder;
        if (c.file != nullptr)
            folder.Write(c.file, std::string(c.contents));
        SVectorStripeObject stripe = Earlier();
        EXPECT_FALSE(MakeStripeFromPath(stripe, c.descName, {{0, 0}, {10, 10}}));
        const SVectorStripeObject earlier = Earlier();
        EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(stripe),
                  static_cast<const SVectorStripeObjectDesc&>(earlier));
        EXPECT_EQ(stripe.DescName, earlier.DescName);
        EXPECT_EQ(stripe.Points.size(), 1u);
        ASSERT_EQ(stripe.ControlPoints.size(), 1u);
        // A control point made from the path would have height 0, so 5 identifies the old point.
        EXPECT_EQ(stripe.ControlPoints[0].z, 5.0f);
        EXPECT_EQ(stripe.ID, earlier.ID);
    }
}

}  // namespace
