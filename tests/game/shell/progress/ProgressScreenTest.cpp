/*
 * Runs CProgressScreen against doubles that write the calls they receive into theLog as lines of
 * text, so that a test can compare what a screen did and in which order. SetUp puts the doubles
 * into the registry and the common factory, which is how a screen gets at them. Started then
 * writes a stage file into the memory storage and starts a screen on it. Tests drive the screen by
 * its steps and often empty theLog first, to look at the lines of a single call. Both globals
 * outlive a test, so SetUp resets them.
 */
#include "game/shell/progress/ProgressScreen.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "game/shell/text/TextManager.h"
#include "gfx/IFontManager.h"
#include "kavio/ISingleton.h"
#include "kavio/services/Hooks.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/NullModules.h"

namespace {

// What the doubles were asked, in order.
std::vector<std::string> theLog;
// The frames of each movie the recording player can open.
std::map<std::string, int> theMovies;

// The attribute has the compiler check the arguments against the format: the format is parameter 1
// and its values begin at 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // vsnprintf cuts a longer line to 511 characters and still ends it with a zero.
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

void Log(const std::string& line) { theLog.push_back(line); }

std::string RectText(const RECT& rect) {
    return Format("%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
}

// Stands in for the movie player. It plays nothing, but knows the frame count of the movies in
// theMovies and logs every call except GetFrameCount.
class CRecordingPlayer : public CTRefCount<IVideoPlayer> {
public:
    void Draw(IGFX* /*gfx*/) override { Log("Draw"); }
    void SetRect(const RECT& rect, int mode) override {
        Log(Format("SetRect %s %d", RectText(rect).c_str(), mode));
    }
    void SetFrame(int frame) override { Log(Format("SetFrame %d", frame)); }
    bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) override {
        // Logged before the lookup, so a test can see which movie was asked for even when it does
        // not open. The two pointers are logged as 1 when given and 0 when null.
        Log(Format("Open %s %d %d %d", movie, mode, gfx != nullptr, sfx != nullptr));
        auto found = theMovies.find(movie);
        // A movie that does not open leaves no frames from an earlier one behind.
        nFrames = found != theMovies.end() ? found->second : 0;
        return found != theMovies.end();
    }
    void Close() override { Log("Close"); }
    int GetFrameCount() override { return nFrames; }
    // Timed playing is the video button's: a screen that asked for it
    // would show in the log.
    bool Update(const unsigned* /*time*/, int /*flags*/) override {
        Log("Update");
        return false;
    }
    void SetMode(int mode) override { Log(Format("SetMode %d", mode)); }
    int Pause(int pause) override {
        Log(Format("Pause %d", pause));
        return 0;
    }
    int Loop(int loop) override {
        Log(Format("Loop %d", loop));
        return 0;
    }

private:
    int nFrames = 0;
};

// Logs just the text and the colour, the two settings the caption tests compare; the other setters
// do nothing.
class CRecordingText : public CTRefCount<IGFXText> {
public:
    void SetFont(IGFXFont* /*font*/) override {}
    void SetText(IText* text) override { Log(Format("SetText %ls", text->GetText())); }
    IText* GetText() override { return nullptr; }
    void SetWidth(int /*width*/) override {}
    // Eight hexadecimal digits with leading zeros, so black with full alpha reads "FF000000".
    void SetColor(D3DCOLOR color) override { Log(Format("SetColor %08X", color)); }
    void EnableIndent(bool /*on*/) override {}
    void SetIndent(int /*indent*/) override {}
    void Invalidate() override {}
    int GetLineCount() override { return 0; }
    int GetLineHeight() override { return 0; }
    float GetTextWidth(int /*count*/) override { return 0; }
};

// Logs the name of each font asked for and hands out none, so a screen has to carry on with a null
// font.
class CRecordingFonts : public CTRefCount<IFontManager> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int /*mode*/) override {}
    void SetReloadMode(int /*mode*/) override {}
    int Clear(int /*a*/, int /*b*/, int /*c*/) override { return 0; }
    IGFXFont* GetFont(const char* name) override {
        Log(Format("GetFont %s", name));
        return nullptr;
    }
};

