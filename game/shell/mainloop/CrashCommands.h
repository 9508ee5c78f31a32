#pragma once
// The two commands the program hands to the crash handler at start-up: one
// saves the commands history, the other writes the game's state into the
// emergency save ".\saves\emergency.sav". That file is emptied at every
// start; the last one that held a game is first kept aside as
// ".\saves\emergency.prev.sav", so that a crash's save survives the next
// start, which would otherwise empty it before anyone could load it.

#include "base/RefCount.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/shell/mainloop/IBaseCommand.h"

class IDataStream;
class IMainLoop;

constexpr const char* EMERGENCY_SAVE_PATH = ".\\saves\\emergency.sav";
constexpr const char* EMERGENCY_SAVE_FOLDER = ".\\saves\\";
constexpr const char* EMERGENCY_SAVE_NAME = "emergency.sav";
constexpr const char* PREVIOUS_EMERGENCY_SAVE_NAME = "emergency.prev.sav";

// Saves the commands history (singleton 0x10010190, taken at creation) under
// the file name the history chooses.
class CSaveCommandsHistoryCommand : public CTRefCount<IBaseCommand> {
public:
    CSaveCommandsHistoryCommand();
    void Execute() override;
    void Reset() override {}
    bool GetResult() override { return false; }

private:
    CRefPtr<ICommandsHistory> pHistory;
};

// Writes the main loop's game into the stream once, as a structure-saver
// stream without a saved-game header; a failure shows a message and returns.
class CEmergencySave : public CTRefCount<IBaseCommand> {
public:
    // Takes a reference to both.
    CEmergencySave(IMainLoop* mainLoop, IDataStream* stream);
    void Execute() override;
    void Reset() override {}
    bool GetResult() override { return false; }

private:
    CRefPtr<IMainLoop> pMainLoop;
    CRefPtr<IDataStream> pStream;
};

// Moves a non-empty emergency save aside, replacing the one kept before; an
// empty one (a run that ended without a crash) is left where it is.
// Returns true when a save was kept.
bool KeepLastEmergencySave();

// Keeps the last emergency save aside, creates the emergency save's file
// empty and gives the command that fills it (reference count 0); null when
// the file cannot be created.
IBaseCommand* CreateEmergencySave(IMainLoop* mainLoop);

// Hands the command to the crash handler, which holds a reference until the
// run ends.
void RegisterCrashCommand(IBaseCommand* command);
