// The time counter: the bar's length against the game time, messages for
// it and for others, its colours, what it draws when hidden, and its
// screen-file and saved forms.
#include "ui/controls/timed/UITimeCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/controls/timed/TimedTestSupport.h"
#include "ui/IUITimeCounter.h"
#include "ui/bridges/TimeCounterBridge.h"

namespace {

// Runs time counters on a game time the tests set and checks the length, colours and rectangles
// that follow from it. A start message takes its start from the game timer, Update works out the
// length for the time then set, and Visit hands over the background and the bar built from that
// length. The helpers keep that order: they set the timer first and then send or update. Counters
// are read from small screen files, and the saved forms are checked by reading them back.
constexpr int COUNTER_ID = 7;
// Placed at (10, 20), 200 wide and 30 high.
const char PLACEMENT[] = R"(<WindowPos x="10" y="20"/><WindowSize x="200" y="30"/>)";

// Opens the window's states, which GiveLook needs; tests that need no look use the counter the
// factory makes.
class CTestCounter : public CUITimeCounterBridge {
public:
    using CUITimeCounter::vStates;
};

// A counter's file: its identifier, placement and the attributes given.
std::string CounterFile(const std::string& attributes, int id = COUNTER_ID) {
    // The attributes go in as they stand, so they must already be well-formed XML; an empty string
    // leaves the counter's defaults in force.
    return "<base ElementID=\"" + std::to_string(id) + "\" " + attributes + ">" + PLACEMENT + "</base>";
}

class UITimeCounterTest : public CTimedFixture {
protected:
    IUITimeCounter* NewCounter(const std::string& attributes, int id = COUNTER_ID) {
        return ReadWindow<IUITimeCounter>(CLASS_ID_UI_TIME_COUNTER, CounterFile(attributes, id));
    }

    // Reaches the concrete class behind the interface, for the running flag and the length.
    static const CUITimeCounter& Fields(IUITimeCounter* counter) {
        return *dynamic_cast<CUITimeCounter*>(counter);
    }

    // The message lives only for the length of this call. The answer is 1 when it was handled and
    // 0 when not.
    int Send(IUIElement* counter, int32_t code, int32_t id, int32_t param) {
        SUIMessage message = {code, id, param};
        return counter->ProcessMessage(&message);
    }
    // Sends the start message at the game time.
    void StartAt(IUIElement* counter, unsigned time, int32_t duration, int32_t id = COUNTER_ID) {
        pTimer->nGameTime = time;
        EXPECT_EQ(Send(counter, UI_TIME_COUNTER_START, id, duration), 1);
    }
    // Updates the counter at the game time; the time handed in is not the game's.
    void UpdateAt(IUIElement* counter, unsigned time) {
        pTimer->nGameTime = time;
        // Far from any game time the bar tests expect, so a counter that used the argument instead
        // of the timer would show a wrong length.
        const unsigned frameTime = 999999;
        EXPECT_TRUE(counter->Update(&frameTime));
    }

    // The background and the bar, which come first and flat.
    static std::vector<CRecordingVisitor::SRects> Flat(IUIElement* counter) {
        CRecordingVisitor visitor;
        counter->Visit(&visitor);
        EXPECT_GE(visitor.vRects.size(), 2u);
        if (visitor.vRects.size() > 2)
            visitor.vRects.resize(2);
        for (const CRecordingVisitor::SRects& each : visitor.vRects) {
            EXPECT_EQ(each.texture, nullptr);
            EXPECT_EQ(each.mode, UI_VISITOR_QUADS);
            EXPECT_EQ(each.rects.size(), 1u);
        }
        return visitor.vRects;
    }
    // Gives an empty rectangle when the bar is missing, so the caller's comparison fails without
    // reading past the end.
    static SDrawRect Bar(IUIElement* counter) {
        const auto flat = Flat(counter);
        return flat.size() == 2 && !flat[1].rects.empty() ? flat[1].rects[0] : SDrawRect{};
    }
};

TEST_F(UITimeCounterTest, TheFactoryMakesItAsAWindow) {
    const COwnerPtr<IUIElement> made = CreateUIElement(CLASS_ID_UI_TIME_COUNTER);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<IUITimeCounter*>(made.Get()), nullptr);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_TIME_COUNTER);
}

