#include "game/mapgen/creation/SettingFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

CTWeightVector<std::string> Fields(std::vector<std::string> names, std::vector<int32_t> sums) {
    return {std::move(names), std::move(sums)};
}

TEST(SettingFieldsTest, OnlyFieldsTheTemplateLacksJoinWithTheirOwnWeights) {
    CTWeightVector<std::string> fields = Fields({"random\\Wood", "random\\meadow"}, {2, 5});
    // Single weights 4, 1 and 6 as running sums.
    MergeSettingFields(
        Fields({"Random\\wood", "random\\swamp", "RANDOM\\MEADOW", "random\\rocks"}, {4, 5, 11, 17}), fields);
    EXPECT_EQ(fields.Elements,
              (std::vector<std::string>{"random\\Wood", "random\\meadow", "random\\swamp", "random\\rocks"}));
    EXPECT_EQ(fields.Weights, (std::vector<int32_t>{2, 5, 6, 12}));

    CTWeightVector<std::string> empty;
    MergeSettingFields(Fields({"a", "b"}, {3, 4}), empty);
    EXPECT_EQ(empty.Weights, (std::vector<int32_t>{3, 4}));
    // A setting whose weights run short stops where they end.
    CTWeightVector<std::string> shortened;
    MergeSettingFields(Fields({"a", "b"}, {3}), shortened);
    EXPECT_EQ(shortened.Elements, std::vector<std::string>{"a"});
}

TEST(SettingFieldsTest, HugeWeightsWrapAsTheRecordsSumThem) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    CTWeightVector<std::string> fields = Fields({"a"}, {MAX});
    // Single weights MAX and 1, whose running sum has wrapped.
    MergeSettingFields(Fields({"b", "c"}, {MAX, MIN}), fields);
    EXPECT_EQ(fields.Weights, (std::vector<int32_t>{MAX, -2, -1}));
}

// A setting file may hold any number of fields: sixty thousand, half of
// them repeating the template's in other cases, merge in one pass.
TEST(SettingFieldsTest, ManyFieldsMergeByTheirLoweredNames) {
    constexpr int32_t COUNT = 60000;
    CTWeightVector<std::string> fields;
    CTWeightVector<std::string> setting;
    for (int32_t i = 0; i < COUNT; ++i) {
        fields.Elements.push_back("field" + std::to_string(2 * i));
        fields.Weights.push_back(i + 1);
        setting.Elements.push_back((i % 2 == 0 ? "FIELD" : "Field") + std::to_string(i));
        setting.Weights.push_back(2 * (i + 1));
    }
    CTWeightVector<std::string> expected = fields;
    for (int32_t i = 1; i < COUNT; i += 2) {
        // Odd names are new; each weighs 2, after the template's COUNT.
        expected.Elements.push_back(setting.Elements[static_cast<size_t>(i)]);
        expected.Weights.push_back(expected.Weights.back() + 2);
    }
    MergeSettingFields(setting, fields);
    EXPECT_EQ(fields.Elements, expected.Elements);
    EXPECT_EQ(fields.Weights, expected.Weights);
}

}  // namespace