// Logs the frame's drawing calls in order and leaves the rest of the interface to CNullGFX.
class CDrawRecordingGFX : public CNullGFX {
public:
    bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override {
        Log(Format("Clear %d %d %u %08X %g %u", rectCount, rects != nullptr, flags, color, z, stencil));
        return true;
    }
    // The screen does not begin at zero, so its width of 800 differs from its right edge of 900
    // and its height of 600 from its bottom edge of 650. Code that mixes them up gives other
    // numbers in the log.
    RECT* GetScreenRect(RECT* rect) override {
        *rect = RECT{100, 50, 900, 650};
        return rect;
    }
    bool BeginScene() override { return Logged("BeginScene"); }
    bool Begin2D() override { return Logged("Begin2D"); }
    bool SetDepthMode(int mode, int compare) override {
        return Logged(Format("SetDepthMode %d %d", mode, compare));
    }
    bool ApplyRenderStatePreset(int preset) override { return Logged(Format("Preset %d", preset)); }
    bool DrawText(IGFXText* /*text*/, const RECT& rect, int offset, int flags) override {
        return Logged(Format("DrawText %s %d %d", RectText(rect).c_str(), offset, flags));
    }
    bool End2D() override { return Logged("End2D"); }
    bool EndScene() override { return Logged("EndScene"); }
    bool Present() override { return Logged("Present"); }

private:
    // Reports success for each call it logs, so drawing is never broken off halfway.
    static bool Logged(const std::string& line) {
        Log(line);
        return true;
    }
};

class CRecordingCursor : public CNullCursor {
public:
    void Show(bool show) override { Log(Format("Show %d", show)); }
};

IObjectFactory& PlayerAndTextFactory() {
    // Built on the first call and kept until the program ends, so the address SetUp hands to the
    // common factory stays valid after the test.
    static CBasicObjectFactory factory = [] {
        CBasicObjectFactory made;
        made.RegisterType<CRecordingPlayer>(CLASS_ID_VIDEO_PLAYER);
        made.RegisterType<CRecordingText>(CLASS_ID_GFX_TEXT);
        return made;
    }();
    return factory;
}

// An item of a stage's movies in the stage file.
std::string Movie(const std::string& name, const std::string& attributes = "",
                  const std::string& inner = "") {
    // The attributes are joined straight to the tag name, so a text that is not empty must begin
    // with a space, as in " TextAlign=\"0\"".
    return "<item" + attributes + "><MovieName>" + name + "</MovieName>" + inner + "</item>";
}

std::string Stage(const std::string& stage, const std::string& items) {
    return "<" + stage + ">" + items + "</" + stage + ">";
}

std::string StageFile(const std::string& stages) {
    return "<?xml version=\"1.0\"?><base>" + stages + "</base>";
}

struct ProgressScreenTest : ::testing::Test {
    void SetUp() override {
        theLog.clear();
        theMovies = {{"movies\\progress\\sixty.bik", 60}, {"movies\\progress\\other.bik", 60}};
        // The screen creates its player and its caption text by class identifier, so the recording
        // classes must be known before a screen starts.
        GetSLS_Hook()->AddFactory(&PlayerAndTextFactory());
        texts->Init();
        // The part before "#" is the key a stage file names in TextSource, and the rest is the
        // caption.
        storage.Write("textes\\strings.txt", Utf16File(L"caption#Loading the game"));
        texts->LoadTextTable("textes\\strings.txt");
        for (auto [id, object] : Services())
            GetSingletonGlobal_Hook()->Register(id, object);
    }
    void TearDown() override {
        // The registry is shared by the whole program, so the doubles are taken out before other
        // tests can find them.
        for (auto [id, object] : Services())
            GetSingletonGlobal_Hook()->Remove(id);
    }
    // The one list for both SetUp and TearDown, so that whatever is registered is also removed.
    // The pointers are borrowed from the members below.
    std::vector<std::pair<int, IRefCount*>> Services() {
        return {{SINGLETON_GFX, gfx.Get()},
                {SINGLETON_CURSOR, cursor.Get()},
                {SINGLETON_SFX, sfx.Get()},
                {SINGLETON_TEXT_MANAGER, texts.Get()},
                {SINGLETON_FONT_MANAGER, fonts.Get()}};
    }
    // Starts a new screen on that stage file.
    CRefPtr<CProgressScreen> Started(const std::string& file, int stage = PROGRESS_STAGE_LOAD) {
        // Replaces the file of an earlier call, so one test can start several screens on different
        // stage files.
        storage.Write("movies\\progress\\progress.xml", file);
        CRefPtr<CProgressScreen> screen = new CProgressScreen;
        screen->Start(stage);
        return screen;
    }
    // The lines logged that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) {
        // A prefix can match more than one kind of line: "Draw" would also collect the "DrawText"
        // lines.
        std::vector<std::string> lines;
        for (const std::string& line : theLog)
            if (line.starts_with(prefix))
                lines.push_back(line);
        return lines;
    }

    // Declared first, so it is built before the doubles and the text manager and destroyed after
    // them.
    CMainStorage storage{EStorageKind::MEMORY};
    CRefPtr<CDrawRecordingGFX> gfx = new CDrawRecordingGFX;
    CRefPtr<CRecordingCursor> cursor = new CRecordingCursor;
    CRefPtr<CNullSFX> sfx = new CNullSFX;
    CRefPtr<CTextManager> texts = new CTextManager;
    CRefPtr<CRecordingFonts> fonts = new CRecordingFonts;
};

