#include <gtest/gtest.h>

#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/game/multiplayer/commands/CommandTestSupport.h"

using NCommandTest::MakeOrder;

namespace {

// A saved game is outside data: an order's target read from it is an object
// of the world, never a command, which could otherwise end up holding itself.
TEST(SavedOrderTargetTest, ACommandSavedAsAnOrdersTargetIsDropped) {
    const SUnitOrder untargeted = MakeOrder(0x41, 1.0f, 2.0f, 0.0f, false, true);
    CRefPtr<IRefCount> command = new CDropPlayerCommand(3);
    const Bytes targetingACommand = SaveObject(
        CRefPtr<IRefCount>(new CUnitCommand(MakeOrder(0x41, 1.0f, 2.0f, 0.0f, false, true, command), 9, 2)));

    CRefPtr<IRefCount> restored = new CUnitCommand;
    LoadObject(targetingACommand, restored);
    EXPECT_EQ(SaveObject(restored), SaveObject(CRefPtr<IRefCount>(new CUnitCommand(untargeted, 9, 2))));

    // An object of the world still comes back as the target.
    CRefPtr<IRefCount> world = new CRandomGenSeed;
    const Bytes targetingTheWorld = SaveObject(
        CRefPtr<IRefCount>(new CUnitCommand(MakeOrder(0x41, 1.0f, 2.0f, 0.0f, false, true, world), 9, 2)));
    CRefPtr<IRefCount> restoredWorld = new CUnitCommand;
    LoadObject(targetingTheWorld, restoredWorld);
    EXPECT_EQ(SaveObject(restoredWorld), targetingTheWorld);
}

}  // namespace
