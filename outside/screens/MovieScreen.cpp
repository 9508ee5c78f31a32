#include "outside/screens/MovieScreen.h"

#include <climits>
#include <cstdlib>

#include "base/StringFormat.h"
#include "game/shell/IMainLoop.h"
#include "outside/screens/CampaignStep.h"

namespace {

// The program's exit command, as the exit button of a menu queues it.
constexpr int CLASS_ID_EXIT_GAME_COMMAND = 0x10010019;

}  // namespace

CMovieScreen::CMovieScreen(IMainLoop* mainLoop, const std::string& movie, int nextInterface, int frames)
    : pMainLoop(mainLoop), sMovie(movie), nNextInterface(nextInterface), nFrames(frames) {}

void CMovieScreen::Step(bool /*active*/) {
    // The movie ends once; the screen then waits to be replaced.
    if (nFramesShown == nFrames || ++nFramesShown < nFrames)
        return;
    if (nNextInterface == NO_NEXT_INTERFACE) {
        pMainLoop->Command(-1, nullptr);
        return;
    }
    // Where the menus would open, a campaign named for the run is played first.
    PlayNamedCampaign();
    pMainLoop->Command(CLASS_ID_EXIT_GAME_COMMAND, nullptr);
}

bool CMovieScreen::ProcessCommand(SMainLoopCommand& /*command*/) { return false; }

void CMovieScreen::ProcessMessage(SInputMessage& /*message*/) {}

bool CMovieScreen::GetCommand(SMainLoopCommand& /*command*/) { return false; }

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
