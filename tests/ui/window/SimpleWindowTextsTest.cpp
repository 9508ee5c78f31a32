// A window's texts: fonts, colours and tooltips set up from its fields, and
// the operations that set and measure a state's text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

// Sets up windows with fixed-width text objects and checks what the window hands on to them: font,
// colour, indent, layout width and tooltip. ApplyFontAndTexts works from the window's fields to
// its states, so the tests change fields first and call it afterwards. The setters and getters for
// one state's text go straight to that state's objects and tolerate an index that names none.
// GiveTexts is the common start; a test that needs a state without text resets that pointer.
class CSimpleWindowTextsTest : public CWindowFixture {
protected:
    // A window of `count` states, each with a fixed-width text object.
    void GiveTexts(CExposedWindow& window, size_t count) {
        window.vStates.resize(count);
        for (CWindowState& state : window.vStates) {
            CRefPtr<CFixedWidthGFXText> text = new CFixedWidthGFXText;
            // A source of its own for each state, so that changing one state's words leaves the
            // others alone, as the SetStateText test relies on.
            CRefPtr<CFakeText> source = new CFakeText;
            text->SetText(source.Get());
            state.text = text.Get();
        }
    }
    static CFixedWidthGFXText* TextObject(CExposedWindow& window, size_t state) {
        return static_cast<CFixedWidthGFXText*>(window.vStates[state].text.Get());
    }
};

// Sizes 0, 1 and 2 choose small, medium and large; 7 and -1 lie outside and ask for the font with
// the empty name. The list of asked names also shows a single request per call.
TEST_F(CSimpleWindowTextsTest, FontSizeNamesTheFont) {
    struct SCase {
        int fontSize;
        const char* font;
    };
    for (const SCase& tested : {SCase{0, "fonts\\small"}, SCase{1, "fonts\\medium"}, SCase{2, "fonts\\large"},
                                SCase{7, ""}, SCase{-1, ""}}) {
        SCOPED_TRACE(tested.fontSize);
        oManagers.pFonts->vAsked.clear();
        CExposedWindow window;
        GiveTexts(window, 1);
        window.nFontSize = tested.fontSize;
        window.ApplyFontAndTexts();
        EXPECT_EQ(oManagers.pFonts->vAsked, std::vector<std::string>{tested.font});
        EXPECT_EQ(TextObject(window, 0)->pFont.Get(), oManagers.pFonts->mFonts[tested.font].Get());
    }
}

TEST_F(CSimpleWindowTextsTest, EveryStateTakesTheColourFontIndentAndATooltip) {
    IText* windowTip = oManagers.pTexts->AddString("window_tip", L"the window's tip");
    IText* ownTip = oManagers.pTexts->AddString("own_tip", L"a state's own tip");
    CExposedWindow window;
    GiveTexts(window, 3);
    window.vStates[2].text.Reset();
    window.vStates[1].ToolTip = "own_tip";
    window.nTextColor = 0xFF112233;
    window.bRedLine = true;
    window.sToolTip = "window_tip";
    window.ApplyFontAndTexts();
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextObject(window, i)->nColor, 0xFF112233u);
        EXPECT_EQ(TextObject(window, i)->pFont.Get(), oManagers.pFonts->mFonts["fonts\\medium"].Get());
        EXPECT_TRUE(TextObject(window, i)->bIndent);
    }
    // An empty tooltip key is filled from the window's, while state 1 keeps its own.
    EXPECT_EQ(window.vStates[0].ToolTip, "window_tip");
    EXPECT_EQ(window.vStates[0].toolTipText.Get(), windowTip);
    EXPECT_EQ(window.vStates[1].ToolTip, "own_tip");
    EXPECT_EQ(window.vStates[1].toolTipText.Get(), ownTip);
    EXPECT_EQ(window.vStates[2].toolTipText.Get(), windowTip) << "a state without text still has its tooltip";

    CExposedWindow untipped;
    untipped.ApplyFontAndTexts();
    ASSERT_TRUE(untipped.vStates[0].toolTipText);
    EXPECT_EQ(std::wstring(untipped.vStates[0].toolTipText->GetText()), L"")
        << "an empty key: a new empty text";
    untipped.sToolTip = "unknown";
    untipped.vStates[0].ToolTip.clear();
    untipped.ApplyFontAndTexts();
    EXPECT_EQ(untipped.vStates[0].toolTipText.Get(), nullptr) << "a key the tables lack";
}

// -1 reaches all states when setting but names none when reading. The width handed to the texts is
// that of the screen rectangle, cut to a whole number: 75.5 - 10 = 65.5 gives 65.
TEST_F(CSimpleWindowTextsTest, SetTextReachesOneStateOrAllAndLaysOutToTheScreenWidth) {
    CExposedWindow window;
    GiveTexts(window, 3);
    window.vStates[2].text.Reset();
    window.oScreenRect = {10, 0, 75.5f, 20};
    window.SetStateText(-1, L"every");
    EXPECT_EQ(std::wstring(window.GetStateText(0)), L"every");
    EXPECT_EQ(std::wstring(window.GetStateText(1)), L"every");
    EXPECT_EQ(std::wstring(window.GetStateText(2)), L"") << "a state without text gives the empty text";
    EXPECT_EQ(TextObject(window, 1)->nWidth, 65);
    window.SetStateText(1, L"one");
    EXPECT_EQ(std::wstring(window.GetStateText(0)), L"every");
    EXPECT_EQ(std::wstring(window.GetStateText(1)), L"one");
    window.SetStateText(7, L"none");
    EXPECT_EQ(std::wstring(window.GetStateText(7)), L"");
    EXPECT_EQ(std::wstring(window.GetStateText(-1)), L"");
}

