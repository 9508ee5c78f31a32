/*
 * Builds the log paths, removes the previous run's files and configures the console buffer through
 * text commands whose fields are parted by semicolons. StoreProgramFolder must have run before the
 * paths are asked for: until then the folder is empty and they are bare file names, which follow
 * the current folder.
 */
#include "game/shell/startup/StartupLogs.h"

#include "base/StringFormat.h"
#include "game/shell/startup/ProgramFolder.h"
#include "kavio/IConsoleBuffer.h"
#include "platform/win32/Files.h"

std::string GetLogFilePath() { return GetStoredProgramFolder() + "log.txt"; }

std::string GetErrorFilePath() { return GetStoredProgramFolder() + "error.txt"; }

void DeleteStartupLogs() {
    DeleteFileA(GetErrorFilePath().c_str());
    DeleteFileA(GetLogFilePath().c_str());
}

void ConfigureConsoleChannels(IConsoleBuffer* console, const std::string& logFilePath) {
    if (console == nullptr)
        return;
    console->Configure(FormatString("logfile;%s", logFilePath.c_str()).c_str());
    const struct {
        int channel;
        const char* name;
    } names[] = {
        {CHANNEL_WORLD_COMMANDS, "World Commands"},
        {CHANNEL_SCRIPT_COMMANDS, "Script Commands"},
        {CHANNEL_CONSOLE_FEEDBACKS, "Console Feedbacks"},
        {CHANNEL_CONSOLE_COMMANDS, "Console Commands"},
        {CHANNEL_CHAT, "Chat"},
    };
    // Each pass sends one command, such as "name;4;Chat" for the last entry.
    for (const auto& name : names)
        console->Configure(FormatString("name;%d;%s", name.channel, name.name).c_str());
    // Sends "dublicate;4;2", the source channel before the one that receives the copy.
    console->Configure(FormatString("dublicate;%d;%d", CHANNEL_CHAT, CHANNEL_CONSOLE_FEEDBACKS).c_str());
}
