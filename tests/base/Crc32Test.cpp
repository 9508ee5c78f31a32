#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Crc32.h"

namespace {

TEST(Crc32Test, KnownValues) {
    const char* check = "123456789";
    EXPECT_EQ(Crc32(0, check, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32(0, "", 0), 0u);
    EXPECT_EQ(Crc32(0, "a", 1), 0xE8B7BE43u);
    const char* fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Crc32(0, fox, std::strlen(fox)), 0x414FA339u);
}

TEST(Crc32Test, RunsOverSeveralBuffers) {
    const char* check = "123456789";
    EXPECT_EQ(Crc32(Crc32(0, check, 4), check + 4, 5), 0xCBF43926u);
}

// Long buffers are folded sixteen bytes at a time and their tail finished
// byte by byte: every length around the block and lane sizes, at every
// alignment, from several running values, must agree with zlib.
TEST(Crc32Test, AgreesWithZlibAtEveryLengthAlignmentAndRunningValue) {
    std::vector<uint8_t> bytes(4096 + 64);
    uint32_t seed = 12345;
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    const uint32_t starts[] = {0u, 0xCBF43926u, 0xFFFFFFFFu, 0x80000001u};
    for (uint32_t start : starts)
        for (size_t offset = 0; offset < 16; ++offset)
            for (size_t length = 0; length <= 300; ++length) {
                const uint8_t* at = bytes.data() + offset;
                ASSERT_EQ(Crc32(start, at, length), crc32_z(start, at, length))
                    << "start " << start << " offset " << offset << " length " << length;
            }
    for (size_t length : {1023u, 1024u, 4096u, 4095u + 64u}) {
        ASSERT_EQ(Crc32(0, bytes.data(), length), crc32_z(0, bytes.data(), length)) << length;
        // Split anywhere, the running value carries over.
        for (size_t split : {1u, 15u, 64u, 65u, 1000u})
            ASSERT_EQ(Crc32(Crc32(0, bytes.data(), split), bytes.data() + split, length - split),
                      crc32_z(0, bytes.data(), length))
                << length << " split at " << split;
    }
}

TEST(Crc32Test, NullBufferGivesZeroWhateverTheRunningValue) {
    EXPECT_EQ(Crc32(0xCBF43926u, nullptr, 10), 0u);
    EXPECT_EQ(Crc32(0, nullptr, 0), 0u);
}

}  // namespace
