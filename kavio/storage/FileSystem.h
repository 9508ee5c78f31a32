#pragma once
// The folder storage: stream names map onto the files below one folder on
// disk, the root. Names use '\' or '/' between sub-folders (units\tank.xml)
// and reach the disk through the platform's path helper, so a data folder
// written on Windows, in any letter case, opens here; the root keeps the case
// it was given, and only the storage's name is lower case. A name never leaves
// the root: one with a ".." component or an absolute one fails as a missing
// stream does. Reading follows symbolic links wherever they lead (players link
// data folders in); writing, deleting and renaming never go through a link
// that leads out of the root, and fail as a missing stream does.
// The other disk storages open their archives and folders through this one.

#include <string>

#include "kavio/storage/StorageBase.h"

class CFileSystem : public CStorageBase {
public:
    // The root is the folder part of `path` (what comes before its last '\'
    // or '/', so a trailing file name or mask such as "*.pak" is dropped),
    // made absolute, ending in '\'. With `create` its missing folders are made
    // first, only below the first part (a drive, "." or the folder a relative
    // path starts from), which is never made itself, and never through a link
    // that leads out of it. A missing root is not an error: its streams simply
    // fail to open. The access mode is not used: each stream is opened with
    // its own.
    CFileSystem(const char* path, int mode, bool create);

    // Whether a file or folder of that name exists.
    bool IsExist(const char* name) override;
    // Both open the file root + name as the mode bits say (creating it only
    // where they say so); null when it cannot be opened.
    IDataStream* CreateStream(const char* name, int mode) override;
    IDataStream* OpenStream(const char* name, int mode) override;
    // From the file opened for reading; the name field is null.
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override;
    // Deletes the file root + name; true when it was deleted.
    bool DestroyElement(const char* name) override;
    // Moves root + old to root + new; false when new exists already.
    bool RenameElement(const char* oldName, const char* newName) override;
    // An enumerator over the root; masks may hold a sub-folder part.
    IStorageEnumerator* CreateEnumerator() override;
    // The root in lower case.
    const char* GetName() override;

    // The root as given, for paths that reach the disk.
    const std::string& GetRoot() const { return sRoot; }

private:
    // Opens root + name as a file stream; null when it does not open, or when
    // the mode writes and the file lies outside the root through a link.
    IDataStream* OpenFileStream(const char* name, int mode);
    // The full path of a name that is deleted or renamed; false when it would
    // leave the root, by its text or through a link on its way.
    bool JoinForChange(const char* name, std::string* path) const;

    std::string sRoot;
};

// The full path of `name` below `root`; false when the name is null or would
// leave the root (an absolute name, a drive, a ".." component).
bool JoinInsideRoot(const std::string& root, const char* name, std::string* path);
