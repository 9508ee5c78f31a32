#pragma once
// The active MOD: a folder of extra data, "mods\<name>\data\" under the game
// folder, whose packed and loose files (among them "mod.xml", with its
// "MODName" and "MODVersion") become the layer "MOD" of the main data
// storage. The rest of the program sees it as that layer, as the global
// variables "MOD.Active", "MOD.Name" and "MOD.Version" and as the user
// profile's MOD folder name. After any change everything read from the data
// is dropped and read again.

#include <string>

class IMainLoop;

// Activates the MOD of that plain folder name; false, with nothing changed,
// when its data folder or its "mod.xml" is missing.
bool ActivateMOD(const std::string& gameFolder, const std::string& folder);
// Removes the layer, the three variables and the profile's MOD name.
void DeactivateMOD();
// Drops resources, texts and screens, and reads the files list, the game
// database and the current font anew.
void ReloadData(IMainLoop* mainLoop);
