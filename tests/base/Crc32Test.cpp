#include <gtest/gtest.h>

#include <cstring>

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

TEST(Crc32Test, NullBufferGivesZeroWhateverTheRunningValue) {
    EXPECT_EQ(Crc32(0xCBF43926u, nullptr, 10), 0u);
    EXPECT_EQ(Crc32(0, nullptr, 0), 0u);
}

}  // namespace
