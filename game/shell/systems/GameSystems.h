#pragma once
// The game systems: every long-lived object of every module, created and
// published in the singleton registry in one fixed order at start, and
// stopped at the end. Objects of a module are created on that module's own
// factory (found by its module identifier), the program's and the plug-in
// modules' other classes on the common factory; the registry's reference is
// the only one that lasts. Beside them: the screen's gamma ramp from the
// player's options, which follows the window's activation, and the player's
// configuration file, read and written through the user profile.

#include "platform/win32/Types.h"

class IGFX;
class IMainLoop;

// The font the graphics engine draws text with, set at start and again when
// the shared objects are cleared whole.
constexpr char DEFAULT_FONT[] = "fonts\\medium";

// Creates and registers every module's objects, stopping at the first step
// that fails: a module or class that is not there, or a graphics engine that
// does not initialise. False then, with what was made so far left registered.
// The flag is not used.
bool InitGameSystems(HWND gfxWindow, HWND inputWindow, HWND soundWindow, int flag);
// Stops the sound engine and the transceiver, then clears the registry and
// unloads the modules. The running flag stays set.
void ShutdownGameSystems();
// True from the end of a successful InitGameSystems on.
bool AreGameSystemsRunning();

// Makes the main loop, unreferenced, and hands the crash handler the two
// commands that save the commands history and the game when the program
// dies; the emergency save's file is created empty here.
IMainLoop* CreateMainLoop();

// The options' gamma on activation (pausing the game's reason 1 off), the
// neutral ramp and a pause on deactivation; false, changing nothing, while
// the game systems are not running.
bool ApplyGamma(bool active);
// Builds the ramp of the brightness, contrast and gamma (each -0.5 to 0.5)
// and hands it to the engine (null: nowhere), storing the three values
// there first when `store` is set.
void BuildGammaRamp(float brightness, float contrast, float gamma, IGFX* gfx, bool calibrate, bool store);

// Loads (true) or saves (false) the player's configuration through the user
// profile. Loading is false when neither the configuration nor the default
// configuration exists; saving writes nothing, and is true, when the
// profile reports no change.
bool LoadSaveConfig(bool load);
