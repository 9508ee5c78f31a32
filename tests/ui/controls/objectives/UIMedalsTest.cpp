// The medals grid: ten medals of the game database's description in rows
// with their names centred below, the scroll range reaching the last row,
// pictures cut at the margins while scrolling, captions drawn clipped, the
// presses told to the parent, and the screen-file and saved forms.
#include "ui/controls/objectives/UIMedals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ChunkArrays.h"
#include "tests/support/FakeGameDatabase.h"
#include "tests/ui/scroll/ScrollTestSupport.h"
#include "ui/bridges/MedalsBridge.h"

namespace NScrollTest {
namespace {

// Builds the medals grid from a small screen file, shows it and checks where its windows land, how
// scrolling cuts them, what it tells its parent and what it saves. Text, picture and game database
// are fakes that must be registered before ShowWindow, since showing the control is what looks
// them up and builds the grid. Medal i owns two children, the picture with ID 10 + 2i and the
// caption with ID 11 + 2i, and most expected numbers follow from that and from the row step of 67
// points.
constexpr int CAPTION_HEIGHT = 12;
// Six letters of the fixed-width layout: 48 points.
constexpr const wchar_t* MEDAL_NAME_TEXT = L"Valour";
// Cutting a point off a picture moves its texture edge by one texel, 1/80 of the height, which is
// where fractions such as 33.0f / 80 come from.
constexpr int PICTURE_TEXELS_HIGH = 80;
constexpr float IMAGE_V2 = CFakeGameDatabase::MEDAL_IMAGE_RECT.y2;

// Fixes the line height, so every caption is 12 points high in the expected placements.
class CCaptionFont : public CNullGFXFont {
public:
    int GetLineSpacing() override { return CAPTION_HEIGHT; }
};

// The using-declarations make inherited members public, so the tests can read the control's state
// without changing the class itself.
class CExposedMedals : public CUIMedals {
public:
    using CUIMedals::nColumnStart;
    using CUIMedals::nHSubSpace;
    using CUIMedals::nLeftRightSpace;
    using CUIMedals::nMedalCount;
    using CUIMedals::nRowGap;
    using CUIMedals::nVSubSpace;
    using CUIMedals::nVTextSpace;
    using CUIMedals::pScrollBar;
    using CUIMedals::vTextureRects;
};
using CTestMedals = CTUIContainerBridge<IUIContainer, CExposedMedals>;

// The keys become attributes of the control's own element and the children are put in as ready
// markup, so a test can vary either one alone.
std::string MedalsFile(const CVec2& position, const CVec2& size, const std::string& keys,
                       const std::string& children) {
    return "<base ElementID=\"7\" " + keys + ">" + Pair("WindowPos", position) + Pair("WindowSize", size) +
           "<Children>" + children + "</Children></base>";
}

// Walks up to the first null, so the scroll bar is counted too: ten medals give 10 * 2 + 1 = 21.
int ChildCount(CMultipleWindow* control) {
    int count = 0;
    while (control->GetChildByIndex(count) != nullptr)
        ++count;
    return count;
}

// Left, top, right, bottom, the same order as in the expected lists.
std::vector<float> TextureEdges(const SDrawRect& quad) { return {quad.u1, quad.v1, quad.u2, quad.v2}; }

class UIMedalsTest : public CScrollFixture {
protected:
    UIMedalsTest() {
        oManagers.pFonts->mFonts["fonts\\medium"] = new CCaptionFont;
        pParent = Hold(new CRecordingUIContainer);
    }

