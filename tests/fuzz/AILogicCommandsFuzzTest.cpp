// libFuzzer checks each input for leaks only while inputs give back all they
// take; a target that keeps something from one input to the next makes it
// give up that check. The AI-logic commands target is run here on its seeds
// as libFuzzer runs it, and the heap is compared around whole rounds.
#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/AILogicCommandsSeedInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunEvery(const std::vector<std::pair<std::string, std::string>>& inputs) {
    for (const auto& input : inputs)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.second.data()), input.second.size());
}

TEST(AILogicCommandsFuzzTest, AnInputLeavesNothingForTheNext) {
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
