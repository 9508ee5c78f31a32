#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kavio/streams/ByteBlock.h"
#include "tests/kavio/streams/PatternBytes.h"

namespace {

constexpr size_t KB = 1024;
constexpr size_t MB = 1024 * KB;

// Fills the whole capacity, in use or not.
void Fill(CByteBlock& block) {
    for (size_t i = 0; i < block.Capacity(); ++i)
        block.Data()[i] = PatternByte(i);
}

// Whether the first count bytes still hold the pattern.
bool Holds(const CByteBlock& block, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (block.Data()[i] != PatternByte(i))
            return false;
    }
    return true;
}

// Small blocks live on the heap and large ones in mappings of their own;
// every move between the two, and every growth or shrink within one, keeps
// each byte of the old capacity that fits, in use or not, as realloc does:
// the structure saver writes past the used size. Each case's block is given
// back at its end, so later cases also take mappings kept from earlier ones.
TEST(ByteBlockTest, ReallocationKeepsEveryByteOfTheOldCapacityThatFits) {
    const std::vector<std::vector<size_t>> cases = {
        {1 * KB, 64 * KB},           // heap to heap
        {64 * KB, 9 * MB},           // heap to a mapping
        {9 * MB, 17 * MB, 40 * MB},  // mapping to larger mappings
        {8 * MB, 8 * MB + 1},        // across a huge-page boundary
        {8 * MB + 1, 10 * MB - 1},   // within the same rounded length
        {20 * MB, 9 * MB},           // a mapping shrinks
        {12 * MB, 100 * KB},         // a mapping back to the heap
        {8 * MB - 1, 8 * MB, 8 * MB - 1},
    };
    for (const std::vector<size_t>& capacities : cases) {
        CByteBlock block;
        block.Reallocate(capacities.front());
        Fill(block);
        block.SetSize(capacities.front() / 3);
        size_t kept = capacities.front();
        for (size_t i = 1; i < capacities.size(); ++i) {
            block.Reallocate(capacities[i]);
            kept = std::min(kept, capacities[i]);
            EXPECT_EQ(block.Capacity(), capacities[i]);
            ASSERT_TRUE(Holds(block, kept)) << capacities[0] << " to " << capacities[i];
            // All of the new capacity can be written.
            block.Data()[capacities[i] - 1] = PatternByte(capacities[i] - 1);
        }
        EXPECT_EQ(block.Size(), capacities.front() / 3);
    }
}

// Growing through Resize zeroes what it adds, on the heap and in a mapping,
// and a freed block starts empty.
TEST(ByteBlockTest, ResizeZeroesWhatItAddsAndFreeEmpties) {
    for (const size_t size : {100 * KB, 9 * MB}) {
        CByteBlock block;
        block.Reallocate(size);
        Fill(block);
        block.SetSize(size / 2);
        block.Resize(size + 10);
        ASSERT_TRUE(Holds(block, size / 2)) << size;
        bool zero = true;
        for (size_t i = size / 2; i < size + 10; ++i)
            zero = zero && block.Data()[i] == 0;
        EXPECT_TRUE(zero) << size;
        EXPECT_EQ(block.Size(), size + 10);
        EXPECT_GE(block.Capacity(), size + 10);
        block.Free();
        EXPECT_EQ(block.Data(), nullptr);
        EXPECT_EQ(block.Size(), 0u);
        EXPECT_EQ(block.Capacity(), 0u);
        block.Resize(5);
        EXPECT_EQ(block.Data()[4], 0);
    }
}

// Mappings given back are kept for later blocks, a bounded number of them;
// live blocks never share one, whatever sizes come and go.
TEST(ByteBlockTest, LiveBlocksNeverShareMemory) {
    constexpr size_t BLOCKS = 6;
    for (const size_t size : {30 * MB, 9 * MB, 21 * MB}) {
        std::vector<CByteBlock> blocks(BLOCKS);
        for (size_t b = 0; b < BLOCKS; ++b) {
            blocks[b].Reallocate(size + b * KB);
            for (size_t i = 0; i < blocks[b].Capacity(); i += KB)
                blocks[b].Data()[i] = static_cast<uint8_t>(b + 1);
        }
        for (size_t b = 0; b < BLOCKS; ++b) {
            bool own = true;
            for (size_t i = 0; i < blocks[b].Capacity(); i += KB)
                own = own && blocks[b].Data()[i] == static_cast<uint8_t>(b + 1);
            EXPECT_TRUE(own) << size << " block " << b;
        }
    }
}

}  // namespace
