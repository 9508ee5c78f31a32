// Reading global variables as numbers, through the registry of a program that
// carries Kavio.
#include "base/GlobalVar.h"

#include <gtest/gtest.h>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

namespace {

TEST(GlobalVarTest, IntegersAreReadWithPercentIAndTheDefaultOnlyWhenMissing) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    ASSERT_NE(vars, nullptr);
    const struct {
        const char* text;  // null: not set
        int expected;
    } cases[] = {{"12", 12},      {"-3", -3},  {"0x10", 16}, {"010", 8},
                 {"7 apples", 7}, {"text", 0}, {"", 0},      {nullptr, 42}};
    for (const auto& c : cases) {
        if (c.text != nullptr)
            vars->SetVar("test.number", c.text);
        else
            vars->RemoveVar("test.number");
        EXPECT_EQ(GetGlobalVarInt("test.number", 42), c.expected) << (c.text ? c.text : "unset");
    }
    vars->RemoveVar("test.number");
}

}  // namespace