// "Begin" 0, "End" 100, started at 10000 for 4000.
TEST_F(UITimeCounterTest, AHorizontalBarFollowsTheGameTimeUntilItHasPassedTheEnd) {
    IUITimeCounter* counter = NewCounter(R"(Begin="0" End="100" Vertical="0")");
    StartAt(counter, 10000, 4000);
    const struct {
        // The length is Begin + (End - Begin) * elapsed / duration: at 11000 it is 100 * 1000 /
        // 4000 = 25, and the right edge is 10 + 25 = 35. At 14000 the bar is full but the count
        // still runs; it stops only at a time past the end.
        unsigned time;
        float right;
        bool running;
    } steps[] = {
        {10000, 10, true}, {11000, 35, true}, {14000, 110, true}, {14001, 110, false}, {20000, 110, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        UpdateAt(counter, step.time);
        EXPECT_EQ(Fields(counter).IsRunning(), step.running);
        EXPECT_EQ(Corners(Bar(counter)), (std::vector<float>{10, 20, step.right, 50}));
    }
}

// A quarter of the way (vertical halfway), between "Begin" and "End"; a
// vertical bar rises from the bottom edge.
TEST_F(UITimeCounterTest, TheBarSpansFromTheBeginLengthToTheLengthNow) {
    // A horizontal bar runs from x = 10 + Begin to 10 + length: 20 to 80 at a quarter is 35, so 30
    // to 45. When it shrinks, the first x is the larger one, 110 against 85. A vertical bar is
    // measured up from y = 50: with 10 to 30 at halfway the length is 20, so it spans 30 to 40.
    // Without a Vertical key the bar is vertical.
    const struct {
        const char* name;
        const char* attributes;
        unsigned time;
        std::vector<float> bar;
    } cases[] = {
        {"growing right", R"(Begin="0" End="100" Vertical="0")", 11000, {10, 20, 35, 50}},
        {"from an offset", R"(Begin="20" End="80" Vertical="0")", 11000, {30, 20, 45, 50}},
        {"shrinking", R"(Begin="100" End="0" Vertical="0")", 11000, {110, 20, 85, 50}},
        {"rising", R"(Begin="0" End="100")", 11000, {10, 25, 210, 50}},
        {"rising from an offset", R"(Begin="10" End="30" Vertical="1")", 12000, {10, 30, 210, 40}},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(tested.attributes);
        StartAt(counter, 10000, 4000);
        UpdateAt(counter, tested.time);
        const SDrawRect bar = Bar(counter);
        EXPECT_EQ(Corners(bar), tested.bar);
        // The texture coordinates and the depth stay 0, as the bar has no texture.
        EXPECT_EQ((std::vector<float>{bar.u1, bar.v1, bar.u2, bar.v2, bar.z}),
                  (std::vector<float>{0, 0, 0, 0, 0}));
        EXPECT_EQ(bar.specular, 0xFF000000u);
    }
}

// Each message reaches a counter at a quarter of its count; the count runs
// on as before, still drawn as active.
TEST_F(UITimeCounterTest, AMessageNotForTheCounterChangesNothing) {
    // A message counts as the counter's own only if both the code and the identifier match. With
    // the pass-up bit set it goes to the parent instead, and the parent's answer becomes the
    // counter's.
    const struct {
        const char* name;
        int32_t code;
        int32_t id;
        int parentAnswer;
        int answer;
    } cases[] = {
        {"another counter", UI_TIME_COUNTER_START, COUNTER_ID + 1, 0, 0},
        {"the reset of another", UI_TIME_COUNTER_START, -1, 0, 0},
        {"another code", UI_TIME_COUNTER_START + 1, COUNTER_ID, 0, 0},
        {"passed up, unhandled", UI_TIME_COUNTER_START | UI_MESSAGE_PASS_UP, COUNTER_ID, 0, 0},
        {"passed up and handled", UI_TIME_COUNTER_START | UI_MESSAGE_PASS_UP, COUNTER_ID, 1, 1},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(R"(Begin="0" End="100" Vertical="0" Color="-16711936")");
        CRefPtr<CRecordingUIContainer> parent = new CRecordingUIContainer;
        parent->nAnswer = tested.parentAnswer;
        counter->SetParent(parent);
        StartAt(counter, 10000, 4000);
        // The start left the counter inactive; it is made active so that a wrongly accepted start
        // would show.
        counter->SetActive(true);
        UpdateAt(counter, 11000);
        // Moves the time without an update, so a start taken here by mistake would count from
        // 11500.
        pTimer->nGameTime = 11500;
        EXPECT_EQ(Send(counter, tested.code, tested.id, 1000), tested.answer);
        EXPECT_EQ(parent->nMessages, (tested.code & UI_MESSAGE_PASS_UP) != 0 ? 1 : 0);
        EXPECT_TRUE(Fields(counter).IsRunning());
        // Still the length of the update at 11000; a start would have put it back to Begin, which
        // is 0.
        EXPECT_EQ(Fields(counter).GetLength(), 25);
        EXPECT_TRUE(counter->IsActive());
        // Half of the first count has passed, so the length is 50 and the right edge 60.
        UpdateAt(counter, 12000);
        EXPECT_EQ(Corners(Bar(counter)), (std::vector<float>{10, 20, 60, 50}));
        EXPECT_EQ(Bar(counter).diffuse, GREEN);
        // The counter stays in the fixture's holder after this round, while the local reference to
        // the parent goes, so the two are parted first.
        counter->SetParent(nullptr);
    }
    // The same for a counter that never started: it stays idle at the End length its file gave it.
    IUITimeCounter* idle = NewCounter(R"(Begin="0" End="100")");
    EXPECT_EQ(Send(idle, UI_TIME_COUNTER_START, COUNTER_ID + 1, 1000), 0);
    EXPECT_FALSE(Fields(idle).IsRunning());
    EXPECT_EQ(Fields(idle).GetLength(), 100);
}

// A start, a restart during a count and a reset all leave the counter
// inactive, its bar in "ColorDisabled", until it is activated again.
TEST_F(UITimeCounterTest, AfterAStartOrAResetTheBarIsDrawnInTheDisabledColour) {
    // Three different colours, so that a mix-up of bar, disabled bar and background shows: the
    // integers are 0xFF00FF00, 0xFFFF0000 and 0xFF0000FF.
    const char* colours =
        R"(Begin="10" End="90" Color="-16711936" ColorDisabled="-65536" BGColor="-16776961")";
    const struct {
        const char* name;
        int id;
        bool restart;
        bool running;
        float length;
    } cases[] = {
        {"a start", COUNTER_ID, false, true, 10},
        {"a restart", COUNTER_ID, true, true, 10},
        {"a reset", -1, false, false, 10},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(colours, tested.id);
        EXPECT_EQ(Bar(counter).diffuse, GREEN);
        EXPECT_EQ(Fields(counter).GetLength(), 90) << "a file leaves the bar at its end";
        // Brings the counter to the middle of a count, active and at length 50, so that the second
        // start has something to undo.
        if (tested.restart) {
            StartAt(counter, 10000, 4000, tested.id);
            counter->SetActive(true);
            UpdateAt(counter, 12000);
        }
        StartAt(counter, 13000, 1000, tested.id);
        // Checked without an update in between: the message itself sets the length, the running
        // flag and the active state.
        EXPECT_EQ(Fields(counter).IsRunning(), tested.running);
        EXPECT_EQ(Fields(counter).GetLength(), tested.length);
        EXPECT_FALSE(counter->IsActive());
        const auto flat = Flat(counter);
        ASSERT_EQ(flat.size(), 2u);
        EXPECT_EQ(flat[0].rects[0].diffuse, BLUE);
        EXPECT_EQ(flat[1].rects[0].diffuse, RED);
        counter->SetActive(true);
        // Activating changes only which colour is used; no new start or update is needed.
        EXPECT_EQ(Bar(counter).diffuse, GREEN);
    }
}

// Colours as the integers a file holds: -16711936 is 0xFF00FF00.
TEST_F(UITimeCounterTest, WithoutColorDisabledTheDisabledBarTakesTheColourRead) {
    // A missing Color means white and a missing BGColor opaque black. A missing ColorDisabled
    // follows Color, as the second row shows, and is not white by itself.
    const struct {
        const char* name;
        const char* attributes;
        DWORD active;
        DWORD disabled;
        DWORD background;
    } cases[] = {
        {"no keys", "", 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},
        {"Color alone", R"(Color="-16711936")", GREEN, GREEN, 0xFF000000},
        {"both", R"(Color="-16711936" ColorDisabled="-65536")", GREEN, RED, 0xFF000000},
        {"ColorDisabled alone", R"(ColorDisabled="-65536")", 0xFFFFFFFF, RED, 0xFF000000},
        {"BGColor", R"(BGColor="-16776961")", 0xFFFFFFFF, 0xFFFFFFFF, BLUE},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(tested.attributes);
        auto flat = Flat(counter);
        ASSERT_EQ(flat.size(), 2u);
        EXPECT_EQ(flat[0].rects[0].diffuse, tested.background);
        EXPECT_EQ(flat[1].rects[0].diffuse, tested.active);
        // Made inactive directly, so the colour is checked apart from any count.
        counter->SetActive(false);
        EXPECT_EQ(Bar(counter).diffuse, tested.disabled);
    }
}

// Read from a file, after its count, and reset: however the game time
// moves, the length stays.
TEST_F(UITimeCounterTest, AnIdleCounterKeepsItsLength) {
    const struct {
        const char* name;
        bool count;
        int id;
        float length;
    } cases[] = {
        {"read from a file", false, COUNTER_ID, 60},
        {"after its count", true, COUNTER_ID, 60},
        {"reset", true, -1, 20},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(R"(Begin="20" End="60" Vertical="0")", tested.id);
        // The count ends at 1100, so the update at 2000 finishes it at 60. With the identifier -1
        // the start is a reset, and the length stays at 20.
        if (tested.count) {
            StartAt(counter, 1000, 100, tested.id);
            UpdateAt(counter, 2000);
        }
        // The times go back as well as on. 1050 lies inside the count that ran from 1000 to 1100,
        // where a counter still counting would show 40; the last is the largest value a 32-bit
        // time can hold.
        for (unsigned time : {0u, 1050u, 5000u, 0xFFFFFFFFu}) {
            UpdateAt(counter, time);
            EXPECT_FALSE(Fields(counter).IsRunning());
            EXPECT_EQ(Fields(counter).GetLength(), tested.length) << time;
        }
    }
}

// "Begin" 20, "End" 80. A count of no length shows "Begin" while the game
// time equals its start; a negative duration ends at once, or, when the
// end wrapped round past 0, shows "Begin" until the game time passes it.
TEST_F(UITimeCounterTest, ACountOfNoLengthOrANegativeOneShowsItsEnds) {
    struct SStep {
        unsigned time;
        float length;
        bool running;
    };
    // The end is start plus duration in unsigned 32 bits, and the count stops once the time is
    // above it. For 10000 and -4000 the end is 6000, already passed. For 1000 and -4000 it wraps
    // to 0xFFFFF448, so 2000 and 0xFFFFF000 are still before it and 0xFFFFFFFF is past it. With no
    // duration the time can equal the end, and the length must then be Begin, without a division
    // by zero.
    const struct {
        const char* name;
        unsigned start;
        int32_t duration;
        std::vector<SStep> steps;
    } cases[] = {
        {"no length", 5000, 0, {{5000, 20, true}, {5001, 80, false}}},
        {"no length at 0", 0, 0, {{0, 20, true}, {1, 80, false}}},
        {"ending before its start", 10000, -4000, {{10000, 80, false}}},
        {"ending past the wrap",
         1000,
         -4000,
         {{2000, 20, true}, {0xFFFFF000u, 20, true}, {0xFFFFFFFFu, 80, false}}},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUITimeCounter* counter = NewCounter(R"(Begin="20" End="80")");
        StartAt(counter, tested.start, tested.duration);
        for (const SStep& step : tested.steps) {
            // The steps share one counter and go in order, because stopping is lasting: the last
            // step of a row sees the state the earlier ones left.
            UpdateAt(counter, step.time);
            EXPECT_EQ(Fields(counter).IsRunning(), step.running) << step.time;
            EXPECT_FLOAT_EQ(Fields(counter).GetLength(), step.length) << step.time;
        }
    }
}

// The background and the bar come first, shown or hidden; the window's
// look and text follow only while it is shown.
TEST_F(UITimeCounterTest, TheBackgroundAndTheBarAreDrawnEvenWhenHidden) {
    // A shown counter gives three sets of rectangles, the background, the bar and the look, and
    // one text. Hiding takes away the look and the text only.
    const struct {
        int visibleFlag;
        size_t rects;
        size_t texts;
    } cases[] = {{1, 3, 1}, {2, 3, 1}, {16, 3, 1}, {0, 2, 0}};
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.visibleFlag);
        // Without a Begin key the bar starts at the window's left edge, and without a count its
        // length is End: 10 to 60.
        CTestCounter* counter = Read(new CTestCounter, CounterFile(R"(End="50" Vertical="0")"));
        GiveLook(counter, L"0:30");
        counter->ShowWindow(tested.visibleFlag);

        CRecordingVisitor visitor;
        static_cast<IUIElement*>(counter)->Visit(&visitor);
        ASSERT_EQ(visitor.vRects.size(), tested.rects);
        EXPECT_EQ(Corners(visitor.vRects[0].rects[0]), (std::vector<float>{10, 20, 210, 50}));
        EXPECT_EQ(Corners(visitor.vRects[1].rects[0]), (std::vector<float>{10, 20, 60, 50}));
        if (tested.rects > 2) {
            EXPECT_EQ(visitor.vRects[2].texture, Texture("ui\\window"));
        }
        EXPECT_EQ(visitor.vTexts.size(), tested.texts);
    }
}

