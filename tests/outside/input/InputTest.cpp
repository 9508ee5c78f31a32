/*
 * Checks the input object's separate paths: posted messages come out of GetCommand, mouse events
 * out of GetMessage, and wheel turns out of axis objects. Both queues give back the oldest entry
 * first and return false once empty. Axes share one record of the turns already taken, so the
 * order in which they are read matters.
 */
#include "outside/input/Input.h"

#include <gtest/gtest.h>

namespace {

TEST(InputTest, PostedMessagesComeBackAsCommandsInOrder) {
    CRefPtr<IInput> input = new CInput;
    SMainLoopCommand command = {-1, 0};
    EXPECT_FALSE(input->GetCommand(command));
    input->PostMessage(0x100014, 7);
    // The parameter packs three numbers, 3, 1 and 5, into 0x30105 and must arrive as that same
    // single value.
    input->PostMessage(0x110007, (3 << 16) | (1 << 8) | 5);
    ASSERT_TRUE(input->GetCommand(command));
    EXPECT_EQ(command.id, 0x100014);
    EXPECT_EQ(command.param, 7);
    ASSERT_TRUE(input->GetCommand(command));
    EXPECT_EQ(command.id, 0x110007);
    EXPECT_EQ(command.param, 0x30105);
    EXPECT_FALSE(input->GetCommand(command));
    SInputMessage message = {};
    EXPECT_FALSE(input->GetMessage(message));  // a posted message is no input event
}

TEST(InputTest, MouseEventsBecomeMessages) {
    CRefPtr<IInput> input = new CInput;
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, 12, 128, 1000, (20 << 16) | 10);
    // The 0x4000 bit stays part of the code the reader receives, so 12 and 12 | 0x4000 remain
    // distinct.
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, 12 | 0x4000, 0, 1010, (20 << 16) | 10);
    SInputMessage message = {};
    ASSERT_TRUE(input->GetMessage(message));
    EXPECT_EQ(message.code, 12);
    EXPECT_EQ(message.state, 128);
    EXPECT_EQ(message.time, 1000u);
    EXPECT_EQ(message.position, (20 << 16) | 10);
    ASSERT_TRUE(input->GetMessage(message));
    EXPECT_EQ(message.code, 12 | 0x4000);
    EXPECT_FALSE(input->GetMessage(message));
}

// The wheel's events carry the running total of its turns, 120 a notch. Any
// axis takes the turns made since any axis last took them, so a screen that
// comes to the front hears nothing of what was turned before.
TEST(InputTest, TheWheelAxisGivesTheNotchesTurnedSinceTheyWereLastTaken) {
    CRefPtr<IInput> input = new CInput;
    EXPECT_EQ(input->GetAxis("joystick", 1.0f), nullptr);
    // The second argument multiplies what the axis returns, so equal turns count double on the
    // other axis.
    CRefPtr<IInputAxis> front = input->GetAxis("mouse_wheel", 1.0f);
    CRefPtr<IInputAxis> behind = input->GetAxis("mouse_wheel", 2.0f);
    ASSERT_TRUE(front && behind);
    EXPECT_EQ(front->GetValue(), 0.0f);
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, INPUT_CODE_MOUSE_WHEEL, 240, 0, 0);
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, INPUT_CODE_MOUSE_WHEEL, 360, 0, 0);
    // Totals are not added up: the last one, 360, less the 0 taken before is three notches,
    // whereas summing both events would give five.
    EXPECT_EQ(front->GetValue(), 3.0f);
    EXPECT_EQ(behind->GetValue(), 0.0f);
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, INPUT_CODE_MOUSE_WHEEL, 120, 0, 0);
    // The total fell from 360 to 120, which is -240 or two notches back, and this axis's factor of
    // 2 makes it -4.
    EXPECT_EQ(behind->GetValue(), -4.0f);
    EXPECT_EQ(front->GetValue(), 0.0f);
}

TEST(InputTest, DevicesAreEnabledUntilSwitchedOff) {
    CRefPtr<IInput> input = new CInput;
    EXPECT_TRUE(input->IsDeviceEnabled(INPUT_DEVICE_MOUSE));
    input->SetDeviceMode(INPUT_DEVICE_MOUSE, false);
    EXPECT_FALSE(input->IsDeviceEnabled(INPUT_DEVICE_MOUSE));
    // Switching the mouse off must not affect another device, and one that was never set counts as
    // enabled.
    EXPECT_TRUE(input->IsDeviceEnabled(1));
    input->SetDeviceMode(INPUT_DEVICE_MOUSE, true);
    EXPECT_TRUE(input->IsDeviceEnabled(INPUT_DEVICE_MOUSE));
}

}  // namespace