TEST_F(CSimpleWindowTextsTest, ColoursFollowTheWindowAndEnabling) {
    CExposedWindow window;
    GiveTexts(window, 2);
    window.nTextColor = 0xFF0000FF;
    // Recolours the text objects but leaves nTextColor as it was, which is why enabling the window
    // later brings 0xFF0000FF back.
    window.SetTextColor(0xFF00FF00);
    EXPECT_EQ(TextObject(window, 0)->nColor, 0xFF00FF00u);
    EXPECT_EQ(TextObject(window, 1)->nColor, 0xFF00FF00u);

    window.SetActive(false);
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.nAppearance, UI_APPEARANCE_DISABLED);
    EXPECT_EQ(TextObject(window, 0)->nColor, 0xFF00FF00u) << "disabling leaves the colour";
    window.SetActive(true);
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(window.nAppearance, UI_APPEARANCE_NORMAL);
    EXPECT_EQ(TextObject(window, 0)->nColor, 0xFF0000FFu) << "enabling brings back the window's colour";
    EXPECT_EQ(TextObject(window, 1)->nColor, 0xFF0000FFu);
}

TEST_F(CSimpleWindowTextsTest, TextExtentsCountLinesOfTheStatesText) {
    CExposedWindow window;
    GiveTexts(window, 2);
    window.vStates[1].text.Reset();
    window.oWindowSize = {40.9f, 10};
    TextObject(window, 0)->pFont = new CNullGFXFont;
    window.SetStateText(0, L"twelve chars");
    // Must follow SetStateText, which lays the text out to the screen rectangle and would replace
    // this width.
    TextObject(window, 0)->SetWidth(40);
    int width = -1;
    int height = -1;
    // The width reported is the window's 40.9 cut to 40; the height is that of the three lines the
    // twelve characters fill at width 40.
    window.GetTextSize(0, &width, &height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 3 * CFixedWidthGFXText::LINE_HEIGHT);
    window.GetTextSize(1, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    window.GetTextSize(5, &width, &height);
    EXPECT_EQ(width, 0);
    window.GetTextSize(0, nullptr, nullptr);
}

TEST_F(CSimpleWindowTextsTest, DamagedSizesGiveWidthsWithinRange) {
    CExposedWindow window;
    GiveTexts(window, 1);
    // 1e20 is beyond int, and converting it unchecked would be undefined, so such widths are held
    // at the int limits.
    const CVec2 huge = {1e20f, 1};
    window.SetPlacement(nullptr, &huge);
    EXPECT_EQ(TextObject(window, 0)->nWidth, INT_MAX);
    int width = 0;
    window.GetTextSize(0, &width, nullptr);
    EXPECT_EQ(width, INT_MAX);
    // Infinity minus negative infinity is infinity, held at INT_MAX; with a NaN edge below, the
    // difference is NaN and gives 0.
    window.oScreenRect = {-INFINITY, 0, INFINITY, 1};
    window.SetStateText(0, L"wide");
    EXPECT_EQ(TextObject(window, 0)->nWidth, INT_MAX);
    window.oScreenRect = {NAN, 0, 1, 1};
    window.SetStateText(0, L"unknown");
    EXPECT_EQ(TextObject(window, 0)->nWidth, 0);
    window.oWindowSize = {-1e30f, 1};
    // Takes the width from the window's size, not from the screen rectangle, whose NaN would have
    // given 0.
    window.PrepareTextObjects();
    EXPECT_EQ(TextObject(window, 0)->nWidth, INT_MIN);
}

TEST_F(CSimpleWindowTextsTest, TooltipsShowWhileVisibleAndNotEmpty) {
    oManagers.pTexts->AddString("tip", L"a tip");
    CExposedWindow window;
    window.vStates.resize(2);
    window.vStates[1].ToolTip = "tip";
    window.ApplyFontAndTexts();
    window.oScreenRect = {1, 2, 3, 4};
    // The point lies outside the rectangle {1, 2, 3, 4} and the tip is still returned: the tooltip
    // does not depend on it here.
    const CVec2 point = {0, 0};
    CTRect<float> rect = {};
    EXPECT_EQ(window.GetToolTip(&point, &rect), nullptr) << "state 0's tooltip is empty";
    window.nCurrentState = 1;
    IText* tip = window.GetToolTip(&point, &rect);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::wstring(tip->GetText()), L"a tip");
    EXPECT_EQ(rect, (CTRect<float>{1, 2, 3, 4}));
    EXPECT_EQ(window.GetToolTip(&point, nullptr), tip);
    // 16 hides the tooltip although it is not 0, so visibility is more than a test for a nonzero
    // flag.
    for (int hidden : {0, 16}) {
        window.nVisibleFlag = hidden;
        EXPECT_EQ(window.GetToolTip(&point, nullptr), nullptr) << hidden;
    }
    window.nVisibleFlag = 1;
    // Rewrites the existing text object, so the pointer obtained earlier shows the new words.
    window.SetStateToolTip(1, L"changed");
    EXPECT_EQ(std::wstring(tip->GetText()), L"changed");
    window.SetStateToolTip(9, L"nowhere");
}

}  // namespace
