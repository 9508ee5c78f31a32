// Ranges cut front to back out of a range buffer.
#include "gfx/buffers/RangeDataBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CVertexRangeBuffer = CRangeDataBuffer<IDirect3DVertexBuffer8>;

// A request fits when it is not negative and the used part plus the count stays within the
// capacity. After 1, 2 and 3 of 10, a request for 4 starts at 6 and fills the buffer.
TEST(RangeDataBufferTest, AllocateCutsRangesUntilTheCapacityIsReached) {
    const struct {
        const char* name;
        int capacity;
        std::vector<int> before;  // counts allocated first, each must fit
        int count;
        bool fits;
        // Compared only when the request fits.
        int start;
    } CASES[] = {
        {"too many behind the used part", 8, {4}, 5, false, 0}, {"exactly the rest", 8, {4}, 4, true, 4},
        {"more than the capacity", 8, {}, 9, false, 0},         {"the whole buffer", 8, {}, 8, true, 0},
        {"nothing, from a full buffer", 8, {8}, 0, true, 8},    {"a negative count", 8, {2}, -1, false, 0},
        {"after several", 10, {1, 2, 3}, 4, true, 6},
    };
    for (const auto& c : CASES) {
        // The empty first argument leaves the range buffer without a Direct3D buffer, since
        // cutting ranges needs only the capacity.
        CComPtr<CVertexRangeBuffer> buffer = new CVertexRangeBuffer({}, c.capacity, 28, 450, 0);
        for (int count : c.before) {
            SBufferRange range;
            ASSERT_TRUE(buffer->Allocate(count, range)) << c.name;
        }
        // No allocation can produce -7, so finding it afterwards proves that a refused request
        // left the caller's range alone. An empty request on a full buffer does succeed, with
        // start 8 and count 0.
        SBufferRange range = {-7, -7};
        EXPECT_EQ(buffer->Allocate(c.count, range), c.fits) << c.name;
        if (c.fits) {
            EXPECT_EQ(range.start, c.start) << c.name;
            EXPECT_EQ(range.count, c.count) << c.name;
        } else {
            EXPECT_EQ(range.start, -7) << c.name << ": a failed allocation changed the range";
            EXPECT_EQ(range.count, -7) << c.name;
        }
    }
}

TEST(RangeDataBufferTest, WithoutADirect3DBufferNothingIsLocked) {
    CComPtr<CVertexRangeBuffer> buffer = new CVertexRangeBuffer({}, 8, 28, 450, BUFFER_KIND_DYNAMIC);
    SBufferRange range;
    // The range is valid and not empty, so the null from Lock comes from the absent Direct3D
    // buffer alone.
    ASSERT_TRUE(buffer->Allocate(8, range));
    EXPECT_EQ(buffer->Lock(range.start, range.count), nullptr);
    EXPECT_EQ(buffer->Unlock(), 0);
}

}  // namespace
