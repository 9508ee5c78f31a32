/*
 * Takes screenshots into temporary game folders and checks the file names, the contents, the
 * counter and the console lines that come of it. The graphics double decides whether a capture
 * succeeds, SaveScreenshot turns a success into a numbered file below "screenshots", and the text
 * under SCREENSHOT_TEXT begins the line shown to the player. The counter belongs to the caller and
 * is passed by reference, so a second call goes on where the first one stopped.
 */
#include "game/shell/mainloop/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/shell/mainloop/MainLoopCommandsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace NMainLoopTest {

namespace {

constexpr const char* SCREENSHOT_TEXT = "textes\\strings\\screenshot";

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() { oServices.pTexts->SetText(SCREENSHOT_TEXT, L"Saved as"); }

    void Shoot(int& counter) { SaveScreenshot(oServices.pCommandGFX, oGame.Windows() + "\\", counter); }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(oGame.Path() / relative);
    }

    CMainLoopCommandServices oServices;
    CTempFolder oGame;
};

}  // namespace

// Shots of earlier runs are never overwritten: each search starts at the
// counter and takes the first number no file holds.
TEST_F(ScreenshotTest, TwoShotsTakeTheFirstFreeNumbersFromTheCounterOn) {
    struct SCase {
        const char* name;
        std::vector<const char*> taken;
        int counter;
        std::vector<const char*> made;
        int counterAfter;
    };
    const SCase cases[] = {
        {"an earlier run's first shot", {"shot0000.tga"}, 0, {"shot0001.tga", "shot0002.tga"}, 3},
        {"gaps between taken numbers",
         {"shot0007.tga", "shot0008.tga", "shot0010.tga"},
         7,
         {"shot0009.tga", "shot0011.tga"},
         12},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a folder of its own, so files of one row cannot take numbers away from the
        // next.
        const CTempFolder game;
        for (const char* taken : c.taken)
            game.Write(std::string("screenshots/") + taken, "earlier run");
        int counter = c.counter;
        // In the second row the first call starts at 7, passes over 7 and 8, writes 9 and leaves
        // 10. The second call finds 10 taken, writes 11 and leaves 12.
        SaveScreenshot(oServices.pCommandGFX, game.Windows() + "\\", counter);
        SaveScreenshot(oServices.pCommandGFX, game.Windows() + "\\", counter);

        std::vector<std::string> lines;
        for (const char* made : c.made) {
            EXPECT_EQ(game.Read(std::string("screenshots/") + made), "TGA 4x3");
            lines.push_back(std::string("Saved as screenshots\\") + made + " #FF00FF00");
        }
        for (const char* taken : c.taken)
            EXPECT_EQ(game.Read(std::string("screenshots/") + taken), "earlier run");
        EXPECT_EQ(oServices.ConsoleLines(4, true), lines);
        EXPECT_EQ(counter, c.counterAfter);
        // Counting the folder's entries shows that nothing was written besides the expected shots.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.Path() / "screenshots"), {}),
                  static_cast<long>(c.taken.size() + c.made.size()));
    }
}

TEST_F(ScreenshotTest, AFailedCaptureUsesNoNumberAndWritesNothing) {
    // The first capture fails and the second succeeds.
    oServices.pCommandGFX->vScreenshots = {false, true};
    int counter = 0;
    Shoot(counter);
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(Exists("screenshots"));
    EXPECT_TRUE(oServices.ConsoleLines(4).empty());

    Shoot(counter);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(oGame.Read("screenshots/shot0000.tga"), "TGA 4x3");
}

// The player is told of a file only once it is on disk.
TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsNotAnnounced) {
    oGame.Write("screenshots", "a file where the folder should be");
    int counter = 0;
    Shoot(counter);
    // The capture itself succeeded, so its number is used up although no file came of it.
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(oServices.ConsoleLines(4).empty());
}

TEST_F(ScreenshotTest, WithoutItsTextTheShotIsSavedSilently) {
    // These services, unlike the fixture's, are never given the text.
    CMainLoopCommandServices services;
    int counter = 0;
    SaveScreenshot(services.pCommandGFX, oGame.Windows() + "\\", counter);
    EXPECT_EQ(oGame.Read("screenshots/shot0000.tga"), "TGA 4x3");
    EXPECT_TRUE(services.ConsoleLines(4).empty());
}

}  // namespace NMainLoopTest
