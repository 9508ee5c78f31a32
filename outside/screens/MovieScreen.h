#pragma once
// The stand-in's movie screen, the first screen a run shows: the command
// CLASS_ID_MOVIE_COMMAND puts it on the main loop's stack in place of every
// other screen. A movie lasts a fixed number of frames: MOVIE_FRAMES, or the
// positive number in the environment variable OSTENVAL_MOVIE_FRAMES. The
// screen opens the scene module's video player (CLASS_ID_VIDEO_PLAYER) on the
// movie, over the engine's screen rectangle, and each step draws one frame
// through the graphics engine (skipped while the device is not ready). Shown
// frame k of n is the movie's frame ceil(k * m / n) of its m frames, so the
// shown frames spread over the whole movie and the last one shown is the
// movie's last. A movie that opened ends with a screenshot of its last
// frame, when that frame was drawn: the screen then passes on the main
// loop's screenshot command, as the screenshot key's command is passed on,
// and the main loop takes the shot with the next frame's input, before the
// screen steps again.
//
// When the interface module is loaded, the screen also shows the sample's
// dialog (CLASS_ID_UI_DIALOG) read from WINDOW_FILE in the main data storage,
// with its children and its script, and placed in the screen rectangle: each
// frame hands it the drawing visitor after the movie frame and before the
// caption, then draws what it asked to draw later. It shows the module's
// console too (CLASS_ID_UI_CONSOLE), read from CONSOLE_FILE and sliding in
// from the first frame, with CONSOLE_COMMAND queued on the console buffer's
// command channel: each frame the console runs what is queued at the real
// time, and is visited after the dialog, so its answer shows in the frames.
// Without the module or a readable file the movie shows alone. Close lets
// the windows go.
//
// The step after the last frame hands over to the interface named after the
// movie. The stand-in has none of those screens: on any interface it asks
// the program to exit (its exit command, which plays the exit movie), after
// playing the campaign the environment names (CampaignStep.h), and after a
// movie followed by NO_NEXT_INTERFACE it ends the run. So a run on the
// sample data shows the intro, exits through the program's own exit path
// and ends by itself.

#include <optional>
#include <string>

#include "game/shell/IInterfaceCommand.h"
#include "gfx/IGFX.h"
#include "outside/scene/IVideoPlayer.h"
#include "outside/screens/IInterface.h"
#include "outside/screens/UIDrawingVisitor.h"
#include "ui/IUIElement.h"

class IMainLoop;

constexpr int MOVIE_FRAMES = 25;
constexpr char MOVIE_FRAMES_VARIABLE[] = "OSTENVAL_MOVIE_FRAMES";
constexpr char WINDOW_FILE[] = "ui\\sample_dialog.xml";
constexpr char CONSOLE_FILE[] = "ui\\sample_console.xml";
// The width of the screen the program set, asked as a player would.
constexpr wchar_t CONSOLE_COMMAND[] = L"GetIGlobalVar('GFX.Mode.Current.SizeX')";

class CMovieScreen : public CTRefCount<IInterface> {
public:
    // `mainLoop` shows the screen on its stack, which it outlives.
    CMovieScreen(IMainLoop* mainLoop, const std::string& movie, int nextInterface, int frames);

    void Step(bool active) override;
    bool ProcessCommand(SMainLoopCommand& command) override;
    void ProcessMessage(SInputMessage& message) override;
    bool GetCommand(SMainLoopCommand& command) override;
    void AfterLoad() override {}
    void Close() override;
    void Activate(bool /*active*/) override {}

    const std::string& GetMovie() const { return sMovie; }

private:
    void OpenPlayer();
    void OpenWindows();
    // The window of the class read from the file and placed over the
    // screen; null when there is none.
    COwnerPtr<IUIElement> ReadWindow(int classID, const char* file);
    void OpenConsole();
    void UpdateConsole();
    void DrawWindows();
    // False when nothing could be drawn.
    bool DrawFrame();
    void DrawCaption();
    void MoveOn();

    IMainLoop* pMainLoop;
    std::string sMovie;
    int nNextInterface;
    int nFrames;
    int nFramesShown = 0;
    bool bMovedOn = false;
    bool bScreenshotDue = false;
    CRefPtr<IGFX> pGFX;
    // Null when there is no player or the movie did not open.
    CRefPtr<IVideoPlayer> pPlayer;
    int nMovieFrames = 0;
    // The dialog and the console, each null when it is missing; the visitor
    // is there with either. Owned: the children's references on their parent
    // would keep a dialog alive otherwise.
    COwnerPtr<IUIElement> pWindow;
    COwnerPtr<IUIElement> pConsole;
    std::optional<CUIDrawingVisitor> oVisitor;
};

// "<movie>;<interface after it>": the movie's folder up to the last ';' and
// the interface's identifier behind it, NO_NEXT_INTERFACE when there is none.
class CMovieCommand : public CTRefCount<IInterfaceCommand> {
public:
    void Exec(IMainLoop* mainLoop) override;
    void Configure(const char* param) override;
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }

private:
    std::string sMovie;
    int nNextInterface = NO_NEXT_INTERFACE;
    uint32_t nTime = 0;
};

// The frames a movie lasts: the environment's positive number, else MOVIE_FRAMES.
int GetMovieFrames();
