// A window in a screen file.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

// Reads windows from XML screen files and writes them back, checking defaults, fallbacks and a
// full set of keys. Read and Write call the same SerializeTree; the tree handed in decides the
// direction. Reading also completes the window: it spreads colours and tooltips over the states,
// sizes whole-window rectangles, checks the current state and sets up fonts and texts, so no
// further call is needed before the checks. ExpectFullWindow holds the expected values once and
// serves both the first reading and the reading of a written window.
constexpr DWORD DISABLED_TEXT = 0xFFA0A0A0;

class CSimpleWindowTreeTest : public CWindowFixture {
protected:
    static void Read(CExposedWindow& window, const std::string& xml) {
        ReadTree(xml, [&](IDataTree* tree) { window.SerializeTree(tree); });
    }
    static std::string Write(CExposedWindow& window) {
        return WriteTree([&](IDataTree* tree) { window.SerializeTree(tree); });
    }
};

// A text colour of 0 counts as not set and takes the window's 255, while 5 stays. The disabled
// look takes the fixed grey instead of the window's colour.
TEST_F(CSimpleWindowTreeTest, AWindowWithoutStatesKeepsItsStateAndColoursItsAppearances) {
    CExposedWindow window;
    window.vStates[0].subStates[UI_APPEARANCE_HIGHLIGHTED].TextColor = 5;
    Read(window, R"(<base TextColor="255"/>)");
    ASSERT_EQ(window.vStates.size(), 1u);
    const CWindowState& state = window.vStates[0];
    EXPECT_EQ(state.subStates[UI_APPEARANCE_NORMAL].TextColor, 255u);
    EXPECT_EQ(state.subStates[UI_APPEARANCE_HIGHLIGHTED].TextColor, 5u) << "a colour of its own stays";
    EXPECT_EQ(state.subStates[UI_APPEARANCE_PUSHED].TextColor, 255u);
    EXPECT_EQ(state.subStates[UI_APPEARANCE_DISABLED].TextColor, DISABLED_TEXT);
}

TEST_F(CSimpleWindowTreeTest, AnEmptyStatesLeavesOneBareState) {
    CExposedWindow window;
    window.vStates.resize(3);
    // An empty States element replaces the three states, unlike a missing one, which keeps them.
    // The new state stays without the window's colour and without rectangles.
    Read(window, R"(<base TextColor="255"><States/></base>)");
    ASSERT_EQ(window.vStates.size(), 1u);
    for (const CUIWindowSubState& subState : window.vStates[0].subStates) {
        EXPECT_EQ(subState.TextColor, 0u);
        EXPECT_TRUE(subState.subRects.empty());
    }
}

TEST_F(CSimpleWindowTreeTest, WholeWindowRectanglesTakeTheWindowsSize) {
    CExposedWindow window;
    // Four -1 coordinates mean the whole window and become {0, 0, 40, 20}; a single -1 beside
    // other values is an ordinary coordinate and stays. Texture coordinates point at texel
    // centres: a map 8 wide ends at (0 + 8 + 0.5) / 128.
    Read(window, R"(<base><WindowSize x="40" y="20"/><States><item><AppearanceNormal>
        <Texture>ui\window</Texture><Maps x1="0" y1="0" x2="8" y2="8"/></AppearanceNormal>
        <AppearancePushed><SubRects><item><rect x1="-1" y1="-1" x2="-1" y2="-1"/></item>
        <item><rect x1="-1" y1="3" x2="4" y2="5"/></item></SubRects></AppearancePushed></item></States></base>)");
    const CWindowState& state = window.vStates[0];
    ExpectSubRect(state.subStates[UI_APPEARANCE_NORMAL].subRects[0],
                  {0, 0, 40, 20, 0.5f / 128, 0.5f / 64, 8.5f / 128, 8.5f / 64});
    ExpectSubRect(state.subStates[UI_APPEARANCE_PUSHED].subRects[0], {0, 0, 40, 20, 0, 0, 1, 1});
    ExpectSubRect(state.subStates[UI_APPEARANCE_PUSHED].subRects[1], {-1, 3, 4, 5, 0, 0, 1, 1});
}

TEST_F(CSimpleWindowTreeTest, ACurrentStateThatNamesNoStateIsTheFirst) {
    // With two states the valid indices are 0 and 1, so 2 falls back to 0, as -1 does.
    for (const char* xml : {R"(<base CurrentState="2"><States><item/><item/></States></base>)",
                            R"(<base CurrentState="-1"/>)"}) {
        CExposedWindow window;
        Read(window, xml);
        EXPECT_EQ(window.nCurrentState, 0) << xml;
    }
    CExposedWindow window;
    Read(window, R"(<base CurrentState="1"><States><item/><item/></States></base>)");
    EXPECT_EQ(window.nCurrentState, 1);
}

TEST_F(CSimpleWindowTreeTest, DisabledWindowsReadDisabledAndWriteSo) {
    CExposedWindow window;
    Read(window, R"(<base Disabled="1"/>)");
    EXPECT_FALSE(window.bActiveFlag);
    EXPECT_EQ(window.nAppearance, UI_APPEARANCE_DISABLED);
    EXPECT_NE(Write(window).find(R"(Disabled="1")"), std::string::npos);
    // The attribute follows the window's present state, so enabling it after the read writes 0.
    window.SetActive(true);
    EXPECT_NE(Write(window).find(R"(Disabled="0")"), std::string::npos);
}

