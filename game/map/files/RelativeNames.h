#pragma once
// Names of files below a storage's root that come from map and mission data:
// such a name is taken only when it cannot reach a file outside the root.

#include <string>

// True for a name that could leave the root: empty, absolute, with a drive
// letter, or climbing out through a ".." component (either separator).
bool LeavesRoot(const std::string& relative);
// The main storage's root as the disk has it, ending in a backslash; empty
// when there is no main storage or it names no folder.
std::string MainStorageRoot();
// The root followed by `relative`; empty without a root, or when the name
// could leave the root.
std::string PathBelowMainStorage(const std::string& relative);
