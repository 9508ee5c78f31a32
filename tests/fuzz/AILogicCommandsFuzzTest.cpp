// libFuzzer checks each input for leaks only while inputs give back all they
// take; a target that keeps something from one input to the next makes it
// give up that check. The AI-logic commands target is run here on its seeds
// as libFuzzer runs it, and the heap is compared around whole rounds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/AILogicCommandsSeedInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// The sanitizers' allocators count the bytes in use exactly; the C
// library's own figures also count the blocks it keeps at hand for reuse, so
// a build without a sanitizer has nothing exact to compare.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

void RunEvery(const std::vector<std::pair<std::string, std::string>>& inputs) {
    for (const auto& input : inputs)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.second.data()), input.second.size());
}

TEST(AILogicCommandsFuzzTest, AnInputLeavesNothingForTheNext) {
    if (__sanitizer_get_current_allocated_bytes == nullptr)
        GTEST_SKIP() << "no exact count of the bytes in use without a sanitizer";
    const auto inputs = AILogicCommandsSeedInputs();
    // What lives for the whole run (the command classes' tables, the
    // checksum lists) is made by the first round.
    RunEvery(inputs);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    for (int round = 0; round < 8; ++round)
        RunEvery(inputs);
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
}

}  // namespace
