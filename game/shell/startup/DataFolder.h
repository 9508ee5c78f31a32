#pragma once
// Where the main data storage is mounted from: the archives of the "data"
// folder of the current folder, or of the folder "DataDir" names. One folder,
// the studio's live build share, is never taken.

#include <string>

// The storage path for a data folder: ".\data\*.pak" when it is empty,
// otherwise the folder followed by "\data\*.pak", in the case it was given.
std::string MainStoragePath(const std::string& dataFolder);

// Whether the folder is the forbidden one, in any letter case.
bool IsForbiddenDataFolder(const std::string& dataFolder);

// The warning box that refuses the forbidden folder.
void ShowForbiddenDataFolderBox();