TEST_F(ProgressScreenTest, EachStageOpensTheMovieOfItsName) {
    // Stages 1 to 6 have names of their own; the numbers tried outside that range, 0, 7 and -1,
    // fall back to "Load".
    const struct {
        int stage;
        const char* name;
    } cases[] = {
        {1, "MapGen"},     {2, "Load"}, {3, "NewMission"}, {4, "Minimap"}, {5, "EncyclopediaLoad"},
        {6, "Connecting"}, {0, "Load"}, {7, "Load"},       {-1, "Load"},
    };
    std::string stages;
    for (const char* name : {"MapGen", "Load", "NewMission", "Minimap", "EncyclopediaLoad", "Connecting"})
        stages += Stage(name, Movie(std::string(name) + ".bik"));
    for (const auto& c : cases) {
        theLog.clear();
        // None of these movies is in theMovies. The player refuses them, but the line compared
        // below is logged all the same.
        Started(StageFile(stages), c.stage);
        EXPECT_EQ(Lines("Open"),
                  std::vector<std::string>{Format("Open movies\\progress\\%s.bik 1 1 1", c.name)})
            << c.stage;
    }
}

TEST_F(ProgressScreenTest, InitFitsThePlayerToTheScreenAndHidesTheCursor) {
    CRefPtr<CProgressScreen> screen = Started(StageFile(Stage("Load", Movie("sixty.bik"))));
    // The rectangle is the one the graphics double reports, and the cursor is hidden only after
    // the movie has opened. Stop undoes both in the same order.
    EXPECT_EQ(theLog, (std::vector<std::string>{"Open movies\\progress\\sixty.bik 1 1 1",
                                                "SetRect 100,50,900,650 0", "Show 0"}));
    theLog.clear();
    screen->Stop();
    EXPECT_EQ(theLog, (std::vector<std::string>{"Close", "Show 1"}));
}

TEST_F(ProgressScreenTest, StepsLeadThroughTheFramesAndDrawEachOnce) {
    CRefPtr<CProgressScreen> screen = Started(StageFile(Stage("Load", Movie("sixty.bik"))));
    // A new screen counts from step 1, so the first Step reaches step 2. Its frame is step * 60 /
    // 6 + 1, which gives 21.
    screen->SetNumSteps(6, 1.0F);
    theLog.clear();
    screen->Step();
    EXPECT_EQ(theLog, (std::vector<std::string>{"SetFrame 21", "Clear 0 0 7 00000000 1 0", "BeginScene",
                                                "Begin2D", "SetDepthMode 0 0", "Draw", "SetDepthMode 1 0",
                                                "End2D", "EndScene", "Present"}));
    // These calls reach steps 3, 4, 5 and 6 and then stay at 6. Step 6 would be frame 61 and is
    // held to 60, and the last call finds 60 already shown. So five more calls add only four
    // frames, five with the first.
    for (int i = 0; i < 5; ++i)
        screen->Step();
    EXPECT_EQ(Lines("SetFrame"), (std::vector<std::string>{"SetFrame 21", "SetFrame 31", "SetFrame 41",
                                                           "SetFrame 51", "SetFrame 60"}));
    EXPECT_EQ(Lines("Present").size(), 5u);
    EXPECT_EQ(screen->GetStep(), 6);
}