TEST_F(UITimeCounterTest, TheSavedFormKeepsTheCountInItsChunks) {
    // The counter is saved in the middle of its count, so the start, the end and the length all
    // hold values of their own.
    IUITimeCounter* counter = NewCounter(
        R"(Begin="0" End="100" Vertical="0" Color="-16711936" ColorDisabled="-65536" BGColor="-16776961")");
    StartAt(counter, 10000, 4000);
    UpdateAt(counter, 11000);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { counter->Serialize(saver); }, pFactory);
    // The end is kept as a time, 10000 + 4000, and not as a duration. The length is the one from
    // the last update, 25. The two flags take one byte each, the times, lengths and colours four.
    const struct {
        uint8_t chunk;
        Bytes bytes;
    } chunks[] = {
        {CUITimeCounter::CHUNK_START_TIME, Int32(10000)},
        {CUITimeCounter::CHUNK_END_TIME, Int32(14000)},
        {CUITimeCounter::CHUNK_RUNNING, {1}},
        {CUITimeCounter::CHUNK_BEGIN, FloatBytes({0})},
        {CUITimeCounter::CHUNK_END, FloatBytes({100})},
        {CUITimeCounter::CHUNK_LENGTH, FloatBytes({25})},
        {CUITimeCounter::CHUNK_VERTICAL, {0}},
        {CUITimeCounter::CHUNK_COLOR, Int32(static_cast<int32_t>(GREEN))},
        {CUITimeCounter::CHUNK_BG_COLOR, Int32(static_cast<int32_t>(BLUE))},
        {CUITimeCounter::CHUNK_COLOR_DISABLED, Int32(static_cast<int32_t>(RED))},
    };
    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            // The plain window's data lies in a chunk of its own, which has to be entered before
            // its identifier can be read and left again before the counter's chunks can be found.
            ASSERT_TRUE(reader->StartChunk(CUITimeCounter::CHUNK_WINDOW));
            int32_t elementID = 0;
            reader->DataChunk(CSimpleWindow::CHUNK_ELEMENT_ID, &elementID, sizeof(elementID));
            EXPECT_EQ(elementID, COUNTER_ID);
            reader->FinishChunk();
            for (const auto& expected : chunks) {
                SCOPED_TRACE(int{expected.chunk});
                // The length is checked before the read, so the buffer below is exactly as large
                // as the chunk.
                ASSERT_EQ(reader->GetChunkLength(expected.chunk), static_cast<int>(expected.bytes.size()));
                Bytes bytes(expected.bytes.size());
                reader->DataChunk(expected.chunk, bytes.data(), static_cast<int>(bytes.size()));
                EXPECT_EQ(bytes, expected.bytes);
            }
        },
        pFactory));
}

