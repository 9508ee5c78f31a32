// The states the program sets one by one go straight to the device.
#include <string>
#include <vector>

#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

using EngineStateTest = CBufferEngineFixture;

// The compare function is sent before the mode is checked, so false does not mean that nothing
// changed: mode -1 with compare 8 still sets state 23 to 8. Only modes 0 to 2 go on to state 7.
// Compare 0 is sent as 4, other values as given.
TEST_F(EngineStateTest, TheDepthModeSetsItsCompareFunctionEvenWhenTheModeIsRefused) {
    const struct {
        int mode;
        int compare;
        bool accepted;
        Lines states;
    } CASES[] = {
        {3, 0, false, {"SetRenderState 23 4"}},
        {-1, 8, false, {"SetRenderState 23 8"}},
        {0, 0, true, {"SetRenderState 23 4", "SetRenderState 7 0"}},
        {1, 2, true, {"SetRenderState 23 2", "SetRenderState 7 1"}},
        {2, 0, true, {"SetRenderState 23 4", "SetRenderState 7 2"}},
    };
    for (const auto& c : CASES) {
        d3d->log.clear();
        EXPECT_EQ(engine->SetDepthMode(c.mode, c.compare), c.accepted) << c.mode;
        EXPECT_EQ(d3d->log, c.states) << c.mode << " " << c.compare;
    }
}

}  // namespace
