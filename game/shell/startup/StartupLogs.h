#pragma once
// The run's log files, "log.txt" and "error.txt" in the program folder: each
// run starts them afresh, and the console buffer mirrors its channels into
// the log under their names.

#include <string>

class IConsoleBuffer;

// Console channels the start-up names.
constexpr int CHANNEL_WORLD_COMMANDS = 0;
constexpr int CHANNEL_SCRIPT_COMMANDS = 1;
constexpr int CHANNEL_CONSOLE_FEEDBACKS = 2;
constexpr int CHANNEL_CONSOLE_COMMANDS = 3;
constexpr int CHANNEL_CHAT = 4;

// The stored program folder (ProgramFolder.h) followed by the file name.
std::string GetLogFilePath();
std::string GetErrorFilePath();

// Deletes the error file, then the log file; a missing one is no error.
void DeleteStartupLogs();

// Names the channels, sets the log file and mirrors the chat into the
// console feedbacks. Does nothing without a console.
void ConfigureConsoleChannels(IConsoleBuffer* console, const std::string& logFilePath);
