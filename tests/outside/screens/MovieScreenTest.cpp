#include "outside/screens/MovieScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/Hooks.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/UIFakes.h"
#include "ui/IUIConsole.h"
#include "ui/IUIDialog.h"

namespace {

// The frames of each movie the recording player can open.
std::map<std::string, int> theMovies;

class CRecordingPlayer : public CTRefCount<IVideoPlayer> {
public:
    void Draw(IGFX* /*gfx*/) override { LogCall("player.Draw"); }
    void SetRect(const RECT& rect, int mode) override {
        LogCall(FormatString("player.SetRect %d,%d,%d,%d %d", rect.left, rect.top, rect.right, rect.bottom,
                             mode));
    }
    void SetFrame(int frame) override { LogCall(FormatString("player.SetFrame %d", frame)); }
    bool Open(const char* movie, int mode, IGFX* gfx, ISFX* /*sfx*/) override {
        LogCall(FormatString("player.Open %s %d %d", movie, mode, gfx != nullptr));
        const auto found = theMovies.find(movie);
        nFrames = found != theMovies.end() ? found->second : 0;
        return found != theMovies.end();
    }
    void Close() override { LogCall("player.Close"); }
    int GetFrameCount() override { return nFrames; }
    // Timed playing is the video button's: a screen that asked for it
    // would show in the log.
    bool Update(const unsigned* /*time*/, int /*flags*/) override {
        LogCall("player.Update");
        return false;
    }
    void SetMode(int mode) override { LogCall(FormatString("player.SetMode %d", mode)); }
    int Pause(int pause) override {
        LogCall(FormatString("player.Pause %d", pause));
        return 0;
    }
    int Loop(int loop) override {
        LogCall(FormatString("player.Loop %d", loop));
        return 0;
    }

private:
    int nFrames = 0;
};

class CFrameLoggingGFX : public CNullGFX {
public:
    bool bReady = true;

    bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override {
        return Logged(FormatString("gfx.Clear %d %d %u %08X %g %u", rectCount, rects != nullptr, flags, color,
                                   z, stencil));
    }
    RECT* GetScreenRect(RECT* rect) override {
        *rect = RECT{0, 0, 640, 480};
        return rect;
    }
    bool IsDeviceReady() override { return bReady; }
    bool BeginScene() override { return Logged("gfx.BeginScene"); }
    bool Begin2D() override { return Logged("gfx.Begin2D"); }
    bool End2D() override { return Logged("gfx.End2D"); }
    bool EndScene() override { return Logged("gfx.EndScene"); }
    bool Present() override { return Logged("gfx.Present"); }

private:
    static bool Logged(const std::string& line) {
        LogCall(line);
        return true;
    }
};

// The interface module's windows as the screen sees them: each notes what it
// is asked, under its name, and, visited, asks to be drawn later. As a real
// container's children do, a window holds an ordinary reference on itself
// once it starts reading, which only the loss of its owning references
// clears. The windows alive are counted, not logged, since every screen of
// the program makes them.
class CRecordingWindow : public CRecordingUIContainer {
public:
    explicit CRecordingWindow(const char* name) : sName(name) { ++nAlive; }
    ~CRecordingWindow() override { --nAlive; }

    int SerializeTree(IDataTree* tree) override {
        pHeldByChild = this;
        int id = -1;
        tree->DataChunkInt("ElementID", &id);
        Log(FormatString("SerializeTree %d", id));
        return 0;
    }
    void Reposition(const CTRect<float>* parent) override {
        Log(FormatString("Reposition %g,%g,%g,%g", parent->x1, parent->y1, parent->x2, parent->y2));
    }
    bool Update(const unsigned* time) override {
        Log(FormatString("Update %u", *time));
        return false;
    }
    void ShowWindow(int flag) override { Log(FormatString("ShowWindow %d", flag)); }
    void Visit(IUIVisitor* visitor) override {
        Log("Visit");
        visitor->DrawLater(this);
    }
    void Draw(IGFX* gfx) override { Log(FormatString("Draw %d", gfx != nullptr)); }

    static inline int nAlive = 0;

protected:
    void ClearContents() override { pHeldByChild = nullptr; }

private:
    void Log(const std::string& call) const { LogCall(sName + "." + call); }

