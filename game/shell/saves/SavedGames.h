#pragma once
// Saving and loading a game, as the save and load commands run them. A saved
// game lies in the saves folder of the game folder, or of the active MOD's
// folder, under a bare file name: the header of SaveGameHeader.h, then the
// main loop's game state as one structure-saver stream.
//
// A save is built whole in memory and written to a temporary file beside
// the old one, which it replaces only when every byte was written; a failed
// save leaves the old file and says so on the console. Both report on
// console channel 4.

#include <string>

class IMainLoop;

// The game folder's "saves\", or "mods\<MOD>\saves\" under it while the
// profile's MOD folder name is a single plain folder name ("mymod\"); any
// other name counts as no MOD.
std::string GetSavesFolder(const char* gameFolder, const char* modFolder);

// A name of a file directly inside a folder: not empty, not "." or "..",
// without a separator or a drive colon.
bool IsBareFileName(const std::string& name);

// Refused in silence in a multiplayer game and, unless forced, inside a
// mission while mission saves are disabled. "game_saved" on success.
void SaveGame(IMainLoop* mainLoop, const std::string& fileName, bool force);

// A missing or damaged file, or one of another version, changes nothing
// and is reported. "game_loaded" on success; the loaded game starts paused
// with message processing on.
void LoadGame(IMainLoop* mainLoop, const std::string& fileName);
