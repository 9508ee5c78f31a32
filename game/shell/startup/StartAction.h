#pragma once
// The one action a run begins with, chosen from the start-up record: host or
// join the multiplayer game the command line names, load a saved game, play
// the intro movies, or start a custom mission. Each is an interface command
// that the main loop creates by class and configures with the parameter.

#include <string>

#include "game/shell/startup/StartupInfo.h"

enum class EStartAction { HOST_GAME, JOIN_GAME, LOAD_GAME, INTRO, CUSTOM_MISSION };

struct SStartAction {
    EStartAction kind;
    int classId;
    std::string parameter;
};

// The first that applies, in the order of EStartAction. The intro plays when
// there is no map, and also for a multiplayer map, whose name the command
// line has left in "Map.Current.Name". Before a custom mission the caller
// opens the scenario tracker's "custom_mission" campaign and chapter.
SStartAction ChooseStartAction(const SStartupInfo& info);

// The environment variable that may hold the password of the game to host or
// join: unlike the command line, it does not show in the process list.
constexpr char PASSWORD_VARIABLE[] = "OSTENVAL_MP_PASSWORD";

// The game's password when the command line gave none: the environment's
// (`environment`, null when unset), else the player's options' (`option`,
// "Multiplayer.ServerPassword", which no saved configuration is written
// with but one the player wrote is read); an empty one is none.
void TakeStoredPassword(SStartupInfo& info, const char* environment, const std::string& option);
