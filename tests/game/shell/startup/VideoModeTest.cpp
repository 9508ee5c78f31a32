/*
 * Checks how the start-up video mode passes through the global variables. SetVideoModeVariables
 * writes a start-up record out as the Mission, InterMission and Current modes, and
 * ReadInterMissionMode fills a record from the InterMission variables. The fixture registers a
 * fresh set of variables for each test, so both functions work on what the test itself has set.
 */
#include "game/shell/startup/VideoMode.h"

#include <gtest/gtest.h>

#include <string>

#include "kavio/services/GlobalVars.h"
#include "tests/support/RegistrySlot.h"

namespace {

// A mode unlike every default.
SStartupInfo CommandLineMode() {
    SStartupInfo info;
    info.SizeX = 1600;
    info.SizeY = 900;
    info.BPP = 32;
    info.Stencil = 8;
    info.ScreenMode = SCREEN_MODE_WINDOWED;
    info.Frequency = 75;
    return info;
}

struct VideoModeTest : ::testing::Test {
    // Joins the six variables of a mode, each followed by a space, which is why the expected texts
    // end in one. An unset variable shows as "absent".
    std::string Mode(const char* mode) {
        std::string text;
        for (const char* field : {"SizeX", "SizeY", "BPP", "Stencil", "FullScreen", "Frequency"}) {
            const char* value = pVars->GetVar((std::string("GFX.Mode.") + mode + '.' + field).c_str());
            text += std::string(value != nullptr ? value : "absent") + ' ';
        }
        return text;
    }

    CRefPtr<IGlobalVars> pVars = new CGlobalVars;
    // Initialised from pVars, so it must stay declared after it.
    CRegistrySlot oSlot{SINGLETON_GLOBAL_VARS, pVars};
};

TEST_F(VideoModeTest, MissionsTakeTheCommandLinesModeAndTheScreensBetweenThemComeFirst) {
    const SStartupInfo info = CommandLineMode();
    pVars->SetVar("GFX.Mode.InterMission.SizeX", "1280");  // replaced: the command line decides
    SetVideoModeVariables(info);
    EXPECT_EQ(Mode("Mission"), "1600 900 32 8 2 75 ");
    // Size and stencil differ from the command line's 1600 by 900 and 8, while the windowed screen
    // mode (2) and the frequency of 75 are carried over.
    EXPECT_EQ(Mode("InterMission"), "1024 768 32 -1 2 75 ");
    EXPECT_EQ(Mode("Current"), "1024 768 32 -1 2 75 ");
}

TEST_F(VideoModeTest, TheWindowOpensInTheModeBetweenMissions) {
    // A null leaves the variable unset. The record comes in with width 1600 and stencil 8, yet
    // unset variables give 1024 and 0, while the frequency stays 75. Text is read as a number:
    // "0x3c" is 3 * 16 + 12 = 60, and "wide" gives 0.
    const struct {
        const char* sizeX;
        const char* stencil;
        const char* frequency;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "1024 768 32 0 2 75"},
        {"1280", "-1", "0x3c", "1280 768 32 -1 2 60"},
        {"wide", "8", "", "0 768 32 8 2 0"},
    };
    for (const auto& c : cases) {
        // Without this, the stencil and frequency of one case would still be set in the next.
        pVars->RemoveVarsByPrefix("");
        if (c.sizeX != nullptr)
            pVars->SetVar("GFX.Mode.InterMission.SizeX", c.sizeX);
        if (c.stencil != nullptr)
            pVars->SetVar("GFX.Mode.InterMission.Stencil", c.stencil);
        if (c.frequency != nullptr)
            pVars->SetVar("GFX.Mode.InterMission.Frequency", c.frequency);
        SStartupInfo info = CommandLineMode();
        ReadInterMissionMode(info);
        EXPECT_EQ(std::to_string(info.SizeX) + ' ' + std::to_string(info.SizeY) + ' ' +
                      std::to_string(info.BPP) + ' ' + std::to_string(info.Stencil) + ' ' +
                      std::to_string(info.ScreenMode) + ' ' + std::to_string(info.Frequency),
                  c.expected)
            << (c.sizeX != nullptr ? c.sizeX : "absent");
    }
}

TEST_F(VideoModeTest, NothingIsWrittenWithoutGlobalVariables) {
    // Takes the place of the fixture's variables, so both calls below find none and must leave the
    // record alone.
    const CRegistrySlot none(SINGLETON_GLOBAL_VARS, nullptr);
    SStartupInfo info;
    info.BPP = 32;
    SetVideoModeVariables(info);
    ReadInterMissionMode(info);
    EXPECT_EQ(info.BPP, 32);
    EXPECT_EQ(info.SizeX, 1024);
}

}  // namespace
