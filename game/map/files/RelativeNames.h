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
// Whether a file at `path` may be written: false only for a path below the
// main storage's root that a linked folder on its way (or a link in its
// place) leads out of the root on disk. Paths elsewhere are not the
// storage's to judge.
bool StaysInsideMainStorage(const std::string& path);
