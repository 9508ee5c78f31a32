/*
 * Checks where the start-up logs are looked for and how the console is set up. The first test
 * stores the program folder while one temporary folder is current, moves to another, and expects
 * both log paths and the deletion to stay with the first. The second configures a console buffer
 * and reads its channels back.
 */
#include "game/shell/startup/StartupLogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/shell/startup/ProgramFolder.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

TEST(StartupLogsTest, TheLogsOfTheLastRunGoFromTheProgramFolder) {
    const CTempFolder start;
    const CTempFolder elsewhere;
    {
        const CWorkingFolder working(start.Path());
        // Has to run while `start` is current, because the later checks expect the paths to lead
        // there and not to `elsewhere`.
        StoreProgramFolder();
    }
    // The files stay where the program started, whatever folder is current.
    const CWorkingFolder working(elsewhere.Path());
    EXPECT_EQ(GetLogFilePath(), start.Windows("log.txt"));
    EXPECT_EQ(GetErrorFilePath(), start.Windows("error.txt"));
    for (const char* name : {"log.txt", "error.txt"}) {
        start.Write(name, "last run");
        elsewhere.Write(name, "not ours");
    }
    // Differs from log.txt only in case, so the deletion must match names exactly; the check needs
    // a disk that tells the two apart.
    start.Write("Log.TXT", "another file on this disk");
    DeleteStartupLogs();
    EXPECT_FALSE(std::filesystem::exists(start.Path() / "log.txt"));
    EXPECT_FALSE(std::filesystem::exists(start.Path() / "error.txt"));
    EXPECT_TRUE(std::filesystem::exists(start.Path() / "Log.TXT"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere.Path() / "log.txt"));
    DeleteStartupLogs();  // nothing left to delete
    EXPECT_TRUE(std::filesystem::exists(elsewhere.Path() / "error.txt"));
}

TEST(StartupLogsTest, TheConsoleNamesItsChannelsAndMirrorsTheChat) {
    CRefPtr<CConsoleBuffer> console = new CConsoleBuffer;
    ConfigureConsoleChannels(console, "C:\\Game\\log.txt");
    EXPECT_EQ(console->GetLogFileName(), "C:\\Game\\log.txt");
    const char* names[] = {"World Commands", "Script Commands", "Console Feedbacks", "Console Commands",
                           "Chat"};
    for (int channel = 0; channel < 5; ++channel)
        EXPECT_STREQ(console->GetChannelName(channel), names[channel]) << channel;
    // The first read below gives the chat line and the second gives null, so the console command
    // was not copied to the feedbacks.
    console->Write(CHANNEL_CHAT, "hello", 0, false);
    console->Write(CHANNEL_CONSOLE_COMMANDS, "not mirrored", 0, false);
    EXPECT_STREQ(console->Read(CHANNEL_CONSOLE_FEEDBACKS, nullptr), "hello");
    EXPECT_EQ(console->Read(CHANNEL_CONSOLE_FEEDBACKS, nullptr), nullptr);
    ConfigureConsoleChannels(nullptr, "log.txt");
}

}  // namespace