// Read back, the counter saves the same bytes and runs on from the saved
// start; a screen file written out gives back the counter's keys.
TEST_F(UITimeCounterTest, BothFormsComeBackWhole) {
    IUITimeCounter* counter =
        NewCounter(R"(Begin="0" End="100" Vertical="0" Color="-16711936" ColorDisabled="-65536")");
    StartAt(counter, 10000, 4000);
    UpdateAt(counter, 11000);

    const Bytes bytes = SavedObject(counter);
    auto* loaded = dynamic_cast<IUITimeCounter*>(LoadedWindow(bytes));
    // The loaded window must be another object; otherwise the comparisons below would compare the
    // counter with itself.
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, counter);
    EXPECT_EQ(SavedObject(loaded), bytes);
    // Drawn before any update, so the 25 comes from the saved length. The update at 12000 then
    // needs the saved start and end to reach 50.
    EXPECT_EQ(Corners(Bar(loaded)), (std::vector<float>{10, 20, 35, 50}));
    UpdateAt(loaded, 12000);
    EXPECT_EQ(Corners(Bar(loaded)), (std::vector<float>{10, 20, 60, 50}));
    // The start had left the counter inactive, and the loaded one is inactive too.
    EXPECT_EQ(Bar(loaded).diffuse, RED);

    const std::string written = WriteTree([&](IDataTree* tree) { counter->SerializeTree(tree); });
    IUITimeCounter* read = ReadWindow<IUITimeCounter>(CLASS_ID_UI_TIME_COUNTER, written);
    ASSERT_NE(read, nullptr);
    // The window's own keys are the plain window's business.
    const auto ownKeys = [](const std::string& text) {
        // Cuts from the Begin key to the end of the tag, which relies on the counter's keys being
        // written after the window's. Gives an empty string when there is no Begin key.
        const size_t begin = text.find(" Begin=");
        return begin != std::string::npos ? text.substr(begin, text.find('>', begin) - begin) : "";
    };
    // Every key is written, even one the source file left out: BGColor appears as -16777216, the
    // default 0xFF000000.
    EXPECT_EQ(
        ownKeys(written),
        R"( Begin="0" End="100" Vertical="0" Color="-16711936" ColorDisabled="-65536" BGColor="-16777216")");
    // Writing the read counter again must give the same keys, so nothing is lost or changed on the
    // way.
    EXPECT_EQ(ownKeys(WriteTree([&](IDataTree* tree) { read->SerializeTree(tree); })), ownKeys(written));
    EXPECT_FALSE(Fields(read).IsRunning()) << "a screen file holds no count";
    // The written counter stood at 25, but reading a screen file puts the length at End.
    EXPECT_EQ(Fields(read).GetLength(), 100);
    // Activated first, so that the bar shows Color and not ColorDisabled, which the loaded counter
    // has already shown.
    read->SetActive(true);
    EXPECT_EQ(Bar(read).diffuse, GREEN);
}

}  // namespace
