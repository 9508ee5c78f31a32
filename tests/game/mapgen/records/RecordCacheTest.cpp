#include <gtest/gtest.h>

#include <string>

#include "game/map/stripes/VectorStripeObjectDesc.h"
#include "game/mapgen/records/RecordCache.h"

namespace {

TEST(RecordCacheTest, ANewNameGetsADefaultRecordThatStaysFilled) {
    CTRecordCache<SVectorStripeObjectDesc> cache;
    SVectorStripeObjectDesc& road = cache.Get("roads\\dirt");
    EXPECT_EQ(road, SVectorStripeObjectDesc());
    road.Priority = 4;
    road.AmbientSound = "gravel";

    // Names are compared exactly: another case is another record.
    EXPECT_EQ(cache.Get("Roads\\Dirt"), SVectorStripeObjectDesc());
    // Far more names than the room set aside at first, so the table grows.
    for (int i = 0; i < 300; ++i)
        cache.Get("roads\\" + std::to_string(i)).Type = i;

    EXPECT_EQ(&cache.Get("roads\\dirt"), &road);
    EXPECT_EQ(road.Priority, 4);
    EXPECT_EQ(road.AmbientSound, "gravel");
    EXPECT_EQ(cache.Get("roads\\299").Type, 299);
}

}  // namespace
