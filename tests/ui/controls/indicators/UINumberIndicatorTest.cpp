// The number indicator: the colour and the length of its bar, the value
// kept between the thresholds, the order of the thresholds, and its
// screen-file and saved forms, damaged saves included.
#include "ui/controls/indicators/UINumberIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/ChunkArrays.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUINumberIndicator.h"
#include "ui/bridges/NumberIndicatorBridge.h"
#include "ui/window/ElementClasses.h"

namespace {

// NaN compares unequal to everything, itself included, so the tests look for it with std::isnan or
// through its string form and not with EXPECT_EQ on the float.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

using SValueColor = CUINumberIndicator::SValueColor;

// The using-declarations open three inherited members to the tests: vStates to give the window a
// look, nVisibleFlag to set a visibility without a call to the window, and vColors to read the
// order of the table, which the tests reach in no other way.
class CTestIndicator : public CUINumberIndicatorBridge {
public:
    using CUINumberIndicator::nVisibleFlag;
    using CUINumberIndicator::vColors;
    using CUINumberIndicator::vStates;
};

// Each call in order: the window's quads, its texts and the bar, which alone
// comes without a texture.
class CIndicatorOrderVisitor : public CRecordingVisitor {
public:
    // The kind of call is noted first and the call is then passed on, so vRects is still filled
    // and one visit serves both the check of the order and the check of the bar's corners.
    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override {
        vOrder.emplace_back(texture != nullptr ? "quads" : "bar");
        CRecordingVisitor::DrawRects(texture, mode, rects, count);
    }
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD colour, int flags) override {
        vOrder.emplace_back("text");
        CRecordingVisitor::DrawText(text, rect, offset, colour, flags);
    }

    // Stays empty when the visit draws nothing, which is what the hidden and the parked cases
    // expect.
    std::vector<std::string> vOrder;
};

// The thresholds' values, NaN written as a string so that tables compare.
std::vector<std::string> ThresholdValues(const std::vector<SValueColor>& colors) {
    // Comparing the floats themselves would fail for two tables that both hold NaN in the same
    // place. std::to_string keeps six decimals, so values that differ by less than that would look
    // equal here.
    std::vector<std::string> values;
    for (const SValueColor& each : colors)
        values.push_back(std::isnan(each.Value) ? "nan" : std::to_string(each.Value));
    return values;
}

// In the ordering tests the colours serve as tags: two thresholds of the same value can only be
// told apart by them.
std::vector<DWORD> ThresholdColors(const std::vector<SValueColor>& colors) {
    std::vector<DWORD> result;
    for (const SValueColor& each : colors)
        result.push_back(each.Color);
    return result;
}

// Takes the expected values through the same conversion as ThresholdValues, so both sides of a
// comparison are rounded and spelt alike.
std::vector<std::string> ValuesOf(std::initializer_list<float> values) {
    std::vector<std::string> result;
    for (float value : values)
        result.push_back(std::isnan(value) ? "nan" : std::to_string(value));
    return result;
}

// A threshold record as it is saved.
Bytes SavedThreshold(const Bytes& value, const Bytes& colour) {
    // Both payloads are raw bytes and not a float and a DWORD, so that a case can give them
    // lengths that do not fit, such as three bytes for the value.
    return Chunk(CHUNK_LIST_ITEM,
                 Concat({Chunk(SValueColor::CHUNK_VALUE, value), Chunk(SValueColor::CHUNK_COLOR, colour)}));
}

// NewIndicator makes and places an indicator, GiveLook adds what a plain window would draw, and
// Bar reads back the rectangle drawn last. The raw pointers handed out stay valid until the end of
// the test because vHeld owns the objects.
class UINumberIndicatorTest : public CWindowFixture {
protected:
    // googletest builds the fixture anew for each test, so this runs before each test body, ahead
    // of any creation by class identifier.
    UINumberIndicatorTest() { AddUIModuleClasses(); }