    std::string sName;
    CRefPtr<IUIElement> pHeldByChild;
};

class CRecordingDialog : public CRecordingWindow {
public:
    CRecordingDialog() : CRecordingWindow("window") {}
};

class CRecordingConsole : public CRecordingWindow {
public:
    CRecordingConsole() : CRecordingWindow("console") {}
};

IObjectFactory& PlayerFactory() {
    static CBasicObjectFactory factory = [] {
        CBasicObjectFactory made;
        made.RegisterType<CRecordingPlayer>(CLASS_ID_VIDEO_PLAYER);
        made.RegisterType<CRecordingDialog>(CLASS_ID_UI_DIALOG);
        made.RegisterType<CRecordingConsole>(CLASS_ID_UI_CONSOLE);
        return made;
    }();
    return factory;
}

// The main data storage, in memory, for the object's life.
class CMemoryMainStorage {
public:
    void Write(const char* name, const std::string& bytes) {
        CRefPtr<IDataStream> stream = pStorage->CreateStream(name, STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

private:
    CRefPtr<IDataStorage> pStorage =
        GetSLS_Hook()->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
    CRegistrySlot oSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
};

// The movie length of the environment for the object's life.
class CMovieFramesSetting {
public:
    explicit CMovieFramesSetting(const char* value) {
        if (value != nullptr)
            setenv(MOVIE_FRAMES_VARIABLE, value, 1);
        else
            unsetenv(MOVIE_FRAMES_VARIABLE);
    }
    ~CMovieFramesSetting() { unsetenv(MOVIE_FRAMES_VARIABLE); }
    CMovieFramesSetting(const CMovieFramesSetting&) = delete;
    CMovieFramesSetting& operator=(const CMovieFramesSetting&) = delete;
};

class MovieScreenTest : public ::testing::Test {
protected:
    void TearDown() override { GetSingletonGlobal_Hook()->Remove(SINGLETON_GFX); }

    // The recording engine as the graphics singleton and the recording
    // player as the scene module's, with a movie of ten frames.
    void UseEngine() {
        theMovies = {{"movies\\intro", 10}};
        GetSLS_Hook()->AddFactory(&PlayerFactory());
        GetSingletonGlobal_Hook()->Register(SINGLETON_GFX, gfx);
        CallLog().clear();
    }

    // Whether the screen passes a command on at the end of a frame's input,
    // and which ones, as "pass <id> <param>" lines.
    static std::vector<std::string> PassedOn(IInterface* screen) {
        std::vector<std::string> lines;
        SMainLoopCommand command = {-1, 0};
        if (!screen->ProcessCommand(command))
            return lines;
        while (screen->GetCommand(command))
            lines.push_back(FormatString("pass 0x%x %d", command.id, command.param));
        return lines;
    }

    CRefPtr<CFrameLoggingGFX> gfx = new CFrameLoggingGFX;
    CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
};

TEST_F(MovieScreenTest, AMovieLastsTheFramesTheEnvironmentGives) {
    const struct {
        const char* value;
        int frames;
    } CASES[] = {
        {nullptr, MOVIE_FRAMES},
        {"7", 7},
        {"1", 1},
        {"0", MOVIE_FRAMES},
        {"-3", MOVIE_FRAMES},
        {"5x", MOVIE_FRAMES},
        {"", MOVIE_FRAMES},
        {"x", MOVIE_FRAMES},
        {"99999999999", MOVIE_FRAMES},
    };
    for (const auto& test : CASES) {
        const CMovieFramesSetting setting(test.value);
        EXPECT_EQ(GetMovieFrames(), test.frames) << (test.value != nullptr ? test.value : "unset");
    }
}

// The command shows its movie in place of every screen; when the movie has
// played, the screen asks the program to exit or, when no interface follows
// it, ends the run. Either happens once.
TEST_F(MovieScreenTest, AtItsEndTheMovieExitsOrEndsTheRun) {
    const struct {
        const char* param;
        const char* movie;
        const char* command;
    } CASES[] = {
        {"movies\\intro;268304525", "movies\\intro", "Command 0x10010019 (null)"},
        {"demo\\exit;-1", "demo\\exit", "Command 0xffffffff (null)"},
        {"movies\\a;b;0x100E008D", "movies\\a;b", "Command 0x10010019 (null)"},
        {"movies\\alone", "movies\\alone", "Command 0xffffffff (null)"},
    };
    const CMovieFramesSetting setting("3");
    for (const auto& test : CASES) {
        CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
        mainLoop->PushScreens(2);
        CRefPtr<IInterfaceCommand> command = new CMovieCommand;
        command->Configure(test.param);
        CallLog().clear();
        command->Exec(mainLoop);
        ASSERT_EQ(mainLoop->vScreens.size(), 1u) << test.param;
        auto* screen = dynamic_cast<CMovieScreen*>(mainLoop->GetTopInterface());
        ASSERT_NE(screen, nullptr) << test.param;
        EXPECT_EQ(screen->GetMovie(), test.movie);

        std::vector<std::string> expected = {"SetInterface"};
        for (int frame = 1; frame <= 2; ++frame)
            screen->Step(frame % 2 == 0);
        EXPECT_EQ(CallLog(), expected) << test.param;
        expected.push_back(test.command);
        for (int frame = 3; frame <= 6; ++frame)
            screen->Step(true);
        EXPECT_EQ(CallLog(), expected) << test.param;
    }
}

std::vector<std::string> FrameCalls(int movieFrame) {
    return {FormatString("player.SetFrame %d", movieFrame),
            "gfx.Clear 0 0 1 FF000000 1 0",
            "gfx.BeginScene",
            "gfx.Begin2D",
            "player.Draw",
            "gfx.End2D",
            "gfx.EndScene",
            "gfx.Present"};
}

// Three frames of a ten-frame movie: each step draws one, the last one is
// the movie's last and ends in a screenshot passed on to the main loop; the
// step after it ends the run, and the screen is still from then on.
TEST_F(MovieScreenTest, EachStepDrawsAFrameAndTheLastIsShot) {
    UseEngine();
    CRefPtr<CMovieScreen> screen = new CMovieScreen(mainLoop, "movies\\intro", NO_NEXT_INTERFACE, 3);
    EXPECT_EQ(CallLog(),
              (std::vector<std::string>{"player.Open movies\\intro 1 1", "player.SetRect 0,0,640,480 0"}));
    for (const int movieFrame : {4, 7}) {
        CallLog().clear();
        screen->Step(true);
        EXPECT_EQ(CallLog(), FrameCalls(movieFrame));
        EXPECT_EQ(PassedOn(screen), std::vector<std::string>{});
    }
    CallLog().clear();
    screen->Step(true);
    EXPECT_EQ(CallLog(), FrameCalls(10));
    EXPECT_EQ(PassedOn(screen), std::vector<std::string>{"pass 0x100004 0"});
    EXPECT_EQ(PassedOn(screen), std::vector<std::string>{});

    CallLog().clear();
    screen->Step(true);
    screen->Step(true);
    EXPECT_EQ(CallLog(), std::vector<std::string>{"Command 0xffffffff (null)"});
    EXPECT_EQ(PassedOn(screen), std::vector<std::string>{});
    // The input's own commands are not the movie's.
    SMainLoopCommand key = {0x100004, 0};
    EXPECT_FALSE(screen->ProcessCommand(key));

    CallLog().clear();
    screen->Close();
    EXPECT_EQ(CallLog(), std::vector<std::string>{"player.Close"});
}

// Shown frame k of n is the movie's frame ceil(k * m / n) of its m frames.
TEST_F(MovieScreenTest, TheFramesShownSpreadOverTheMovie) {
    UseEngine();
    const struct {
        int shown;
        int movieFrames;
        std::vector<int> frames;
    } cases[] = {
        {3, 10, {4, 7, 10}}, {5, 2, {1, 1, 2, 2, 2}}, {4, 4, {1, 2, 3, 4}}, {1, 7, {7}}, {2, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        theMovies = {{"movies\\intro", c.movieFrames}};
        CRefPtr<CMovieScreen> screen =
            new CMovieScreen(mainLoop, "movies\\intro", NO_NEXT_INTERFACE, c.shown);
        std::vector<int> frames;
        for (int step = 0; step < c.shown; ++step) {
            CallLog().clear();
            screen->Step(true);
            int frame = 0;
            if (!CallLog().empty() &&
                std::sscanf(CallLog().front().c_str(), "player.SetFrame %d", &frame) == 1)
                frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.frames) << c.shown << " of " << c.movieFrames;
    }
}

// Without the movie the frames are still drawn, empty; while the device is
// not ready nothing is drawn. Neither ends in a screenshot, and both move on
// after the same number of steps.
TEST_F(MovieScreenTest, AFrameNotDrawnOrAMissingMovieIsNotShot) {
    UseEngine();
    const struct {
        const char* name;
        const char* movie;
        bool ready;
        std::vector<std::string> opening;
        std::vector<std::string> frame;
    } cases[] = {
        {"missing movie",
         "movies\\missing",
         true,
         {"player.Open movies\\missing 1 1"},
         {"gfx.Clear 0 0 1 FF000000 1 0", "gfx.BeginScene", "gfx.Begin2D", "gfx.End2D", "gfx.EndScene",
          "gfx.Present"}},
        {"device not ready",
         "movies\\intro",
         false,
         {"player.Open movies\\intro 1 1", "player.SetRect 0,0,640,480 0"},
         {}},
    };
    for (const auto& c : cases) {
        gfx->bReady = c.ready;
        CallLog().clear();
        CRefPtr<CMovieScreen> screen = new CMovieScreen(mainLoop, c.movie, NO_NEXT_INTERFACE, 2);
        EXPECT_EQ(CallLog(), c.opening) << c.name;
        for (int step = 0; step < 2; ++step) {
            CallLog().clear();
            screen->Step(true);
            EXPECT_EQ(CallLog(), c.frame) << c.name;
            EXPECT_EQ(PassedOn(screen), std::vector<std::string>{}) << c.name;
        }
        CallLog().clear();
        screen->Step(true);
        EXPECT_EQ(CallLog(), std::vector<std::string>{"Command 0xffffffff (null)"}) << c.name;
    }
}

// With the interface module's windows in the common factory, the screen
// reads the sample's dialog and console from the main storage and places
// them over the screen. The console is shown at once and the screen's
// command queued on the command channel; each frame the console is updated
// at the real time before the drawing, and the windows are handed the
// visitor after the movie, the console after the dialog; what they ask to
// draw later is drawn right after. The screen owns the windows: they go
// when the screen closes, or when their file is not XML, though they hold
// themselves. Without the files, or with ones that are not XML, the movie
// shows alone and nothing is queued.
TEST_F(MovieScreenTest, TheSamplesWindowsShowOverTheMovie) {
    UseEngine();
    constexpr const char* DIALOG = "<?xml version=\"1.0\"?><base ElementID=\"1\"/>";
    constexpr const char* CONSOLE = "<?xml version=\"1.0\"?><base ElementID=\"2\"/>";
    constexpr const char* NOT_XML = "<base ElementID=";
    const struct {
        const char* name;
        const char* dialog;
        const char* console;
        bool dialogShown;
        bool consoleShown;
    } CASES[] = {
        {"dialog", DIALOG, nullptr, true, false},    {"dialog and console", DIALOG, CONSOLE, true, true},
        {"console", nullptr, CONSOLE, false, true},  {"no file", nullptr, nullptr, false, false},
        {"not XML", NOT_XML, NOT_XML, false, false},
    };
    constexpr int COMMANDS_CHANNEL = 3;
    constexpr unsigned START = 1234;
    constexpr unsigned FRAME_TIME = 40;
    const CRefPtr<CFakeGameTimer> timer = new CFakeGameTimer;
    const CRegistrySlot timerSlot(SINGLETON_GAME_TIMER, timer.Get());
    const CRefPtr<CConsoleBuffer> buffer = new CConsoleBuffer;
    const CRegistrySlot bufferSlot(SINGLETON_CONSOLE_BUFFER, buffer.Get());
    for (const auto& test : CASES) {
        CMemoryMainStorage storage;
        if (test.dialog != nullptr)
            storage.Write(WINDOW_FILE, test.dialog);
        if (test.console != nullptr)
            storage.Write(CONSOLE_FILE, test.console);
        std::vector<std::string> opening = {"player.Open movies\\intro 1 1", "player.SetRect 0,0,640,480 0"};
        if (test.dialogShown)
            opening.insert(opening.end(), {"window.SerializeTree 1", "window.Reposition 0,0,640,480"});
        if (test.consoleShown) {
            opening.insert(opening.end(), {"console.SerializeTree 2", "console.Reposition 0,0,640,480",
                                           "console.ShowWindow 1"});
        }
        CallLog().clear();
        CRefPtr<CMovieScreen> screen = new CMovieScreen(mainLoop, "movies\\intro", NO_NEXT_INTERFACE, 2);
        EXPECT_EQ(CallLog(), opening) << test.name;
        EXPECT_EQ(CRecordingWindow::nAlive, test.dialogShown + test.consoleShown) << test.name;
        uint32_t color = 0;
        const wchar_t* queued = buffer->ReadW(COMMANDS_CHANNEL, &color);
        if (test.consoleShown) {
            EXPECT_STREQ(queued, CONSOLE_COMMAND) << test.name;
            EXPECT_EQ(color, 0xFFFFFFFFu) << test.name;
            queued = buffer->ReadW(COMMANDS_CHANNEL, &color);
        }
        EXPECT_EQ(queued, nullptr) << test.name;

        for (const int movieFrame : {5, 10}) {
            timer->nRealTime = START + FRAME_TIME * static_cast<unsigned>(movieFrame);
            std::vector<std::string> frame = FrameCalls(movieFrame);
            std::vector<std::string> windows;
            if (test.dialogShown)
                windows.emplace_back("window.Visit");
            if (test.consoleShown)
                windows.emplace_back("console.Visit");
            if (test.dialogShown)
                windows.emplace_back("window.Draw 1");
            if (test.consoleShown) {
                windows.emplace_back("console.Draw 1");
                frame.insert(frame.begin(), FormatString("console.Update %u", timer->nRealTime));
            }
            frame.insert(frame.end() - 3, windows.begin(), windows.end());
            CallLog().clear();
            screen->Step(true);
            EXPECT_EQ(CallLog(), frame) << test.name << " frame " << movieFrame;
        }
        screen->Close();
        EXPECT_EQ(CRecordingWindow::nAlive, 0) << test.name;
    }
}

}  // namespace
