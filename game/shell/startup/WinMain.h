#pragma once
// The program's entry: builds the services in a fixed order, mounts the data,
// starts every game system, opens the video mode, starts one action (the
// intro, a saved game, a custom mission or a multiplayer game, as the command
// line says), runs the main loop until it ends and shuts down. Every stretch
// of the start-up is timed on the debugger output.
//
// A failed start (another copy running, the forbidden data folder, game
// systems that do not start, no object descriptions, a video mode the engine
// refuses) ends at once with EXIT_CODE_FAILED; only the data folder and the
// game systems say why, in a message box. Once the main loop is made, an
// exception that escapes it still shuts the run down in order, and the run
// ends with EXIT_CODE_FAILED.

#include <string>

#include "platform/win32/Types.h"

constexpr int EXIT_CODE_FAILED = 0xDEAD;

// What a run did, for the lines the program prints when it ends.
struct SRunSummary {
    // The path the main storage was mounted from; empty when none was.
    std::string dataStorage;
    int modulesLoaded = 0;
    // Registered services once the game systems started.
    int servicesCreated = 0;
    int objectDescriptions = 0;
    bool mainLoopStarted = false;
    // Frames the main loop ran to the end.
    int framesRun = 0;
    // An exception ended the main loop.
    bool mainLoopFailed = false;
};

// The command line holds the switches and files without the program's name.
// The instance, show flag and previous instance are kept for the window and
// the splash; the last two are not used. 0 after a run, EXIT_CODE_FAILED
// after a failed start or a main loop ended by an exception.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showFlag);

// The last WinMain's summary.
const SRunSummary& GetRunSummary();