    // An indicator held by the test, covering `rect` of the screen.
    CTestIndicator* NewIndicator(const CTRect<float>& rect = {10, 20, 210, 30}) {
        auto* indicator = new CTestIndicator;
        vHeld.emplace_back(indicator);
        // The corners become a place and a size: the default {10, 20, 210, 30} gives position (10,
        // 20) and size (200, 10). The width of 200 is the one the expected bars are worked out
        // from.
        const CVec2 position = {rect.x1, rect.y1};
        const CVec2 size = {rect.x2 - rect.x1, rect.y2 - rect.y1};
        indicator->SetPlacement(&position, &size);
        // The placement alone is not enough for drawing: the bar's corners are checked in screen
        // coordinates, so the window is laid out against the screen before it is handed to the
        // test.
        indicator->Reposition(&SCREEN);
        return indicator;
    }
    // The thresholds go in one by one through AddColor in the order of the list, so a list out of
    // order tests the sorting too. No value is set here; tests set it afterwards, when the
    // thresholds that limit it are in place.
    CTestIndicator* NewIndicator(const std::vector<SValueColor>& thresholds) {
        CTestIndicator* indicator = NewIndicator();
        for (const SValueColor& each : thresholds)
            static_cast<IUINumberIndicator*>(indicator)->AddColor(each.Value, each.Color);
        return indicator;
    }
    // The window's look: one quad of a texture and a text.
    void GiveLook(CTestIndicator* indicator) {
        // The quad and the text both belong to state 0, and the window must have been placed
        // before, since the quad is fitted to its present rectangle. With this look a visit
        // records a textured call and a text ahead of the bar.
        CUIWindowSubState& normal = indicator->vStates[0].subStates[UI_APPEARANCE_NORMAL];
        normal.texture = Texture("ui\\window");
        normal.subRects.resize(1);
        indicator->FitSubRectsToWindow();
        indicator->PrepareTextObjects();
        indicator->SetStateText(0, L"75%");
    }
    // The bar the indicator draws; fails the test without one.
    static SDrawRect Bar(IUIElement* indicator) {
        // The bar is taken to be the last rectangle of the last recorded call, which holds because
        // the indicator draws it after the window's own look. The indicator must be visible, or
        // nothing is recorded.
        CRecordingVisitor visitor;
        indicator->Visit(&visitor);
        // EXPECT is used since the ASSERT macros return without a value and cannot stand in a
        // function that returns a rectangle. The test below it then keeps back() from being called
        // on an empty vector.
        EXPECT_FALSE(visitor.vRects.empty());
        if (visitor.vRects.empty() || visitor.vRects.back().rects.empty())
            return {};
        // The missing texture tells the bar from a quad of the window; without this check a window
        // that drew no bar could hand back its last quad instead.
        EXPECT_EQ(visitor.vRects.back().texture, nullptr);
        return visitor.vRects.back().rects.back();
    }

    // Owns the windows the tests make and releases them with the fixture, after the test body has
    // finished with the raw pointers.
    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UINumberIndicatorTest, TheFactoryMakesTheIndicatorAsAWindow) {
    // The object is asked for in two ways, by its interface from the common factory and by its
    // class identifier as a window. The identifier read back from the first shows that the object
    // made is of the class asked for.
    const COwnerPtr<IUINumberIndicator> made =
        CreateCommonObject<IUINumberIndicator>(CLASS_ID_UI_NUMBER_INDICATOR);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_NUMBER_INDICATOR);
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_NUMBER_INDICATOR);
    EXPECT_NE(child.Get(), nullptr) << "a screen file may name it as a child";
}

