#pragma once
// The install folder is the program's own folder: the game runs from it and
// records it in the registry, so that other tools of the game find it.

#include "platform/win32/Types.h"

// The size of the buffers that the program's file and the current folder are
// read into.
constexpr DWORD PATH_BUFFER_SIZE = 2048;

// The registry key and value that hold the program's file, lower case.
constexpr char INSTALL_REGISTRY_KEY[] = "Software\\Tamsel\\Ostenval";
constexpr char INSTALL_FOLDER_VALUE[] = "InstallFolder";

// Makes the program's folder current, whatever the registry holds, and writes
// the program's folder, lower case, followed by "game.exe" as "InstallFolder"
// under HKEY_LOCAL_MACHINE when the value differs. True when the registry
// held that value already.
bool SetupInstallFolder();
