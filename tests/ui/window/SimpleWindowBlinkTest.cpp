// Blinking after clicks, and its colours over time.
#include <gtest/gtest.h>

#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

// Checks which clicks start a blink and what colour Update leaves in nBlinkColor at a given time.
// A click is a press and a release at one point inside the window. The blink takes its start from
// the fake clock, and its default length, sub-step and colours from global variables. Those are
// slots bound to a scope, so a test creates them before the calls that read them.
class CSimpleWindowBlinkTest : public CWindowFixture {
protected:
    CSimpleWindowBlinkTest() {
        oWindow.oScreenRect = {0, 0, 8, 8};
        oWindow.vStates[0].subStates[UI_APPEARANCE_NORMAL].Specular = 0xFF00FF00;
    }
    void Click() {
        const CVec2 point = {4, 4};
        oWindow.OnButtonDown(&point, 1);
        oWindow.OnButtonUp(&point, 1);
    }
    DWORD ColourAt(unsigned time) {
        oWindow.Update(&time);
        return oWindow.nBlinkColor;
    }

    CExposedWindow oWindow;
    CGlobalVarSlot oBlinkTime{"BlinkTime", "300"};
};

TEST_F(CSimpleWindowBlinkTest, AClickBlinksOneStateWindowsOrEveryWindowThatAsks) {
    struct SCase {
        int blink;
        size_t states;
        bool blinks;
    };
    // The value 1 blinks with one state but not with two, 2 and 3 blink with two states as well,
    // and 0 does not blink.
    for (const SCase& tested :
         {SCase{1, 1, true}, SCase{1, 2, false}, SCase{2, 2, true}, SCase{3, 2, true}, SCase{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "Blink " << tested.blink << ", states " << tested.states);
        oWindow.vStates.resize(tested.states);
        oWindow.bBlinking = false;
        oWindow.nBlink = tested.blink;
        oManagers.pTimer->nRealTime = 1000;
        Click();
        EXPECT_EQ(oWindow.bBlinking, tested.blinks);
        if (tested.blinks) {
            EXPECT_EQ(oWindow.nBlinkDuration, 300u);
            EXPECT_EQ(oWindow.nBlinkStart, 1000u);
            EXPECT_EQ(oWindow.nBlinkColorIndex, 0);
        }
    }
}

TEST_F(CSimpleWindowBlinkTest, ColoursAlternateBySubStepsUntilTheEnd) {
    const CGlobalVarSlot subTime("BlinkSubTime", "50");
    oManagers.pTimer->nRealTime = 1000;
    // A duration of 0 falls back to BlinkTime, so the blink covers 1000 up to, but not including,
    // 1300.
    oWindow.StartBlink(0, 0);
    EXPECT_EQ(ColourAt(1000), 0xFFFF0000u) << "no BlinkColor0: red";
    EXPECT_EQ(ColourAt(1049), 0xFFFF0000u);
    EXPECT_EQ(ColourAt(1050), 0xFF00FF00u) << "odd sub-steps show the appearance's own colour";
    EXPECT_EQ(ColourAt(1100), 0xFFFF0000u);
    {
        // The colour is looked up at each update: 1120 lies in the same sub-step as 1100, yet the
        // new variable already changes the result.
        const CGlobalVarSlot colour("BlinkColor0", "0xFF0000FF");
        EXPECT_EQ(ColourAt(1120), 0xFF0000FFu);
    }
    EXPECT_TRUE(oWindow.bBlinking);
    EXPECT_EQ(ColourAt(1300), 0xFF000000u) << "the blink is over";
    EXPECT_FALSE(oWindow.bBlinking);
    EXPECT_EQ(ColourAt(1350), 0xFF000000u);
}

TEST_F(CSimpleWindowBlinkTest, AnIndexAndADurationOfItsOwnAndASubTimeOfZero) {
    const CGlobalVarSlot subTime("BlinkSubTime", "0");
    const CGlobalVarSlot colour("BlinkColor7", "255");
    oManagers.pTimer->nRealTime = 4294967000u;
    oWindow.StartBlink(1000, 7);
    EXPECT_EQ(oWindow.nBlinkDuration, 1000u);
    // Real time wraps around; a sub-time of 0 counts as 1.
    EXPECT_EQ(ColourAt(4294967000u), 255u);
    EXPECT_EQ(ColourAt(4294967001u), 0xFF00FF00u);
    // The clock wraps 296 ms after the start, so 201 is 497 ms in, an odd sub-step, and 704 is
    // exactly the 1000 ms that end the blink.
    EXPECT_EQ(ColourAt(201), 0xFF00FF00u);
    EXPECT_TRUE(oWindow.bBlinking);
    EXPECT_EQ(ColourAt(704), 0xFF000000u);
}

}  // namespace