// The ends keep their thresholds' own colours; a blend is opaque, each
// channel truncated.
TEST_F(UINumberIndicatorTest, TheBarTakesTheColourAtTheValue) {
    // Each case is a table, the value set on it and the colour expected for the bar, as alpha,
    // red, green and blue from the high byte down.
    struct SCase {
        const char* name;
        std::vector<SValueColor> thresholds;
        float value;
        DWORD expected;
    };
    // The channels are 0, 100 and 200, so the pairs are easy to follow: 0.25 is halfway in the
    // first pair and gives 50, or 0x32; 0.75 is halfway in the second and gives 150, or 0x96.
    const std::vector<SValueColor> greys = {{0, 0xFF000000}, {0.5f, 0xFF646464}, {1, 0xFFC8C8C8}};
    // Neither alpha is 0xFF, so the cases at the ends show that a threshold's alpha is kept there,
    // and the case between them that a blend drops it.
    const std::vector<SValueColor> translucent = {{0, 0x80FF0000}, {1, 0x4000FF00}};
    // Truncation shows in the numbers: half of 255 is 127.5 and becomes 0x7F, and 0.3 of 255 is
    // 76.5 and becomes 0x4C. An inner threshold counts as a blend, so 0x12345678 comes out with
    // alpha 0xFF. One threshold gives no colour, not even on its own value; it takes two. Of two
    // equal inner thresholds the earlier one gives the colour.
    const SCase cases[] = {
        {"halfway from red to green", {{0, RED}, {1, GREEN}}, 0.5f, 0xFF7F7F00},
        {"added from the top", {{1, GREEN}, {0, RED}}, 0.5f, 0xFF7F7F00},
        {"a third of the way, truncated", {{0, 0xFF000000}, {1, BLUE}}, 0.3f, 0xFF00004C},
        {"no thresholds", {}, 0.5f, WHITE},
        {"one threshold, below it", {{0.5f, BLUE}}, 0, WHITE},
        {"one threshold, on it", {{0.5f, BLUE}}, 0.5f, WHITE},
        {"one threshold, above it", {{0.5f, BLUE}}, 1, WHITE},
        {"on the first, with its alpha", translucent, 0, 0x80FF0000},
        {"below the first", translucent, -3, 0x80FF0000},
        {"on the last, with its alpha", translucent, 1, 0x4000FF00},
        {"between, opaque", translucent, 0.5f, 0xFF7F7F00},
        {"on an inner threshold", {{0, RED}, {0.5f, 0x12345678}, {1, GREEN}}, 0.5f, 0xFF345678},
        {"in the first pair", greys, 0.25f, 0xFF323232},
        {"in the second pair", greys, 0.75f, 0xFF969696},
        {"on two equal inner thresholds",
         {{0, RED}, {0.5f, 0xFF111111}, {0.5f, 0xFF222222}, {1, GREEN}},
         0.5f,
         0xFF111111},
    };
    // Each case gets its own indicator, so no threshold is carried over from the case before; the
    // trace names the case when a check fails.
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestIndicator* indicator = NewIndicator(tested.thresholds);
        static_cast<IUINumberIndicator*>(indicator)->SetValue(tested.value);
        EXPECT_EQ(Bar(indicator).diffuse, tested.expected);
    }
}

TEST_F(UINumberIndicatorTest, TheValueStaysBetweenTheFirstAndTheLastThreshold) {
    // With `cleared` set, the thresholds are added and then removed again before the value is set,
    // to show that no limit outlives them.
    struct SCase {
        const char* name;
        std::vector<SValueColor> thresholds;
        bool cleared;
        float value;
        float expected;
    };
    const std::vector<SValueColor> zeroToOne = {{0, RED}, {1, GREEN}};
    // The limits come from the table and not from a fixed range of 0 to 1: 1.5 stays as it is
    // under a last threshold of 2, and 0.1 rises to 0.2 under a first one of 0.2. A single
    // threshold is both limits at once, so 0.9 becomes 0.5. An empty table limits nothing.
    const SCase cases[] = {
        {"above the last", zeroToOne, false, 1.5f, 1},
        {"below the first", zeroToOne, false, -1, 0},
        {"between", zeroToOne, false, 0.25f, 0.25f},
        {"inside a narrower range", {{0.2f, RED}, {0.8f, GREEN}}, false, 0.1f, 0.2f},
        {"one threshold", {{0.5f, BLUE}}, false, 0.9f, 0.5f},
        {"no thresholds, above 1", {}, false, 1.5f, 1.5f},
        {"no thresholds, negative", {}, false, -1, -1},
        {"thresholds cleared", zeroToOne, true, 1.5f, 1.5f},
        {"a last threshold above 1", {{0, RED}, {2, GREEN}}, false, 1.5f, 1.5f},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestIndicator* indicator = NewIndicator(tested.thresholds);
        auto* control = static_cast<IUINumberIndicator*>(indicator);
        // Clearing has to come before SetValue: the case is about a value set on an empty table,
        // not about one that was limited earlier.
        if (tested.cleared)
            control->ClearColors();
        control->SetValue(tested.value);
        // An exact comparison of floats is right here, since a limited value is the threshold
        // itself and any other is the value passed in; no arithmetic is involved.
        EXPECT_EQ(indicator->GetValue(), tested.expected);
    }
}