TEST_F(CSimpleWindowTreeTest, ReadingSetsUpFontsAndTexts) {
    // The keys are looked up during the read, so the strings have to exist beforehand.
    oManagers.pTexts->AddString("ok", L"OK");
    oManagers.pTexts->AddString("tip", L"Tip");
    CExposedWindow window;
    Read(window, R"(<base FontSize="2" TextColor="7"><States><item><TextKey>ok</TextKey></item></States>
        <ToolTip>tip</ToolTip></base>)");
    ASSERT_TRUE(window.vStates[0].text);
    auto* text = static_cast<CFixedWidthGFXText*>(window.vStates[0].text.Get());
    EXPECT_EQ(std::wstring(window.GetStateText(0)), L"OK");
    EXPECT_EQ(text->pFont.Get(), oManagers.pFonts->mFonts["fonts\\large"].Get());
    EXPECT_EQ(text->nColor, 7u);
    ASSERT_TRUE(window.vStates[0].toolTipText);
    EXPECT_EQ(std::wstring(window.vStates[0].toolTipText->GetText()), L"Tip");
}

// Every key the window writes, set away from its default.
constexpr const char* FULL_WINDOW = R"(<base PositionFlag="34" ElementID="12" VisibleFlag="17" ActiveFlag="0"
    TextColor="-1" ShadowColor="1" CurrentState="1" Background="0" TextAlign="306" FontSize="0" BoundFlag="1"
    RedLine="1" SingleLine="1" Blink="2" Disabled="1"><WindowPos x="1.5" y="2"/><WindowSize x="30" y="40"/>
    <States><item><AppearanceNormal Color="3"><Texture>ui\window</Texture><Maps x1="1" y1="2" x2="3" y2="4"/>
    </AppearanceNormal><PushSound>push</PushSound><TextKey>ok</TextKey></item><item><ClickSound>click</ClickSound>
    <ToolTip>own</ToolTip></item></States><ShadowShift x="1" y="-1"/><ShiftText x="2" y="3"/>
    <TextPos x="4" y="5"/><BoundRect x1="1" y1="2" x2="3" y2="4"/><ToolTip>tip</ToolTip>
    <HighSound>high</HighSound></base>)";

// Void because the size assertions return from it; a failure there does not stop the calling test.
void ExpectFullWindow(const CExposedWindow& window) {
    // Written in decimal in the file: 34 is 0x22, and the alignment 306 below is 0x132.
    EXPECT_EQ(window.nPositionFlag, 0x22);
    EXPECT_EQ(window.nElementID, 12);
    EXPECT_EQ(window.nVisibleFlag, 17);
    EXPECT_FALSE(window.bActiveFlag);
    // The attribute is a signed number, so -1 fills all 32 bits.
    EXPECT_EQ(window.nTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(window.nShadowColor, 1u);
    EXPECT_EQ(window.nCurrentState, 1);
    EXPECT_FALSE(window.bBackground);
    EXPECT_EQ(window.nTextAlign, 0x132);
    EXPECT_EQ(window.nFontSize, 0);
    EXPECT_TRUE(window.bBoundFlag);
    EXPECT_TRUE(window.bRedLine);
    EXPECT_TRUE(window.bSingleLine);
    EXPECT_EQ(window.nBlink, 2);
    EXPECT_EQ(window.nAppearance, UI_APPEARANCE_DISABLED);
    EXPECT_FLOAT_EQ(window.oWindowPos.x, 1.5f);
    EXPECT_FLOAT_EQ(window.oWindowSize.y, 40);
    EXPECT_FLOAT_EQ(window.oShadowShift.y, -1);
    EXPECT_FLOAT_EQ(window.oShiftText.x, 2);
    EXPECT_FLOAT_EQ(window.oTextPos.y, 5);
    EXPECT_EQ(window.oBoundRect, (CTRect<float>{1, 2, 3, 4}));
    EXPECT_EQ(window.sToolTip, "tip");
    EXPECT_EQ(window.sHighSound, "high");
    ASSERT_EQ(window.vStates.size(), 2u);
    EXPECT_EQ(window.vStates[0].PushSound, "push");
    EXPECT_EQ(window.vStates[0].TextKey, "ok");
    // State 0 names no tooltip and takes the window's, while state 1 keeps its own.
    EXPECT_EQ(window.vStates[0].ToolTip, "tip");
    EXPECT_EQ(window.vStates[1].ClickSound, "click");
    EXPECT_EQ(window.vStates[1].ToolTip, "own");
    const CUIWindowSubState& normal = window.vStates[0].subStates[UI_APPEARANCE_NORMAL];
    EXPECT_EQ(normal.Color, 3u);
    ASSERT_EQ(normal.subRects.size(), 1u);
    // Maps gives no rectangle, so the whole 30 by 40 window is used. Its last two numbers are a
    // width and a height: the right edge is (1 + 3 + 0.5) / 128 and the bottom (2 + 4 + 0.5) / 64.
    ExpectSubRect(normal.subRects[0], {0, 0, 30, 40, 1.5f / 128, 2.5f / 64, 4.5f / 128, 6.5f / 64});
}

TEST_F(CSimpleWindowTreeTest, AFullySetWindowReadsAndWritesEveryKey) {
    // Writing names the texture as the manager does, without its extension, so that name must be
    // known too or the second read would find no texture.
    AddTexture("textures\\ui\\window", "textures\\ui\\window.dds", 128, 64);
    CExposedWindow window;
    Read(window, FULL_WINDOW);
    ExpectFullWindow(window);
    CExposedWindow reread;
    Read(reread, Write(window));
    ExpectFullWindow(reread);
    // What was read from a written window writes the same again.
    const std::string written = Write(reread);
    CExposedWindow again;
    Read(again, written);
    EXPECT_EQ(Write(again), written);
}

}  // namespace
