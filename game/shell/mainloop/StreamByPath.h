#pragma once
// Files the shell writes by a full path (movie frames, screenshots, the
// emergency save, a rewritten chapter): the path is split at its last
// backslash into a folder, opened as a plain-folder storage that is created
// when missing, and a file name inside it (".\" is the folder of a bare name).
// The folder storage refuses a name that would leave the folder.

#include "base/RefCount.h"

class IDataStream;

// A new stream created for writing (the file is emptied); null when the
// folder or the file cannot be made. The caller takes the first reference.
IDataStream* CreateStreamByPath(const char* path);
