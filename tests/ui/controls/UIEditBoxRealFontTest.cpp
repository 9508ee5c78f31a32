// The edit box over the graphics module's own text layout and the sample's
// medium font, whose characters differ in width: what fits, where a press
// lands and how far the view scrolls follow the font's widths. No device is
// needed: the layout measures with the font's metrics alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/fonts/Font.h"
#include "gfx/text/GFXText.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/controls/EditBoxTestSupport.h"

namespace {

constexpr const char* FONT = "fonts\\medium";

class UIEditBoxRealFontTest : public CEditBoxFixture {
protected:
    UIEditBoxRealFontTest() {
        const std::filesystem::path folder = oFolder.Path() / "fonts" / "medium";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(
            std::filesystem::path(SAMPLE_DATA_FOLDER) / "source" / "fonts" / "medium" / "1.tfd",
            folder / "1.tfd");
        pFont->SetSharedResourceName(FONT);
        bLoaded = pFont->Load(0);
    }

    // A box whose text, from 2 points in, has `inner` points before the
    // cursor's room, drawn by the real layout.
    CTestEditBox* NewFontBox(float inner, bool scrolls) {
        CTestEditBox* box = NewBox({0, 0, inner + 4, 30});
        box->oTextPos = {2, 0};
        box->bTextScroll = scrolls;
        CRefPtr<CGFXText> layout = new CGFXText;
        layout->SetFont(pFont);
        layout->SetText(CreateCommonObject<IText>(CLASS_ID_TEXT_STRING));
        box->vStates[0].text = layout.Get();
        return box;
    }
    float Width(const std::wstring& text) {
        return pFont->GetTextWidthW(text.c_str(), static_cast<int>(text.size()));
    }
    // How many of `c` in a row fit in `inner` points.
    int Fitting(wchar_t c, float inner) {
        int count = 0;
        while (Width(std::wstring(static_cast<size_t>(count + 1), c)) <= inner)
            ++count;
        return count;
    }

    CTempFolder oFolder;
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        (oFolder.Windows() + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CGlobalVarSlot oExtension{"SharedResource.Font.Metrics.Ext", "\\1.tfd"};
    CRefPtr<CFont> pFont = new CFont;
    bool bLoaded = false;
};

TEST_F(UIEditBoxRealFontTest, ABoxThatDoesNotScrollTakesWhatTheFontFitsIn) {
    ASSERT_TRUE(bLoaded);
    const float inner = 60;
    const int wide = Fitting(L'W', inner);
    const int narrow = Fitting(L'i', inner);
    ASSERT_GT(wide, 0);
    ASSERT_LT(wide, narrow) << "the font's letters differ in width";
    for (const wchar_t c : {L'W', L'i'}) {
        SCOPED_TRACE(static_cast<char>(c));
        CTestEditBox* box = NewFontBox(inner, false);
        box->SetStateText(0, L"");
        for (int i = 0; i < narrow + 3; ++i)
            EXPECT_TRUE(box->OnKey(c, 0, true, 0));
        EXPECT_EQ(box->GetText(), std::wstring(static_cast<size_t>(c == L'W' ? wide : narrow), c));
        EXPECT_EQ(box->Shown(), box->GetText());
    }
}

TEST_F(UIEditBoxRealFontTest, AScrollingBoxShowsAsMuchBeforeTheCursorAsFits) {
    ASSERT_TRUE(bLoaded);
    const float inner = 60;
    CTestEditBox* box = NewFontBox(inner, true);
    box->SetStateText(0, L"");
    const std::wstring typed = L"Wide iW words";
    for (const wchar_t c : typed)
        box->OnKey(c, 0, true, 0);
    EXPECT_EQ(box->GetText(), typed);
    EXPECT_EQ(box->nFirstVisible + box->GetCursor(), static_cast<int>(typed.size()));
    const std::wstring shown = box->Shown();
    EXPECT_EQ(shown, typed.substr(static_cast<size_t>(box->nFirstVisible)));
    EXPECT_LE(Width(shown), inner);
    EXPECT_GT(Width(typed.substr(static_cast<size_t>(box->nFirstVisible) - 1)), inner)
        << "the view moved no further than needed";
}

// A press just right of a boundary lands on it: the boundaries lie where
// the font's widths put them, not at equal steps.
TEST_F(UIEditBoxRealFontTest, APressLandsOnTheBoundaryTheFontPutsNearest) {
    ASSERT_TRUE(bLoaded);
    const std::wstring text = L"WiWiiW";
    CTestEditBox* box = NewFontBox(200, false);
    box->SetStateText(0, text.c_str());
    for (size_t i = 0; i <= text.size(); ++i) {
        SCOPED_TRACE(i);
        const float boundary = 2 + Width(text.substr(0, i));
        const CVec2 point = {static_cast<float>(static_cast<int>(boundary)) + 1, 10};
        ASSERT_TRUE(box->OnButtonDown(&point, 1));
        EXPECT_EQ(box->GetCursor(), static_cast<int>(i));
    }
}

}  // namespace