    void AddMedalText() { oManagers.pTexts->AddText(CFakeGameDatabase::MEDAL_TEXT, MEDAL_NAME_TEXT); }
    // Kept apart from the text so that a test can register the same texture name with another
    // size.
    void AddMedalPicture() {
        AddTexture(CFakeGameDatabase::MEDAL_TEXTURE, "textures\\medals\\1.dds", 128, PICTURE_TEXELS_HIGH);
    }
    // Read from its screen file and placed in the screen; not yet shown.
    CTestMedals* NewMedals(const CVec2& position = {0, 0}, const CVec2& size = {200, 300},
                           const std::string& children = MisplacedScrollBarItem(),
                           const std::string& keys = "") {
        auto* medals = Hold(new CTestMedals);
        ReadTree(MedalsFile(position, size, keys, children),
                 [&](IDataTree* tree) { medals->SerializeTree(tree); });
        medals->SetParent(pParent);
        // The position and size must have been read from the file by now. The grid itself does not
        // exist until ShowWindow is called.
        medals->Reposition(&SCREEN);
        return medals;
    }
    // Text and picture are registered first, because a showing that misses either leaves the grid
    // empty.
    CTestMedals* ShownMedals(const CVec2& position = {0, 0}, const CVec2& size = {200, 300}) {
        AddMedalText();
        AddMedalPicture();
        CTestMedals* medals = NewMedals(position, size);
        medals->ShowWindow(1);
        return medals;
    }
    // The picture's one rectangle as it is drawn.
    static SDrawRect DrawnPicture(IUIElement* picture) {
        // Anything but a single batch with a single rectangle gives an all-zero rectangle, so the
        // comparison fails instead of reading past the end of a vector.
        CRecordingVisitor visitor;
        picture->Visit(&visitor);
        return visitor.vRects.size() == 1 && visitor.vRects[0].rects.size() == 1 ? visitor.vRects[0].rects[0]
                                                                                 : SDrawRect{};
    }

