#include "outside/screens/MovieScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/shell/commands/RecordingMainLoop.h"

namespace {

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

TEST(MovieScreenTest, AMovieLastsTheFramesTheEnvironmentGives) {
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
TEST(MovieScreenTest, AtItsEndTheMovieExitsOrEndsTheRun) {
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

}  // namespace