TEST_F(UINumberIndicatorTest, AnAddedThresholdGoesAfterEveryOneNotAboveIt) {
    constexpr DWORD ADDED = 0xFFABCDEF;
    // The colours 1, 2 and 3 are only tags for the places in the table, and ADDED differs from all
    // of them, so the expected order can be written as a list of colours.
    const std::vector<SValueColor> three = {{0, 1}, {0.5f, 2}, {1, 3}};
    struct SCase {
        const char* name;
        std::vector<SValueColor> before;
        float added;
        std::vector<DWORD> order;
    };
    // The rule matters for equal values: 0.5 added to 0, 0.5 and 1 goes behind the 0.5 already
    // there and gives 1, 2, ADDED, 3. Thresholds of the same value thus keep the order in which
    // they were added.
    const SCase cases[] = {
        {"equal to an inner one", three, 0.5f, {1, 2, ADDED, 3}},
        {"equal to the first", three, 0, {1, ADDED, 2, 3}},
        {"equal to the last", three, 1, {1, 2, 3, ADDED}},
        {"below all", three, -1, {ADDED, 1, 2, 3}},
        {"above all", three, 2, {1, 2, 3, ADDED}},
        {"between two", three, 0.7f, {1, 2, ADDED, 3}},
        {"into none", {}, 0.5f, {ADDED}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestIndicator* indicator = NewIndicator(tested.before);
        static_cast<IUINumberIndicator*>(indicator)->AddColor(tested.added, ADDED);
        EXPECT_EQ(ThresholdColors(indicator->vColors), tested.order);
    }
    // A separate indicator, so that the check that clearing empties the table starts from one that
    // surely held three thresholds.
    CTestIndicator* cleared = NewIndicator(three);
    static_cast<IUINumberIndicator*>(cleared)->ClearColors();
    EXPECT_TRUE(cleared->vColors.empty());
}

// The bar covers the value's fraction of the window from its left edge, and
// is drawn after the window's quads and text.
TEST_F(UINumberIndicatorTest, TheBarIsDrawnOverTheWindowAndItsText) {
    // An empty `order` means that nothing at all is drawn, and an empty `bar` that there are no
    // corners to check.
    struct SCase {
        const char* name;
        int visibleFlag;
        std::vector<SValueColor> thresholds;
        float value;
        std::vector<std::string> order;
        std::vector<float> bar;
    };
    const std::vector<std::string> whole = {"quads", "text", "bar"};
    // The window is 200 wide and starts at 10, so 0.25 ends the bar at 10 + 50 = 60. The bar is
    // not cut at the window: 1.5, allowed by a threshold of 2, ends it at 310. At 0 it is still
    // drawn, with no width. Flags 1 and 2 draw; 0 and 16 draw neither window nor bar.
    const SCase cases[] = {
        {"a quarter", 1, {}, 0.25f, whole, {10, 20, 60, 30}},
        {"empty", 1, {}, 0, whole, {10, 20, 10, 30}},
        {"full", 1, {{0, RED}, {1, GREEN}}, 1, whole, {10, 20, 210, 30}},
        {"past the right edge", 1, {{0, RED}, {2, GREEN}}, 1.5f, whole, {10, 20, 310, 30}},
        {"shown behind", 2, {}, 0.5f, whole, {10, 20, 110, 30}},
        {"hidden", 0, {}, 0.5f, {}, {}},
        {"parked", 16, {}, 0.5f, {}, {}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestIndicator* indicator = NewIndicator(tested.thresholds);
        GiveLook(indicator);
        // The flag is written straight into the member, so only drawing is tested here and none of
        // what a call that shows or hides a window might do besides.
        indicator->nVisibleFlag = tested.visibleFlag;
        static_cast<IUINumberIndicator*>(indicator)->SetValue(tested.value);
        CIndicatorOrderVisitor visitor;
        static_cast<IUIElement*>(indicator)->Visit(&visitor);
        EXPECT_EQ(visitor.vOrder, tested.order);
        if (tested.bar.empty())
            continue;
        // One call for the window's quad and one for the bar. The assertion must come before
        // back(), and it also fails if the bar were joined to the window's quads in a single call.
        ASSERT_EQ(visitor.vRects.size(), 2u);
        const CRecordingVisitor::SRects& drawn = visitor.vRects.back();
        EXPECT_EQ(drawn.mode, UI_VISITOR_QUADS);
        ASSERT_EQ(drawn.rects.size(), 1u);
        const SDrawRect& bar = drawn.rects[0];
        EXPECT_EQ(Corners(bar), tested.bar);
        // Without a texture there is nothing to map, so the texture coordinates are all zero.
        EXPECT_EQ((std::vector<float>{bar.u1, bar.v1, bar.u2, bar.v2}), (std::vector<float>{0, 0, 0, 0}));
        EXPECT_EQ(bar.specular, 0xFF000000u);
        EXPECT_EQ(bar.z, 0.0f);
    }
}

// Colours as the integers a file holds: -16711936 is 0xFF00FF00.
TEST_F(UINumberIndicatorTest, AScreenFileGivesTheValueAndTheThresholdsInOrder) {
    // The items come in the order 1, 0.5, 0, 0.5, and the two equal ones carry the colours 1 and
    // 2. The table must end up sorted with colour 1 still ahead of 2, the same rule as for
    // AddColor. -65536 is 0xFFFF0000, which is RED.
    CTestIndicator* indicator = NewIndicator();
    ReadTree(R"(<base ElementID="9" Value="0.1"><Colors>)"
             R"(<item Value="1" Color="-16711936"/><item Value="0.5" Color="1"/>)"
             R"(<item Value="0" Color="-65536"/><item Value="0.5" Color="2"/>)"
             R"(</Colors></base>)",
             [&](IDataTree* tree) { indicator->SerializeTree(tree); });
    EXPECT_EQ(indicator->GetElementID(), 9);
    EXPECT_EQ(indicator->GetValue(), 0.1f);
    EXPECT_EQ(ThresholdValues(indicator->vColors), ValuesOf({0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(ThresholdColors(indicator->vColors), (std::vector<DWORD>{RED, 1, 2, GREEN}));

    // SerializeTree serves both directions, so what it writes is read into a fresh indicator and
    // compared with the first one, not with the literals. The written text is printed if the value
    // does not survive.
    const std::string written = WriteTree([&](IDataTree* tree) { indicator->SerializeTree(tree); });
    CTestIndicator* again = NewIndicator();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(again->GetValue(), 0.1f) << written;
    EXPECT_EQ(ThresholdValues(again->vColors), ThresholdValues(indicator->vColors));
    EXPECT_EQ(ThresholdColors(again->vColors), ThresholdColors(indicator->vColors));

    // Starts with two thresholds, since only a table that holds something can show that a file
    // without the element leaves it alone.
    CTestIndicator* without = NewIndicator({{0, RED}, {1, GREEN}});
    ReadTree(R"(<base Value="0.5"/>)", [&](IDataTree* tree) { without->SerializeTree(tree); });
    EXPECT_EQ(ThresholdColors(without->vColors), (std::vector<DWORD>{RED, GREEN}))
        << "no \"Colors\" keeps the table";
}

TEST_F(UINumberIndicatorTest, ASavedGameHoldsTheWindowTheValueAndEachThreshold) {
    CTestIndicator* indicator = NewIndicator({{0, RED}, {1, GREEN}});
    // The identifier belongs to the window part of the indicator; finding 12 in the window chunk
    // below shows that this part is saved in a chunk of its own.
    indicator->SetElementID(12);
    static_cast<IUINumberIndicator*>(indicator)->SetValue(0.75f);

    const Bytes saved =
        SavedInChunkOne([&](IStructureSaver* saver) { indicator->Serialize(saver); }, pFactory);
    // The saved form is read chunk by chunk and not by the indicator itself, so a change of layout
    // that writer and reader share would still be noticed. A failed ASSERT inside the lambda
    // leaves only the lambda; the test body goes on from here.
    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            ASSERT_TRUE(reader->StartChunk(CUINumberIndicator::CHUNK_WINDOW));
            int32_t elementID = 0;
            reader->DataChunk(CSimpleWindow::CHUNK_ELEMENT_ID, &elementID, sizeof(elementID));
            EXPECT_EQ(elementID, 12);
            // Chunks are looked up inside the one that is open, so the window chunk has to be
            // closed before the value beside it can be read.
            reader->FinishChunk();
            float value = 0;
            EXPECT_EQ(reader->GetChunkLength(CUINumberIndicator::CHUNK_VALUE), 4);
            reader->DataChunk(CUINumberIndicator::CHUNK_VALUE, &value, sizeof(value));
            EXPECT_EQ(value, 0.75f);
            // A length of -1 means that there is no such chunk: the save holds nothing under the
            // numbers 2 and 3.
            EXPECT_EQ(reader->GetChunkLength(2), -1);
            EXPECT_EQ(reader->GetChunkLength(3), -1);
            ASSERT_TRUE(reader->StartChunk(CUINumberIndicator::CHUNK_COLORS));
            ASSERT_EQ(reader->CountChunks(CHUNK_LIST_ITEM), 2);
            const std::vector<SValueColor> expected = {{0, RED}, {1, GREEN}};
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                // The counter picks which of the chunks with the same number is opened next, and
                // it counts from 1, hence i + 1.
                reader->SetChunkCounter(i + 1);
                ASSERT_TRUE(reader->StartChunk(CHUNK_LIST_ITEM));
                // Starts at -1 because the first threshold is 0: had the read left the variable
                // alone, a start of 0 would pass unnoticed.
                float threshold = -1;
                DWORD colour = 0;
                EXPECT_EQ(reader->GetChunkLength(SValueColor::CHUNK_VALUE), 4);
                EXPECT_EQ(reader->GetChunkLength(SValueColor::CHUNK_COLOR), 4);
                reader->DataChunk(SValueColor::CHUNK_VALUE, &threshold, sizeof(threshold));
                reader->DataChunk(SValueColor::CHUNK_COLOR, &colour, sizeof(colour));
                EXPECT_EQ(threshold, expected[static_cast<size_t>(i)].Value);
                EXPECT_EQ(colour, expected[static_cast<size_t>(i)].Color);
                reader->FinishChunk();
            }
            reader->FinishChunk();
        },
        pFactory));
}

// Saved again, the indicator read back gives the same bytes.
TEST_F(UINumberIndicatorTest, ASavedIndicatorComesBackWhole) {
    IUINumberIndicator* indicator = CreateCommonObject<IUINumberIndicator>(CLASS_ID_UI_NUMBER_INDICATOR);
    ASSERT_NE(indicator, nullptr);
    vHeld.emplace_back(indicator);
    // The place and size come from a screen file here, since the object is made by the factory and
    // reached through its interface. They are the same 200 by 10 at (10, 20) as in the other
    // tests.
    ReadTree(R"(<base ElementID="3"><WindowPos x="10" y="20"/><WindowSize x="200" y="10"/></base>)",
             [&](IDataTree* tree) { indicator->SerializeTree(tree); });
    indicator->Reposition(&SCREEN);
    indicator->AddColor(0, RED);
    indicator->AddColor(0.5f, BLUE);
    indicator->AddColor(1, GREEN);
    // Set last, once the thresholds from 0 to 1 are there. 0.75 lies halfway between blue at 0.5
    // and green at 1.
    indicator->SetValue(0.75f);

    const Bytes bytes = SavedObject(indicator);
    auto* loaded = dynamic_cast<IUINumberIndicator*>(LoadedWindow(bytes, vHeld));
    ASSERT_NE(loaded, nullptr);
    // The bytes are compared next, which would prove nothing if the loaded object were the saved
    // one itself.
    ASSERT_NE(loaded, indicator);
    EXPECT_EQ(SavedObject(loaded), bytes);
    // The bar ends at 10 + 0.75 * 200 = 160. Its colour is half blue and half green, 127 each
    // after truncation, so place, value and table must all have come back for it to be right.
    const SDrawRect bar = Bar(loaded);
    EXPECT_EQ(Corners(bar), (std::vector<float>{10, 20, 160, 30}));
    EXPECT_EQ(bar.diffuse, 0xFF007F7Fu);
    // With the table back, 2 is limited to 1 and takes the last threshold's colour; with an empty
    // table the bar would be white.
    loaded->SetValue(2);
    EXPECT_EQ(Bar(loaded).diffuse, GREEN) << "the thresholds came back";
}

// Whatever a damaged save holds, reading it leaves an indicator that draws:
// sizes that do not fit leave the field as it was, and the thresholds come
// out in order, equal ones as saved and those that are no number last.
TEST_F(UINumberIndicatorTest, ADamagedSaveLeavesAnIndicatorInOrder) {
    // The four bytes of a NaN have the right size for a float, so they pass any check of length
    // and reach the field.
    const Bytes nan = FloatBytes({NOT_A_NUMBER});
    struct SCase {
        const char* name;
        Bytes data;
        float value;
        std::vector<std::string> thresholds;
        std::vector<DWORD> colors;
    };
    // Out of order, 1, 0.5, 0, 0.5 tagged 1 to 4 must come out as 3, 2, 4, 1. NaN needs its own
    // rule, as it is neither below nor above any number and a plain comparison gives no valid sort
    // order. A threshold whose sizes do not fit still takes its place in the list, with value 0
    // and colour 0. There the value stays 0.25 although the one threshold is 0, so reading does
    // not limit it.
    const SCase cases[] = {
        {"thresholds out of order",
         Chunk(CUINumberIndicator::CHUNK_COLORS, Concat({SavedThreshold(FloatBytes({1}), Int32(1)),
                                                         SavedThreshold(FloatBytes({0.5f}), Int32(2)),
                                                         SavedThreshold(FloatBytes({0}), Int32(3)),
                                                         SavedThreshold(FloatBytes({0.5f}), Int32(4))})),
         0.25f,
         ValuesOf({0, 0.5f, 0.5f, 1}),
         {3, 2, 4, 1}},
        {"thresholds that are no number",
         Chunk(CUINumberIndicator::CHUNK_COLORS,
               Concat({SavedThreshold(nan, Int32(1)), SavedThreshold(FloatBytes({1}), Int32(2)),
                       SavedThreshold(nan, Int32(3)), SavedThreshold(FloatBytes({0}), Int32(4))})),
         0.25f,
         ValuesOf({0, 1, NOT_A_NUMBER, NOT_A_NUMBER}),
         {4, 2, 1, 3}},
        {"a value of the wrong size", Chunk(CUINumberIndicator::CHUNK_VALUE, {1, 2}), 0.25f, {}, {}},
        {"a value that is no number", Chunk(CUINumberIndicator::CHUNK_VALUE, nan), NOT_A_NUMBER, {}, {}},
        {"a threshold of the wrong sizes",
         Chunk(CUINumberIndicator::CHUNK_COLORS, SavedThreshold({1, 2, 3}, {4, 5, 6, 7, 8})),
         0.25f,
         ValuesOf({0}),
         {0}},
        {"a threshold list of loose bytes",
         Chunk(CUINumberIndicator::CHUNK_COLORS, {7, 7, 7}),
         0.25f,
         {},
         {}},
        {"a chunk longer than its data", Bytes{CUINumberIndicator::CHUNK_COLORS, 0xFE, 1, 2}, 0.25f, {}, {}},
        {"a window of loose bytes",
         Chunk(CUINumberIndicator::CHUNK_WINDOW, {0xFF, 0xFF, 0xFF}),
         0.25f,
         {},
         {}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestIndicator* indicator = NewIndicator();
        // 0.25 marks the field: the cases in which the value chunk is missing or has the wrong
        // size must leave exactly this number.
        static_cast<IUINumberIndicator*>(indicator)->SetValue(0.25f);
        // The stream is put together by hand around the damaged data. Chunk 1 itself can be opened
        // in each case, so the damage meets only the indicator's own reading.
        EXPECT_TRUE(InChunkOne(
            SavedStream(Chunk(1, tested.data)),
            [&](IStructureSaver* reader) { indicator->Serialize(reader); }, pFactory));
        if (std::isnan(tested.value)) {
            EXPECT_TRUE(std::isnan(indicator->GetValue()));
        } else {
            EXPECT_EQ(indicator->GetValue(), tested.value);
        }
        EXPECT_EQ(ThresholdValues(indicator->vColors), tested.thresholds);
        EXPECT_EQ(ThresholdColors(indicator->vColors), tested.colors);
        // What is drawn is not compared; the visit has only to come to an end with whatever the
        // save left behind.
        CRecordingVisitor visitor;
        static_cast<IUIElement*>(indicator)->Visit(&visitor);
        // Below, between and above the usual thresholds, and NaN: each is set and the colour
        // looked up on the table as it was read, NaN thresholds included. The result is not
        // checked, since only getting through matters.
        for (float value : {-1.0f, 0.5f, 2.0f, NOT_A_NUMBER}) {
            static_cast<IUINumberIndicator*>(indicator)->SetValue(value);
            indicator->GetBarColor();
        }
    }
}

}  // namespace
