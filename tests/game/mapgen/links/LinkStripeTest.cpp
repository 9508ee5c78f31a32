/*
 * Makes link stripes from key points and from description files written to a temporary main
 * storage. The tests follow a description's name from the link, through the fallback name, to the
 * stripe, and the widths from one end of the stripe to the other. Descriptions must be written
 * before the call that reads them, while their folder still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mapgen/links/LinkStripe.h"
#include "tests/game/mapgen/links/Descriptions.h"
#include "tests/support/MainStorageFolder.h"

namespace {

TEST(LinkStripeTest, WidthsRiseFromTheStartEndToTheFinishEnd) {
    CMainStorageFolder folder;
    WriteDescription(folder, "roads\\dirt", 1.0f);
    SRMGraphLink link;
    link.Desc = "roads\\dirt";
    SVectorStripeObject stripe;
    ASSERT_TRUE(MakeLinkStripe(link, "roads\\other", {{0, 0}, {150, 40}, {300, 0}}, 2, 4, stripe));
    // More points than the three key points means that points were added between them, so the loop
    // below checks those widths too.
    ASSERT_GT(stripe.Points.size(), 4u);
    // The widths between key points are smoothed, which rounds off the
    // start; the last key point keeps its width.
    EXPECT_LT(stripe.Points.front().Width, 2.5f);
    EXPECT_EQ(stripe.Points.back().Width, 4.0f);
    // Starting at the start width also proves that no point is narrower than 2.
    float previous = 2.0f;
    for (size_t i = 0; i < stripe.Points.size(); ++i) {
        EXPECT_GE(stripe.Points[i].Width, previous) << i;
        previous = stripe.Points[i].Width;
    }
    EXPECT_EQ(link.Desc, "roads\\dirt");
}

TEST(LinkStripeTest, FallsBackToTheMatchedStripesDescription) {
    const struct {
        const char* what;
        bool fallbackExists;
    } cases[] = {{"the fallback loads", true}, {"neither loads", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainStorageFolder folder;
        if (c.fallbackExists)
            WriteDescription(folder, "roads\\stone", 1.0f);
        SRMGraphLink link;
        link.Desc = "roads\\missing";
        SVectorStripeObject stripe;
        EXPECT_EQ(MakeLinkStripe(link, "roads\\stone", {{0, 0}, {300, 0}}, 2, 2, stripe), c.fallbackExists);
        // The link takes the fallback's name even when that fails to load; only the stripe's name
        // then stays empty.
        EXPECT_EQ(link.Desc, "roads\\stone");
        EXPECT_EQ(stripe.DescName, c.fallbackExists ? "roads\\stone" : "");
    }
}

TEST(LinkStripeTest, TheDescriptionIsReadOnceAndAMissingOneGivesNull) {
    CTRecordCache<SVectorStripeObjectDesc> cache;
    const SVectorStripeObjectDesc* dirt = nullptr;
    {
        CMainStorageFolder folder;
        WriteDescription(folder, "roads\\dirt", 0.5f);
        dirt = GetLinkDescription(cache, "roads\\dirt");
        ASSERT_NE(dirt, nullptr);
        EXPECT_EQ(dirt->Bottom.RelWidth, 0.5f);
        EXPECT_EQ(GetLinkDescription(cache, "roads\\missing"), nullptr);
    }
    // The file has gone with its folder; the cache still has it.
    EXPECT_EQ(GetLinkDescription(cache, "roads\\dirt"), dirt);
}

}  // namespace
