/*
 * Checks the two tables that turn the visual and game kinds of the XML lists into codes and back,
 * including what happens to names and codes that are in neither.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/database/ObjectKinds.h"

namespace {

TEST(ObjectKindsTest, EveryNameMapsToItsCodeAndBack) {
    const struct {
        const char* name;
        int32_t code;
    } visual[] = {{"unknown", 0}, {"sprite", 1}, {"mesh", 2}, {"effect", 3}, {"nonvisual", 100}};
    for (const auto& kind : visual) {
        EXPECT_EQ(VisualTypeCode(kind.name), kind.code) << kind.name;
        EXPECT_STREQ(VisualTypeName(kind.code), kind.name);
    }
    // The codes have gaps, from 12 to 15 to 17 to 100, so a name's place in the table is not its
    // code.
    const struct {
        const char* name;
        int32_t code;
    } game[] = {{"unknown", 0},      {"unit", 1},     {"building", 2},  {"fortification", 3},
                {"entrenchment", 4}, {"tank_pit", 5}, {"bridge", 6},    {"mine", 7},
                {"object", 8},       {"fence", 9},    {"terraobj", 10}, {"effect", 11},
                {"projectile", 12},  {"squad", 15},   {"flag", 17},     {"sound", 100}};
    for (const auto& kind : game) {
        EXPECT_EQ(GameTypeCode(kind.name), kind.code) << kind.name;
        EXPECT_STREQ(GameTypeName(kind.code), kind.name);
    }
}

TEST(ObjectKindsTest, UnknownNamesReadAsZeroAndUnnamedCodesWriteEmpty) {
    // Names must match whole and by case: "Mesh" and "sprites" fail, and so does "tank pit" with a
    // space for the underscore.
    for (const char* name : {"Mesh", "tank pit", "", "sprites"}) {
        EXPECT_EQ(VisualTypeCode(name), 0) << name;
        EXPECT_EQ(GameTypeCode(name), 0) << name;
    }
    EXPECT_EQ(GameTypeCode(nullptr), 0);
    // These codes lie in the gaps or outside the tables. They give an empty string rather than
    // null, so callers can use the result as text.
    for (int32_t code : {13, 14, 16, 18, 99, -1})
        EXPECT_STREQ(GameTypeName(code), "") << code;
    for (int32_t code : {4, 99, 101})
        EXPECT_STREQ(VisualTypeName(code), "") << code;
}

}  // namespace
