/*
 * Checks that a replacement debug output sink takes the texts until the sink returned by
 * SetDebugOutputSink is installed again, and that a null text adds nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/DebugOutput.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

TEST(DebugOutputTest, ASinkTakesTheTextsUntilThePreviousOneIsPutBack) {
    // Installed first, so that it is the sink put back below and receives the last text.
    const CDebugOutputCapture outer;
    std::vector<std::string> captured;
    DebugOutputSink previous = SetDebugOutputSink([&](const char* text) { captured.emplace_back(text); });
    OutputDebugStringA("New module \"UI\" of version 0x100 loaded\n");
    OutputDebugStringA(nullptr);
    SetDebugOutputSink(std::move(previous));
    OutputDebugStringA("after\n");
    EXPECT_EQ(captured, std::vector<std::string>{"New module \"UI\" of version 0x100 loaded\n"});
    EXPECT_EQ(outer.Text(), "after\n");
}

}  // namespace
