/*
 * Checks the two-way conversion between unit class codes and their names: the listed codes must
 * give non-empty names that convert back to the same code. Fixed pairs are tested as well, because
 * two swapped names would still pass a round trip. An unknown name gives -1 and an unknown code
 * gives an empty string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/mapgen/records/UnitClassNames.h"

namespace {

// The codes of the table, in its order.
constexpr int32_t CODES[] = {
    0,       1,       2,       3,       4,        6,        0x20001,  0x20002,  0x20003, 0x20004,
    0x20005, 0x20006, 0x40001, 0x40002, 0x40003,  0x40004,  0x40005,  0x40006,  0x40007, 0x40008,
    0x80001, 0x80002, 0x80003, 0x80004, 0x100001, 0x100002, 0x100003, 0x100004,
};

TEST(UnitClassNamesTest, EveryCodeHasANameThatReadsBack) {
    for (int32_t code : CODES) {
        const std::string name = UnitClassName(code);
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_EQ(UnitClassCode(name), code) << name;
    }
}

TEST(UnitClassNamesTest, NamesMatchInAnyCaseButOnlyWithSingleBlanks) {
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"artillery gun", 0x40001}, {"ARTILLERY GUN", 0x40001}, {"Artillery gUn", 0x40001},
        {"artillery  gun", -1},     {"squad snipers", 6},       {"spg aagun", 0x80004},
        {"armor super", 0x100004},  {"trn_carrier", -1},        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitClassCode(c.name), c.code) << c.name;
}

// 5 falls in the gap between 4 and 6, while 0x10001 and 0x200001 carry a high bit that no listed
// code has.
TEST(UnitClassNamesTest, CodesOutsideTheTableHaveNoName) {
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {
        {5, ""}, {6, "squad snipers"}, {0x10001, ""}, {0x200001, ""}, {0x40001, "artillery gun"}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitClassName(c.code), c.name) << c.code;
    // An unknown class written out reads back as unknown.
    EXPECT_EQ(UnitClassCode(UnitClassName(-1)), -1);
}

}  // namespace
