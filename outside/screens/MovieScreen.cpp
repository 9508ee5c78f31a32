#include "outside/screens/MovieScreen.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/screens/CampaignStep.h"
#include "outside/screens/RandomMissionStep.h"
#include "platform/com/ComError.h"
#include "sfx/ISFX.h"
#include "ui/IUIConsole.h"
#include "ui/IUIDialog.h"

namespace {

// The main loop's command that the screenshot key sends.
constexpr int COMMAND_SCREENSHOT = 0x100004;
// Asked of the top screen once a frame, after the input's own commands.
constexpr int NO_COMMAND = -1;

constexpr int PLAYER_OPEN_MODE = 1;
constexpr int PLAYER_RECT_MODE = 0;
// The frame draws nothing that is depth-tested, and a device without a
// depth buffer would refuse a clear of one.
constexpr DWORD CLEAR_TARGET = 1;

// The movie's name and the frame shown, written in the corner in the
// engine's font.
constexpr int CAPTION_SIZE = 256;
constexpr int CAPTION_X = 16;
constexpr int CAPTION_Y = 16;
constexpr D3DCOLOR CAPTION_COLOR = 0xffffffff;
constexpr int TEXT_RENDER_STATE_PRESET = 3;
constexpr D3DCOLOR BACKGROUND = 0xFF000000;

// The console slides in as a window shown in the ordinary way.
constexpr int CONSOLE_SHOWN = 1;
// The console buffer's channel of commands, and the colour the console
// gives a typed one.
constexpr int CONSOLE_COMMANDS_CHANNEL = 3;
constexpr uint32_t CONSOLE_COMMAND_COLOR = 0xFFFFFFFF;

}  // namespace

CMovieScreen::CMovieScreen(IMainLoop* mainLoop, const std::string& movie, int nextInterface, int frames)
    : pMainLoop(mainLoop), sMovie(movie), nNextInterface(nextInterface), nFrames(frames) {
    OpenPlayer();
    OpenWindows();
}

void CMovieScreen::OpenPlayer() {
    pGFX = FindSingleton<IGFX>(SINGLETON_GFX);
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
    if (!pGFX || factory == nullptr)
        return;
    // The scene module makes the class; its type is known to that module
    // alone, so the identifier vouches for it.
    pPlayer = static_cast<IVideoPlayer*>(factory->CreateObject(CLASS_ID_VIDEO_PLAYER));
    if (!pPlayer ||
        !pPlayer->Open(sMovie.c_str(), PLAYER_OPEN_MODE, pGFX, FindSingleton<ISFX>(SINGLETON_SFX))) {
        pPlayer = nullptr;
        return;
    }
    nMovieFrames = std::max(pPlayer->GetFrameCount(), 0);
    RECT screen = {};
    pGFX->GetScreenRect(&screen);
    pPlayer->SetRect(screen, PLAYER_RECT_MODE);
}

void CMovieScreen::OpenWindows() {
    if (!pGFX)
        return;
    pWindow = ReadWindow(CLASS_ID_UI_DIALOG, WINDOW_FILE);
    OpenConsole();
    if (pWindow || pConsole)
        oVisitor.emplace(pGFX);
}

