/*
 * Feeds packed notice numbers to HandleMultiplayerNotice and checks its two kinds of result: the
 * calls made on the services and the lines written to the console. The fixture supplies the texts
 * and a single named player, so the same notice can be tried with a player whose name is found and
 * one whose name is not.
 */
#include "game/shell/mainloop/MultiplayerNotice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/shell/mainloop/MainLoopCommandsTestSupport.h"

namespace NMainLoopTest {

namespace {

// Only this player is given a name by the fixture; the other number never gets one, so no line can
// be written about it.
constexpr int KNOWN_PLAYER = 2;
constexpr int UNKNOWN_PLAYER = 5;

// Codes are logged in decimal: Posted(0x200409, 2) gives "input.PostMessage 2098185 2".
std::string Posted(int code, int param) {
    return "input.PostMessage " + std::to_string(code) + " " + std::to_string(param);
}

// Expected for kinds 0 and 1 whether or not a console line can be written.
const std::string SOUND = "scene.PlaySound Int_information at 0 0 0, 3 2 0 0 0 0";

// Kind takes bits 0 to 7, player bits 8 to 15 and extra the upper half: Notice(2, 3, 0x1234) is
// 0x12340302. A player above 255 would spill into extra. The shifts are done unsigned, as 0xFFFF
// moved up by 16 does not fit a signed int.
int Notice(int kind, int player, uint32_t extra = 0) {
    return static_cast<int>(extra << 16 | static_cast<uint32_t>(player) << 8 | static_cast<uint32_t>(kind));
}

class MultiplayerNoticeTest : public ::testing::Test {
protected:
    MultiplayerNoticeTest() {
        oServices.pTexts->SetString("Textes\\UI\\MultiplayerMessages\\player", L"Player");
        oServices.pTexts->SetString("Textes\\UI\\MultiplayerMessages\\LeftTheGame", L"left the game");
        oServices.pTexts->SetString("Textes\\UI\\MultiplayerMessages\\OutOfSync", L"is out of sync");
        oServices.pTracker->AddNamedPlayer(KNOWN_PLAYER, L"Anna");
    }

    void Handle(int param) {
        // Leaves only the calls of this notice to compare; console lines are not cleared here.
        oServices.vLog.clear();
        HandleMultiplayerNotice(param, oServices.pCommandInput, oServices.pCommandScene);
    }

    CMainLoopCommandServices oServices;
};

}  // namespace

TEST_F(MultiplayerNoticeTest, EachKindPostsItsMessagesAndAnnouncesKnownPlayers) {
    struct SCase {
        const char* name;
        int param;
        CCallLog calls;
        std::vector<std::string> lines;
    };
    // Kind 0 posts the codes of kinds 3 and 5 together. Kind 2 moves the player into the low half
    // and keeps extra in the upper one: 0x12340302 becomes 0x12340003. Kind 3 ignores extra, kinds
    // 6 and 7 ignore the player as well, and unlisted kinds such as 8 do nothing.
    const SCase cases[] = {
        {"player left",
         Notice(0, KNOWN_PLAYER),
         {Posted(0x200409, KNOWN_PLAYER), Posted(0x20040F, KNOWN_PLAYER), SOUND},
         {"Player Anna left the game #FFFF0000"}},
        {"unknown player left",
         Notice(0, UNKNOWN_PLAYER),
         {Posted(0x200409, UNKNOWN_PLAYER), Posted(0x20040F, UNKNOWN_PLAYER), SOUND},
         {}},
        {"player out of sync",
         Notice(1, KNOWN_PLAYER),
         {SOUND, "transceiver.DropPlayerByName Anna"},
         {"Player Anna is out of sync #FFFF0000"}},
        // There is no name to drop an unknown player by.
        {"unknown player out of sync", Notice(1, UNKNOWN_PLAYER), {SOUND}, {}},
        {"kind 2 carries the extra value", Notice(2, 3, 0x1234), {Posted(0x200408, 0x12340003)}, {}},
        {"kind 2 with the top bit set",
         Notice(2, 3, 0xFFFF),
         {Posted(0x200408, static_cast<int>(0xFFFF0003U))},
         {}},
        {"kind 3", Notice(3, 7, 0x55), {Posted(0x200409, 7)}, {}},
        {"kind 4", Notice(4, 7), {Posted(0x20040E, 7)}, {}},
        {"kind 5", Notice(5, 7), {Posted(0x20040F, 7)}, {}},
        {"kind 6", Notice(6, 7), {Posted(0x200413, 0)}, {}},
        {"kind 7", Notice(7, 7), {Posted(0x200413, 0)}, {}},
        {"kind 8", Notice(8, 7), {}, {}},
        {"kind 255", Notice(255, KNOWN_PLAYER), {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle(c.param);
        EXPECT_EQ(oServices.vLog, c.calls);
        // The second case expects no line straight after the first wrote one, so reading must also
        // take the lines away. With true, the colour is appended to each line.
        EXPECT_EQ(oServices.ConsoleLines(4, true), c.lines);
    }
}

TEST_F(MultiplayerNoticeTest, ALineNeedsBothTextsButTheNoticeGoesOnWithout) {
    // The fixture already holds every text, so this test needs a set of its own in which
    // "LeftTheGame" is absent.
    CMainLoopCommandServices withoutTexts;
    withoutTexts.pTexts->SetString("Textes\\UI\\MultiplayerMessages\\player", L"Player");
    withoutTexts.pTracker->AddNamedPlayer(KNOWN_PLAYER, L"Anna");
    HandleMultiplayerNotice(Notice(0, KNOWN_PLAYER), withoutTexts.pCommandInput, withoutTexts.pCommandScene);
    const CCallLog calls = {Posted(0x200409, KNOWN_PLAYER), Posted(0x20040F, KNOWN_PLAYER), SOUND};
    EXPECT_EQ(withoutTexts.vLog, calls);
    // A half-finished line such as "Player Anna" must not appear either.
    EXPECT_TRUE(withoutTexts.ConsoleLines(4).empty());
}

}  // namespace NMainLoopTest
