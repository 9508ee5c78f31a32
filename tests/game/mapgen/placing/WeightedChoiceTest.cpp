// Weighted choice over running sums with a scripted random generator: which
// index a draw gives, that both searches agree, and that a choice draws
// exactly once or, with nothing to choose, not at all.
#include "game/mapgen/placing/WeightedChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"

namespace {

// Registers a scripted generator for each test, so that the remainder behind every choice is known
// in advance and the number of draws can be counted.
class WeightedChoiceTest : public testing::Test {
protected:
    // The index chosen with one scripted draw, for both searches.
    void ExpectChoice(const std::vector<int32_t>& sums, uint32_t drawn, int expected) {
        for (const bool binary : {false, true}) {
            // Setting the script again also starts the draw count anew, which is why one draw is
            // expected in each pass.
            pRandom->SetScript({drawn});
            EXPECT_EQ(ChooseWeightedIndex(sums, binary), expected)
                << "drawn " << drawn << ", binary " << binary;
            EXPECT_EQ(pRandom->Draws(), 1u);
        }
    }

    // Must stay declared before the slot: members are initialised in declaration order, and the
    // slot is built from this pointer.
    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom};
};

// The sums 0, 5, 5 mean weights 0, 5, 0. The remainders 0 to 4 all pass the first sum and stop at
// index 1, so neither the leading nor the trailing zero weight can be hit.
TEST_F(WeightedChoiceTest, AnElementOfWeightZeroIsNeverChosen) {
    for (const uint32_t drawn : {0u, 1u, 4u, 5u, 9u, 0xFFFFFFFFu})
        ExpectChoice({0, 5, 5}, drawn, 1);
}

TEST_F(WeightedChoiceTest, TheDrawIsTakenUnsignedModuloTheTotal) {
    // Both 5 and 12 leave 5 modulo 7, which is past the two sums of 3, while 9 leaves 2, below the
    // first sum.
    ExpectChoice({3, 3, 7}, 5, 2);
    ExpectChoice({3, 3, 7}, 12, 2);
    ExpectChoice({3, 3, 7}, 9, 0);
    // 2^32 - 1 leaves 3, as an unsigned value; taken as -1 it would give 0.
    ExpectChoice({3, 3, 7}, 0xFFFFFFFFu, 2);
}

TEST_F(WeightedChoiceTest, BothSearchesGiveTheFirstSumAboveTheRemainder) {
    const std::vector<std::vector<int32_t>> tables = {
        {1},
        {1, 2},
        {0, 0, 4},
        {3, 3, 7},
        {1, 2, 3, 4, 5},
        {0, 5, 5, 5, 9, 20, 20, 21},
        {10, 10, 10, 10},
        {1, 1, 1, 1, 1, 1, 1, 30},
        {2, 4, 6, 8, 10, 12, 14, 16, 18},
        // Sums that fall, as negative weights in a file make them.
        {5, -10, 3, 8},
        {9, 1, 2, 3, 4, 10},
    };
    for (const std::vector<int32_t>& sums : tables) {
        // Each remainder below the total is tried; drawn as it is, r is its own remainder.
        for (int32_t r = 0; r < sums.back(); ++r) {
            SCOPED_TRACE("r " + std::to_string(r) + " of a total of " + std::to_string(sums.back()));
            pRandom->SetScript({static_cast<uint32_t>(r)});
            const int linear = ChooseWeightedIndex(sums, false);
            const int binary = ChooseWeightedIndex(sums, true);
            EXPECT_EQ(binary, linear);
            // Ends the test before a -1 could be cast to a huge index.
            ASSERT_GE(linear, 0);
            const auto index = static_cast<size_t>(linear);
            EXPECT_GT(sums[index], r);
            // Index 0 has no sum before it to compare with.
            if (index > 0) {
                EXPECT_LE(sums[index - 1], r);
            }
        }
    }
}

// The last sum is the total. When it is zero or negative, as in {4, -4}, or when there are no
// sums, the result is -1 and the scripted value stays unread.
TEST_F(WeightedChoiceTest, NothingToChooseDrawsNothing) {
    const std::vector<std::vector<int32_t>> nothing = {{}, {0}, {0, 0, 0}, {4, -4}, {5, -2, -3}};
    for (const std::vector<int32_t>& sums : nothing) {
        for (const bool binary : {false, true}) {
            pRandom->SetScript({1});
            EXPECT_EQ(ChooseWeightedIndex(sums, binary), -1);
            EXPECT_EQ(pRandom->Draws(), 0u);
        }
    }
}

TEST_F(WeightedChoiceTest, EachChoiceDrawsOnce) {
    // Weights holds running sums, here 1 to 4, so a drawn i picks index i.
    CTWeightVector<int> list;
    list.Elements = {10, 20, 30, 40};
    list.Weights = {1, 2, 3, 4};
    pRandom->SetScript({0, 1, 2, 3});
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ChooseWeightedIndex(list, i % 2 == 0), static_cast<int>(i));
    EXPECT_EQ(pRandom->Draws(), 4u);
    // These four draws go past the end of the script and expect its values from the start again.
    // The parity is swapped, so each index is now found by the other search.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(*ChooseWeightedElement(list, i % 2 != 0), list.Elements[i]);
    EXPECT_EQ(pRandom->Draws(), 8u);
}

TEST_F(WeightedChoiceTest, AnElementIsOnlyGivenWhenTheListHoldsIt) {
    CTWeightVector<std::string> list;
    list.Elements = {"a", "b"};
    list.Weights = {0, 5, 5, 9};

    pRandom->SetScript({4});
    // The addresses are compared: the result points into the list itself and is not a copy.
    EXPECT_EQ(ChooseWeightedElement(list, true), &list.Elements[1]);
    pRandom->SetScript({7});
    EXPECT_EQ(ChooseWeightedElement(list, true), nullptr) << "index 3 lies past the elements";
    // The draw is spent even though the chosen index had no element to give.
    EXPECT_EQ(pRandom->Draws(), 1u);

    list.Weights.clear();
    pRandom->SetScript({0});
    EXPECT_EQ(ChooseWeightedElement(list, false), nullptr);
    EXPECT_EQ(pRandom->Draws(), 0u);
}

TEST_F(WeightedChoiceTest, WithoutARandomGeneratorNothingIsChosen) {
    CRegistrySlot noRandom(GetSingletonGlobal_Hook(), SINGLETON_RANDOM_GEN);
    GetSingletonGlobal_Hook()->Remove(SINGLETON_RANDOM_GEN);
    // The total is 2, so the -1 comes from the lack of a generator and not from empty weights.
    EXPECT_EQ(ChooseWeightedIndex({1, 2}, false), -1);
}

}  // namespace
