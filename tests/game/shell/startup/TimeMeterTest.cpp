/*
 * Checks that Print writes one debugger line with the stretch's name and a whole number; the
 * pattern must match the whole output, so a line from Mark would fail it.
 */
#include "game/shell/startup/TimeMeter.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/DebugOutputCapture.h"

namespace {

TEST(TimeMeterTest, PrintsEachStretchByName) {
    const CDebugOutputCapture output;
    CTimeMeter meter;
    meter.Print("random & cmd line");
    meter.Mark();
    meter.Print("resource system");
    EXPECT_TRUE(
        std::regex_match(output.Text(), std::regex("\\*\\*\\* Time meter for \"random & cmd line\" = \\d+\n"
                                                   "\\*\\*\\* Time meter for \"resource system\" = \\d+\n")))
        << output.Text();
}

}  // namespace