    CRefPtr<CFakeGameDatabase> pDatabase = new CFakeGameDatabase;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
    CRecordingUIContainer* pParent = nullptr;
};

// Pictures 60 x 40 and captions 48 x 12 in a control 200 wide: two medals
// a row, 70 points apart; rows 67 apart (40 + 5 + 12 + 10). The layout is
// the same wherever the control sits.
TEST_F(UIMedalsTest, TenMedalsLieInRowsWithTheirNamesCentredBelow) {
    AddMedalText();
    AddMedalPicture();
    // The second pass moves the control 300 points to the right; placements inside it must stay
    // and only the screen edges shift.
    for (const float left : {0.0f, 300.0f}) {
        SCOPED_TRACE(left);
        CTestMedals* medals = NewMedals({left, 0});
        medals->ShowWindow(1);
        EXPECT_EQ(medals->GetMedalCount(), 10);
        EXPECT_EQ(ChildCount(medals), 21);
        const struct {
            // Placements are x, y, width and height within the control. The last one, ID 29, is
            // the tenth medal's caption: column 1 and row 4 put its picture at (84, 4 + 4 * 67 =
            // 272). The caption starts 40 + 5 lower, at 317, and is centred by (60 - 48) / 2 = 6,
            // at 90.
            int id;
            std::vector<float> placement;
        } CHILDREN[] = {
            {10, {14, 4, 60, 40}},  {11, {20, 49, 48, 12}}, {12, {84, 4, 60, 40}},
            {13, {90, 49, 48, 12}}, {14, {14, 71, 60, 40}}, {29, {90, 317, 48, 12}},
        };
        for (const auto& child : CHILDREN) {
            SCOPED_TRACE(child.id);
            ASSERT_NE(medals->GetChild(child.id), nullptr);
            EXPECT_EQ(Placement(medals->GetChild(child.id)), child.placement);
        }
        EXPECT_EQ(ScreenEdges(medals->GetChild(10)), (std::vector<float>{left + 14, 4, left + 74, 44}));
        EXPECT_EQ(ScreenEdges(medals->GetChild(11)), (std::vector<float>{left + 20, 49, left + 68, 61}));
        EXPECT_EQ(medals->GetChild(11)->GetStateText(0), std::wstring(MEDAL_NAME_TEXT));
        // The last row ends at 329: 33 more than the 296 between the margins.
        EXPECT_EQ(Values(SliderRange(medals, pFactory)), (std::vector<int>{0, 33, 0, 1}));
    }
    ASSERT_FALSE(pDatabase->vLookups.empty());
    // The last lookup is examined, since each showing in the loop adds one of its own.
    EXPECT_EQ(pDatabase->vLookups.back().name, "medals\\1\\1");
    EXPECT_EQ(pDatabase->vLookups.back().kind, GAME_STATS_MEDAL);
}

// In a control 150 high the rows (at 4, 71, 138, 205 and 272) scroll up to
// 183; the margins are at 4 and 146. A texel of the 80-texel picture is a
// point.
TEST_F(UIMedalsTest, ScrollingShowsWhatLiesBetweenTheMarginsAndCutsPicturesThere) {
    // The range is the last caption's end less the lower margin, 329 - 146 = 183, so at the end of
    // the scroll that caption rests exactly on the margin.
    CTestMedals* medals = ShownMedals({0, 0}, {200, 150});
    ASSERT_EQ(Values(SliderRange(medals, pFactory)), (std::vector<int>{0, 183, 0, 1}));
    // A child's top is its unscrolled top less the scroll position. At 100 the second row's
    // picture runs from 71 - 100 = -29 to 11; the part above the margin at 4 is 33 points, so it
    // is drawn from 4 to 11 with v1 = 33 / 80. At 0 the third row runs from 138 to 178 and loses
    // 32 points below 146, which comes off v2 instead.
    const struct {
        const char* name;
        int position;
        int id;
        bool shown;
        std::vector<float> edges;
        float v1;
        float v2;
    } CASES[] = {
        {"first picture", 0, 10, true, {14, 4, 74, 44}, 0, IMAGE_V2},
        {"third row, cut at the bottom", 0, 18, true, {14, 138, 74, 146}, 0, IMAGE_V2 - 32.0f / 80},
        {"third row's caption below the margin", 0, 19, false, {}, 0, 0},
        {"first picture above the margin", 100, 10, false, {}, 0, 0},
        {"first caption above the margin", 100, 11, false, {}, 0, 0},
        {"second row, cut at the top", 100, 14, true, {14, 4, 74, 11}, 33.0f / 80, IMAGE_V2},
        {"second row's caption", 100, 15, true, {20, 16, 68, 28}, 0, 0},
        {"half above the top margin", 87, 14, true, {14, 4, 74, 24}, 20.0f / 80, IMAGE_V2},
        {"last picture at the end", 183, 26, true, {14, 89, 74, 129}, 0, IMAGE_V2},
        {"last caption at the end", 183, 27, true, {20, 134, 68, 146}, 0, 0},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // One control serves all the cases, so each position must undo the cuts and the hiding
        // left by the case before.
        BarOf(medals)->SetPosition(tested.position);
        IUIElement* child = medals->GetChild(tested.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->IsVisible(), tested.shown);
        // A child wholly outside the margins is hidden, and its rectangle is then of no interest.
        if (!tested.shown)
            continue;
        EXPECT_EQ(ScreenEdges(child), tested.edges);
        // Odd IDs are captions, which have no picture to compare.
        if (tested.id % 2 == 1)
            continue;
        const SDrawRect drawn = DrawnPicture(child);
        // The rectangle drawn must shrink together with the window; if the window alone were cut,
        // the picture would be squeezed or spill over the margin. The cut is vertical, so u keeps
        // its full span of 0 to 0.75.
        EXPECT_EQ(Corners(drawn), tested.edges);
        EXPECT_EQ(TextureEdges(drawn), (std::vector<float>{0, tested.v1, 0.75f, tested.v2}));
    }
}

// A picture without texels is not cut: there is no texel to move by.
TEST_F(UIMedalsTest, APictureWithoutTexelsIsNotCut) {
    AddMedalText();
    // The texture is 128 texels wide but 0 high, so a cut cannot be turned into a share of its
    // height.
    AddTexture(CFakeGameDatabase::MEDAL_TEXTURE, "textures\\medals\\flat.dds", 128, 0);
    CTestMedals* medals = NewMedals({0, 0}, {200, 150});
    medals->ShowWindow(1);
    IUIElement* thirdRow = medals->GetChild(18);
    ASSERT_NE(thirdRow, nullptr);
    EXPECT_TRUE(thirdRow->IsVisible());
    // The picture keeps its 40 points, from 138 to 178, although the margin lies at 146.
    EXPECT_EQ(ScreenEdges(thirdRow), (std::vector<float>{14, 138, 74, 178}));
    EXPECT_EQ(TextureEdges(DrawnPicture(thirdRow)), (std::vector<float>{0, 0, 0.75f, IMAGE_V2}));
}

// A Reposition puts the children where their positions say; the grid puts
// them back where the scroll bar has them.
TEST_F(UIMedalsTest, PlacingTheControlKeepsTheScrollBarRightAndTheMedalsScrolled) {
    CTestMedals* medals = ShownMedals({0, 0}, {200, 150});
    BarOf(medals)->SetPosition(100);
    medals->Reposition(&SCREEN);
    // The placement's x of 16 counts from the right edge: 200 - 16 - 16 = 168 on the screen. The
    // bar also gets the control's full height, whatever its screen file said.
    EXPECT_EQ(Placement(BarOf(medals)), (std::vector<float>{16, 0, 16, 150}));
    EXPECT_EQ(ScreenEdges(BarOf(medals)), (std::vector<float>{168, 0, 184, 150}));
    EXPECT_FALSE(medals->GetChild(10)->IsVisible());
    // The same rectangle and texture edges as in the scrolling test at position 100, so the scroll
    // outlives the placing.
    EXPECT_EQ(ScreenEdges(medals->GetChild(14)), (std::vector<float>{14, 4, 74, 11}));
    EXPECT_EQ(TextureEdges(DrawnPicture(medals->GetChild(14))),
              (std::vector<float>{0, 33.0f / 80, 0.75f, IMAGE_V2}));
}

TEST_F(UIMedalsTest, EveryShowingMakesTheGridAnewAndHidingKeepsIt) {
    CTestMedals* medals = ShownMedals();
    BarOf(medals)->SetPosition(20);
    // Showing a control that is already shown still throws the old grid away and builds a new one,
    // which also puts the scroll bar back to 0.
    medals->ShowWindow(1);
    EXPECT_EQ(medals->GetMedalCount(), 10);
    EXPECT_EQ(ChildCount(medals), 21) << "ten medals, not twenty";
    EXPECT_EQ(BarOf(medals)->GetPosition(), 0);
    // One lookup for each of the two showings: the ten medals share a single description.
    EXPECT_EQ(pDatabase->vLookups.size(), 2u);

    IUIElement* first = medals->GetChild(10);
    medals->ShowWindow(0);
    EXPECT_FALSE(medals->IsVisible());
    // The same pointer, so hiding neither removes nor rebuilds the children, and it asks the
    // database nothing.
    EXPECT_EQ(medals->GetChild(10), first);
    EXPECT_EQ(pDatabase->vLookups.size(), 2u);
}

TEST_F(UIMedalsTest, WithoutTheDescriptionItsNameOrItsPictureTheGridStaysEmpty) {
    AddMedalText();
    AddMedalPicture();
    // Each case lacks exactly one thing, so each of the four is shown to be enough by itself to
    // keep the grid empty.
    const struct {
        const char* name;
        bool database;
        bool record;
        const char* text;
        const char* picture;
    } CASES[] = {
        {"no database", false, true, CFakeGameDatabase::MEDAL_TEXT, CFakeGameDatabase::MEDAL_TEXTURE},
        {"no description", true, false, CFakeGameDatabase::MEDAL_TEXT, CFakeGameDatabase::MEDAL_TEXTURE},
        {"no name", true, true, "textes\\medals\\none", CFakeGameDatabase::MEDAL_TEXTURE},
        {"no picture", true, true, CFakeGameDatabase::MEDAL_TEXT, "medals\\none"},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // Every case alters its own database, so no change carries over into the next.
        CRefPtr<CFakeGameDatabase> database = new CFakeGameDatabase;
        database->Medal()->HeaderText = tested.text;
        database->Medal()->Texture = tested.picture;
        if (!tested.record)
            database->Remove(GAME_STATS_MEDAL, CFakeGameDatabase::MEDAL_NAME);
        // The fixture's complete database is registered as well; unless it is replaced or removed
        // here, the lookup would succeed.
        CRegistrySlot slot(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
        if (tested.database)
            slot.Set(database);
        else
            GetSingletonGlobal_Hook()->Remove(SINGLETON_OBJECTS_DB);
        CTestMedals* medals = NewMedals();
        medals->ShowWindow(1);
        EXPECT_EQ(medals->GetMedalCount(), 0);
        // The scroll bar alone remains, with nothing to scroll.
        EXPECT_EQ(ChildCount(medals), 1);
        EXPECT_EQ(medals->GetChildByIndex(0), BarOf(medals));
        EXPECT_EQ(Values(SliderRange(medals, pFactory)), (std::vector<int>{0, 0, 0, 1}));
    }
}

TEST_F(UIMedalsTest, WithoutAScrollBarTheMedalsLieUnscrolled) {
    AddMedalText();
    AddMedalPicture();
    // The static has ID 1, but the bar is recognised by its kind as well, so pScrollBar stays
    // null.
    CTestMedals* medals = NewMedals({0, 0}, {200, 300}, Item(CLASS_ID_UI_STATIC, 1, {16, 10}));
    EXPECT_EQ(medals->pScrollBar.Get(), nullptr) << "a static is no scroll bar";
    medals->ShowWindow(1);
    EXPECT_EQ(medals->GetMedalCount(), 10);
    // Showing clears out every child except the scroll bar; without one, just the 20 windows of
    // the medals are left.
    EXPECT_EQ(ChildCount(medals), 20) << "the static goes with the rest";
    EXPECT_EQ(ScreenEdges(medals->GetChild(10)), (std::vector<float>{14, 4, 74, 44}));
    // The tenth picture would end at 312 but is cut at the lower margin, 296, so cutting does not
    // depend on a scroll bar.
    EXPECT_EQ(ScreenEdges(medals->GetChild(28)), (std::vector<float>{84, 272, 144, 296}));
}

// The parent learns the medal's index, whichever of its two windows was
// pressed; the grid takes every press and scroll report.
TEST_F(UIMedalsTest, APressedMedalTellsTheParentWhichOneItWas) {
    CTestMedals* medals = ShownMedals();
    // A point inside the fourth medal's caption; the assertion below ties it to child 17, so a
    // changed layout fails there and not in the message check.
    const CVec2 onFourthCaption = {100, 120};
    ASSERT_EQ(ScreenEdges(medals->GetChild(17)), (std::vector<float>{90, 116, 138, 128}));
    EXPECT_TRUE(medals->OnButtonDown(&onFourthCaption, 1));
    ASSERT_EQ(pParent->vMessages.size(), 1u);
    EXPECT_EQ(pParent->vMessages[0].code, UI_MEDAL_CHOSEN_MESSAGE);
    // The index is the child's ID less 10, halved and rounded down: (17 - 10) / 2 = 3. A picture
    // and its caption thus give the same number.
    EXPECT_EQ(pParent->vMessages[0].param1, 3);
    EXPECT_EQ(pParent->vMessages[0].param2, 0);

    // ID 29 gives (29 - 10) / 2 = 9, the last medal. ID 9 lies below the first medal's, so the
    // press is taken but the parent hears nothing. A change of state is not the grid's business
    // and is answered with 0.
    const struct {
        SUIMessage message;
        int answer;
        std::vector<int> told;
    } CASES[] = {
        {{UI_NOTIFY_PUSHED, 10, 0}, 1, {0}},       {{UI_NOTIFY_PUSHED, 29, 1}, 1, {9}},
        {{UI_NOTIFY_PUSHED, 9, 0}, 1, {}},         {{UI_NOTIFY_POSITION_CHANGED, 1, 0}, 1, {}},
        {{UI_NOTIFY_STATE_CHANGED, 10, 0}, 0, {}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.message.param1);
        pParent->vMessages.clear();
        // The control gets a copy, so the row in the table stays as written.
        SUIMessage message = tested.message;
        EXPECT_EQ(medals->ProcessMessage(&message), tested.answer);
        std::vector<int> told;
        for (const SUIMessage& sent : pParent->vMessages) {
            EXPECT_EQ(sent.code, UI_MEDAL_CHOSEN_MESSAGE);
            told.push_back(sent.param1);
        }
        EXPECT_EQ(told, tested.told);
    }
}

// The control at (300, 50)-(500, 350): each caption's text is clipped to
// the margins at 54 and 346 and moved down by its top less 50. The last
// row's captions lie below the margin and are skipped.
TEST_F(UIMedalsTest, CaptionsAreDrawnClippedToTheMarginsAndHiddenChildrenSkipped) {
    CTestMedals* medals = ShownMedals({300, 50});
    CRecordingVisitor visitor;
    medals->Visit(&visitor);
    const std::vector<CRecordingVisitor::SText>& captions = visitor.vTexts;
    // Four rows of two. The last row's captions would start at 50 + 317 = 367, below the margin at
    // 346.
    ASSERT_EQ(captions.size(), 8u);
    EXPECT_EQ(Edges(captions[0].rect), (std::vector<float>{320, 54, 368, 346}));
    // The first caption's top on the screen is 50 + 49 = 99, and 99 - 50 gives the offset.
    EXPECT_EQ(captions[0].offset, 49);
    EXPECT_EQ(captions[0].colour, 0u);
    EXPECT_EQ(captions[0].flags, 1);
    EXPECT_NE(captions[0].text, nullptr);
    EXPECT_EQ(Edges(captions[3].rect), (std::vector<float>{390, 54, 438, 346}));
    EXPECT_EQ(captions[3].offset, 116);
    int pictures = 0;
    // Counted by texture, so rectangles drawn for anything other than medals do not matter.
    for (const CRecordingVisitor::SRects& drawn : visitor.vRects)
        pictures += drawn.texture == Texture(CFakeGameDatabase::MEDAL_TEXTURE) ? 1 : 0;
    // All ten, unlike the captions: the last row's pictures start at 50 + 272 = 322, above the
    // margin, and are cut rather than skipped.
    EXPECT_EQ(pictures, 10);

    medals->ShowWindow(0);
    CRecordingVisitor hidden;
    medals->Visit(&hidden);
    EXPECT_TRUE(hidden.vRects.empty());
    EXPECT_TRUE(hidden.vTexts.empty());
}

TEST_F(UIMedalsTest, TheScreenFileSetsTheSpaces) {
    AddMedalText();
    AddMedalPicture();
    CTestMedals* medals = NewMedals({0, 0}, {200, 300}, MisplacedScrollBarItem(),
                                    R"(LeftRightSpace="2" HSubSpace="6" VSubSpace="3" VTextSpace="1")");
    EXPECT_EQ((std::vector<int>{medals->nLeftRightSpace, medals->nHSubSpace, medals->nVSubSpace,
                                medals->nVTextSpace}),
              (std::vector<int>{2, 6, 3, 1}));
    EXPECT_EQ(medals->pScrollBar.Get(), BarOf(medals));
    medals->ShowWindow(1);
    // The first picture lies at x = 2 + 6 and y = 2. Its caption follows at 2 + 40 + 1 = 43, the
    // next column at 8 + 60 + 6 = 74 and the next row at 43 + 12 + 3 = 58.
    EXPECT_EQ(Placement(medals->GetChild(10)), (std::vector<float>{8, 2, 60, 40}));
    EXPECT_EQ(Placement(medals->GetChild(11)), (std::vector<float>{14, 43, 48, 12}));
    EXPECT_EQ(Placement(medals->GetChild(12)), (std::vector<float>{74, 2, 60, 40}));
    EXPECT_EQ(Placement(medals->GetChild(14)), (std::vector<float>{8, 58, 60, 40}));

    // What is written goes into a fresh control, which must then hold the file's spaces and not
    // the defaults.
    CTestMedals* written = Hold(new CTestMedals);
    ReadTree(WriteTree([&](IDataTree* tree) { medals->SerializeTree(tree); }),
             [&](IDataTree* tree) { written->SerializeTree(tree); });
    EXPECT_EQ(written->nVTextSpace, 1);
    EXPECT_EQ(written->nHSubSpace, 6);
}

TEST_F(UIMedalsTest, ASavedGameHoldsTheChunksInOrderAndComesBack) {
    CTestMedals* medals = ShownMedals();
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { medals->Serialize(saver); }, pFactory);
    const std::vector<SChunk> chunks = SavedChunks(saved);
    // The IDs and their order are the saved form itself; changing either would break games already
    // saved.
    ASSERT_EQ(ChunkIDs(chunks), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Entry i belongs to chunks[i + 2], so these are chunks 4 to 9. The 14 is fields[3], in chunk
    // 7, and is the column start found again after loading.
    const Bytes fields[] = {Int32(4), Int32(10), Int32(10), Int32(14), Int32(10), Int32(10)};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(chunks[i + 2].second, fields[i]) << "chunk " << chunks[i + 2].first;
    const std::vector<SChunk> rects = ChunksIn(chunks[8].second);
    ASSERT_EQ(ChunkIDs(rects), (std::vector<int>{1, 2}));
    EXPECT_EQ(rects[0].second, Int32(10));
    // Each texture rectangle is four floats, 16 bytes.
    EXPECT_EQ(rects[1].second.size(), 10u * 16);
    EXPECT_EQ(chunks[9].second, Int32(5));

    // This control is never shown, so its medals, children and layout come from the saved bytes
    // alone.
    CTestMedals* loaded = Hold(new CTestMedals);
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
    EXPECT_EQ(loaded->GetMedalCount(), 10);
    EXPECT_EQ(loaded->vTextureRects, medals->vTextureRects);
    EXPECT_EQ(loaded->nColumnStart, 14);
    EXPECT_EQ(loaded->nRowGap, 10);
    ASSERT_NE(loaded->pScrollBar.Get(), nullptr);
    // The bar must be the very child that was loaded, not a second copy of it.
    EXPECT_EQ(loaded->pScrollBar.Get(), BarOf(loaded));
    EXPECT_EQ(ChildCount(loaded), 21);
}

// The count comes from the file; the rectangles bound it.
TEST_F(UIMedalsTest, ASavedCountBeyondItsRectanglesIsCutToThem) {
    // A count above the number of rectangles is lowered to it, 50 to 2; a negative one becomes 0;
    // a smaller one is kept, even if rectangles are left over.
    const struct {
        int32_t count;
        size_t rects;
        int loaded;
    } CASES[] = {{50, 2, 2}, {-3, 2, 0}, {1, 2, 1}};
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.count);
        // Writes just the two chunks that matter, by hand, as the control itself would not save a
        // count that disagrees with its rectangles.
        const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) {
            int32_t count = tested.count;
            saver->DataChunk(CUIMedals::CHUNK_MEDAL_COUNT, &count, sizeof(count));
            std::vector<CTRect<float>> rects(tested.rects);
            WriteRecordsChunk(saver, CUIMedals::CHUNK_TEXTURE_RECTS, rects);
        });
        CTestMedals* loaded = Hold(new CTestMedals);
        ASSERT_TRUE(InChunkOne(saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }));
        EXPECT_EQ(loaded->GetMedalCount(), tested.loaded);
        // The control now has medals by count but no child windows for them, and placing it must
        // cope with that.
        loaded->Reposition(&SCREEN);
    }
}

}  // namespace
}  // namespace NScrollTest