COwnerPtr<IUIElement> CMovieScreen::ReadWindow(int classID, const char* file) {
    // Owned from the start: a dialog whose reading fails half-way already has
    // children that hold it.
    COwnerPtr<IUIElement> window = CreateCommonObject<IUIElement>(classID);
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        window && storage != nullptr ? storage->OpenStream(file, STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return nullptr;
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base");
    if (!tree)
        return nullptr;
    // A tree over a document that did not parse throws at its first chunk.
    try {
        window->SerializeTree(tree);
    } catch (const _com_error&) {
        return nullptr;
    }
    RECT screen = {};
    pGFX->GetScreenRect(&screen);
    const CTRect<float> placement = {static_cast<float>(screen.left), static_cast<float>(screen.top),
                                     static_cast<float>(screen.right), static_cast<float>(screen.bottom)};
    window->Reposition(&placement);
    return window;
}

void CMovieScreen::OpenConsole() {
    pConsole = ReadWindow(CLASS_ID_UI_CONSOLE, CONSOLE_FILE);
    if (!pConsole)
        return;
    pConsole->ShowWindow(CONSOLE_SHOWN);
    if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        buffer->WriteW(CONSOLE_COMMANDS_CHANNEL, CONSOLE_COMMAND, CONSOLE_COMMAND_COLOR, false);
}

void CMovieScreen::Step(bool /*active*/) {
    // The movie ends once; the screen then waits to be replaced.
    if (bMovedOn)
        return;
    if (nFramesShown == nFrames) {
        MoveOn();
        return;
    }
    ++nFramesShown;
    UpdateConsole();
    const bool drawn = DrawFrame();
    bScreenshotDue = nFramesShown == nFrames && drawn && pPlayer;
}

bool CMovieScreen::DrawFrame() {
    if (!pGFX || !pGFX->IsDeviceReady())
        return false;
    if (pPlayer) {
        // Rounded up, so that the last frame shown is the movie's last.
        const int64_t frame = (static_cast<int64_t>(nFramesShown) * nMovieFrames + nFrames - 1) / nFrames;
        pPlayer->SetFrame(static_cast<int>(frame));
    }
    pGFX->Clear(0, nullptr, CLEAR_TARGET, BACKGROUND, 1.0F, 0);
    pGFX->BeginScene();
    pGFX->Begin2D();
    if (pPlayer)
        pPlayer->Draw(pGFX);
    DrawWindows();
    DrawCaption();
    pGFX->End2D();
    pGFX->EndScene();
    pGFX->Present();
    return true;
}

void CMovieScreen::UpdateConsole() {
    if (!pConsole)
        return;
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    const auto now = static_cast<unsigned>(timer != nullptr ? timer->GetRealTime() : 0);
    pConsole->Update(&now);
}

void CMovieScreen::DrawWindows() {
    if (!oVisitor)
        return;
    if (pWindow)
        pWindow->Visit(&*oVisitor);
    if (pConsole)
        pConsole->Visit(&*oVisitor);
    oVisitor->DrawLateElements();
}

void CMovieScreen::DrawCaption() {
    char caption[CAPTION_SIZE];
    std::snprintf(caption, sizeof(caption), "%s  %d / %d", sMovie.c_str(), nFramesShown, nFrames);
    // Strings keep the states in force; text wants its alpha blended.
    pGFX->ApplyRenderStatePreset(TEXT_RENDER_STATE_PRESET);
    pGFX->DrawString(caption, CAPTION_X, CAPTION_Y, CAPTION_COLOR);
}

void CMovieScreen::MoveOn() {
    bMovedOn = true;
    if (nNextInterface == NO_NEXT_INTERFACE) {
        pMainLoop->Command(-1, nullptr);
        return;
    }
    // Where the menus would open, a campaign named for the run is played
    // first, then the map of a random mission named for it is made.
    PlayNamedCampaign();
    MakeNamedRandomMissionMap();
    pMainLoop->Command(CLASS_ID_EXIT_GAME_COMMAND, nullptr);
}

void CMovieScreen::Close() {
    if (pPlayer)
        pPlayer->Close();
    pPlayer = nullptr;
    oVisitor.reset();
    pWindow = nullptr;
    pConsole = nullptr;
}

// The screenshot is passed on when the main loop asks at the end of a
// frame's input; the input's own commands are not the movie's business.
bool CMovieScreen::ProcessCommand(SMainLoopCommand& command) {
    return command.id == NO_COMMAND && bScreenshotDue;
}

void CMovieScreen::ProcessMessage(SInputMessage& /*message*/) {}

bool CMovieScreen::GetCommand(SMainLoopCommand& command) {
    if (!bScreenshotDue)
        return false;
    bScreenshotDue = false;
    command = {COMMAND_SCREENSHOT, 0};
    return true;
}

void CMovieCommand::Exec(IMainLoop* mainLoop) {
    mainLoop->SetInterface(new CMovieScreen(mainLoop, sMovie, nNextInterface, GetMovieFrames()));
}

void CMovieCommand::Configure(const char* param) {
    if (param == nullptr)
        return;
    const std::string text = param;
    const size_t separator = text.rfind(';');
    sMovie = text.substr(0, separator);
    nNextInterface =
        separator != std::string::npos ? ParseInt(text.c_str() + separator + 1) : NO_NEXT_INTERFACE;
}

int GetMovieFrames() {
    const char* text = std::getenv(MOVIE_FRAMES_VARIABLE);
    if (text == nullptr)
        return MOVIE_FRAMES;
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && frames > 0 && frames <= INT_MAX ? static_cast<int>(frames)
                                                                          : MOVIE_FRAMES;
}