// The frame of a step is step * limit / steps + 1, held to the limit, where the limit is the
// fraction of the movie's 60 frames. With 6 steps and 0.5 the limit is 30, so steps 2 and 3 show
// frames 11 and 16, and step 6 would be 31 but shows 30.
TEST_F(ProgressScreenTest, FrameArithmetic) {
    // Each row runs on a new screen over the 60-frame movie.
    const struct {
        int steps;
        float fraction;
        // 0 Step(), -1 SetNumSteps(newSteps, newFraction), any other SetStep.
        std::vector<int> calls;
        // Used by the row that has -1 among its calls; the others leave both new values at zero.
        int newSteps;
        float newFraction;
        std::vector<std::string> frames;
        int step;
    } cases[] = {
        // Half the movie for the steps: the limit is frame 30.
        {6, 0.5F, {0, 0, 99}, 0, 0, {"SetFrame 11", "SetFrame 16", "SetFrame 30"}, 6},
        // A new count keeps the progress shown: frame 11 of 60 is step 0 of 4.
        {6, 0.5F, {0, -1, 0, 3}, 4, 1.0F, {"SetFrame 11", "SetFrame 16", "SetFrame 46"}, 3},
        // The movie never runs backwards.
        {10, 1.0F, {5, 2, 0, 0, 0, 0}, 0, 0, {"SetFrame 31", "SetFrame 37"}, 6},
        // Steps below 1 and past the count are held to the steps.
        {4, 1.0F, {-5, 9}, 0, 0, {"SetFrame 16", "SetFrame 60"}, 4},
    };
    for (const auto& c : cases) {
        theLog.clear();
        CRefPtr<CProgressScreen> screen = Started(StageFile(Stage("Load", Movie("sixty.bik"))));
        screen->SetNumSteps(c.steps, c.fraction);
        // In the third row SetStep(5) shows frame 31. SetStep(2) would be frame 13, which lies
        // behind and is not shown, yet the step does become 2. Four calls of Step then pass 19, 25
        // and 31 without drawing and show 37 at step 6.
        for (int call : c.calls) {
            if (call == 0)
                screen->Step();
            else if (call == -1)
                screen->SetNumSteps(c.newSteps, c.newFraction);
            else
                screen->SetStep(call);
        }
        // The whole list is compared, so a frame set twice fails as well as a wrong one.
        EXPECT_EQ(Lines("SetFrame"), c.frames) << c.steps << " " << c.fraction;
        EXPECT_EQ(screen->GetStep(), c.step) << c.steps << " " << c.fraction;
    }
}

TEST_F(ProgressScreenTest, EveryMovieOfAStageCanBeChosen) {
    const std::string file =
        StageFile(Stage("Load", Movie("first.bik") + Movie("second.bik") + Movie("third.bik")));
    std::map<std::string, int> opened;
    // The choice varies from start to start. If the three movies are equally likely, 60 starts
    // miss one of them less than once in ten billion runs.
    for (int i = 0; i < 60; ++i) {
        theLog.clear();
        Started(file);
        ASSERT_EQ(Lines("Open").size(), 1u);
        ++opened[Lines("Open")[0]];
    }
    EXPECT_EQ(opened.size(), 3u);
    // Names the last item, which a choice that stops one short of the end would never reach.
    EXPECT_TRUE(opened.contains("Open movies\\progress\\third.bik 1 1 1"));
}

TEST_F(ProgressScreenTest, TheCaptionIsDrawnWithAShadowInItsRectangle) {
    const std::string corners =
        "<TextSource>caption</TextSource><TextTop x=\"0.25\" y=\"0.5\"/>"
        "<TextBottom x=\"0.75\" y=\"1\"/>";
    // Alignments 0 and 1 have flags of their own, and sizes 0 and 1 fonts of their own. The last
    // row shows that -3 and 7 are treated like 2.
    const struct {
        int textAlign;
        int flags;
        int fontSize;
        const char* font;
    } cases[] = {
        {0, 1, 0, "fonts\\small"},
        {1, 4, 1, "fonts\\medium"},
        {2, 2, 2, "fonts\\large"},
        {-3, 2, 7, "fonts\\large"},
    };
    for (const auto& c : cases) {
        theLog.clear();
        // The colour is written in decimal, so 0x40FF8000 stands in the file as 1090486272.
        const std::string attributes =
            Format(" TextAlign=\"%d\" TextColor=\"%d\" FontSize=\"%d\"", c.textAlign, 0x40FF8000, c.fontSize);
        CRefPtr<CProgressScreen> screen =
            Started(StageFile(Stage("Load", Movie("sixty.bik", attributes, corners))));
        EXPECT_EQ(Lines("SetText"), std::vector<std::string>{"SetText Loading the game"});
        EXPECT_EQ(Lines("GetFont"), std::vector<std::string>{Format("GetFont %s", c.font)});
        screen->SetNumSteps(2, 1.0F);
        theLog.clear();
        screen->Step();
        // The screen is 800 by 600 from (100, 50).
        const std::vector<std::string> expected = {
            "Preset 3",
            "SetColor FF000000",
            Format("DrawText 302,350,702,650 2 %d", c.flags),
            "SetColor 40FF8000",
            Format("DrawText 300,350,700,650 0 %d", c.flags),
        };
        // Six lines come before the caption, from SetFrame to Draw, so it lies on top of the
        // movie. Its own five lines follow.
        const std::vector<std::string> drawn(theLog.begin() + 6, theLog.begin() + 11);
        EXPECT_EQ(drawn, expected) << c.textAlign;
        EXPECT_EQ(theLog.back(), "Present");
        theLog.clear();
        // Fetches the font again by name and draws nothing.
        screen->ApplyFont();
        EXPECT_EQ(theLog, std::vector<std::string>{Format("GetFont %s", c.font)});
    }
}

