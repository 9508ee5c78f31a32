#pragma once
// A screen on the main loop's stack. The main loop steps the top screen once
// per frame and hands it the frame's input: messages, and commands, which the
// screen handles or passes on.

#include "base/RefCount.h"
#include "outside/input/IInput.h"

// The module's interface commands that the program creates by class
// identifier and configures with one parameter string.
// "<map file>;<cycled: 0 or 1>": starts a custom mission.
constexpr int CLASS_ID_CUSTOM_MISSION_COMMAND = 0x100E006F;
// "<movie folder>;<interface after it>": plays the movie, then opens the
// interface; NO_NEXT_INTERFACE ends the run instead.
constexpr int CLASS_ID_MOVIE_COMMAND = 0x100E00C8;
// "<port>\"<password>" and "<address>\"<password>": hosts or joins a
// multiplayer game.
constexpr int CLASS_ID_HOST_GAME_COMMAND = 0x100E00DC;
constexpr int CLASS_ID_JOIN_GAME_COMMAND = 0x100E00DD;
// "<MOD name>;<MOD version>;<interface>;1;1": a joined multiplayer game's
// MOD, sent before the staging room's screen opens.
constexpr int CLASS_ID_MOD_COMMAND = 0x100E00F7;
// The interface the MOD command leads to.
constexpr int INTERFACE_ID_MULTIPLAYER_MOD = 0x100E00D2;
// The interface the intro movies lead to.
constexpr int INTERFACE_ID_MAIN_MENU = 0x100E008D;
constexpr int NO_NEXT_INTERFACE = -1;
// The program's exit command, which the exit button of a menu queues.
constexpr int CLASS_ID_EXIT_GAME_COMMAND = 0x10010019;

// Checked by a run-time type check when a saved game restores the stack,
// across modules, so every module must agree on its type.
class __attribute__((visibility("default"))) IInterface : public IRefCount {
public:
    virtual void Step(bool active) = 0;
    // True when the screen handled the command.
    virtual bool ProcessCommand(SMainLoopCommand& command) = 0;
    virtual void ProcessMessage(SInputMessage& message) = 0;
    // The next command the screen passes on; false when there is none.
    virtual bool GetCommand(SMainLoopCommand& command) = 0;
    // After a saved game restored the stack.
    virtual void AfterLoad() = 0;
    virtual void Close() = 0;
    virtual void Activate(bool active) = 0;
};