TEST_F(ProgressScreenTest, AKeyWithoutTextShowsTheMovieWithoutCaption) {
    CRefPtr<CProgressScreen> screen =
        Started(StageFile(Stage("Load", Movie("sixty.bik", "", "<TextSource>nothing</TextSource>"))));
    // With two steps the single Step goes from 1 to 2, the last one, and draws one frame.
    screen->SetNumSteps(2, 1.0F);
    screen->Step();
    screen->ApplyFont();
    EXPECT_EQ(Lines("Present").size(), 1u);
    EXPECT_TRUE(Lines("DrawText").empty());
    EXPECT_TRUE(Lines("GetFont").empty());
    EXPECT_TRUE(Lines("SetText").empty());
}

TEST_F(ProgressScreenTest, WithoutAMovieNothingIsDrawn) {
    const struct {
        const char* what;
        // A std::string because the binary row contains a zero byte and needs its length of 4
        // given.
        std::string file;
    } cases[] = {
        {"no stage file", ""},
        {"not XML", "<base><Load><item>"},
        {"binary", std::string("\xFF\x00\x13\x37", 4)},
        {"stage absent", StageFile(Stage("MapGen", Movie("sixty.bik")))},
        {"stage without movies", StageFile(Stage("Load", ""))},
        {"a movie that does not open", StageFile(Stage("Load", Movie("missing.bik")))},
    };
    for (const auto& c : cases) {
        theLog.clear();
        // The first row runs before any stage file is written.
        if (!c.file.empty())
            storage.Write("movies\\progress\\progress.xml", c.file);
        // Starting must survive each of these files, and the later calls must work on a screen
        // that has no movie.
        CRefPtr<CProgressScreen> screen = new CProgressScreen;
        screen->Start(PROGRESS_STAGE_LOAD);
        screen->SetNumSteps(4, 1.0F);
        screen->Step();
        screen->SetStep(3);
        screen->ApplyFont();
        // Steps are still counted without a movie, so a caller that reads them back sees its own
        // progress.
        EXPECT_EQ(screen->GetStep(), 3) << c.what;
        EXPECT_TRUE(Lines("Show 0").empty()) << c.what;
        EXPECT_TRUE(Lines("SetFrame").empty()) << c.what;
        EXPECT_TRUE(Lines("Present").empty()) << c.what;
        screen->Stop();
        // Nothing was opened, so Stop has nothing to close.
        EXPECT_TRUE(Lines("Close").empty()) << c.what;
    }
}

// Calls that would divide by a zero step count or ask for frames past the
// movie's end.
TEST_F(ProgressScreenTest, StepsWithoutACountAndOverlongLimitsStayInTheMovie) {
    CRefPtr<CProgressScreen> screen = Started(StageFile(Stage("Load", Movie("sixty.bik"))));
    // No count has been set yet, so neither call may choose a frame.
    screen->Step();
    screen->SetStep(1);
    EXPECT_TRUE(Lines("SetFrame").empty());
    screen->SetNumSteps(0, 1.0F);
    screen->Step();
    screen->SetNumSteps(0, 3.0F);
    screen->SetStep(1);
    screen->SetNumSteps(-2, 5.0F);
    screen->SetStep(1);
    for (const std::string& line : Lines("SetFrame"))
        EXPECT_LE(std::stoi(line.substr(9)), 60) << line;
    // A negative share of the movie leaves no frame to move on to, so the step draws nothing.
    screen->SetNumSteps(3, -1.0F);
    theLog.clear();
    screen->Step();
    EXPECT_TRUE(Lines("SetFrame").empty());
}

}  // namespace
