#pragma once
// The file of one zip archive, kept open from one open of its entries to the
// next. Each open still looks the archive's path up, so that an archive
// deleted or replaced since is seen as a fresh open would see it: the kept
// file serves only while the path leads to it, else the path is opened anew.
// A look at a path costs far less than opening, examining and closing the
// file for every entry. Nothing of the archive is held in memory.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"
#include "kavio/streams/FileStream.h"
#include "platform/win32/Types.h"

class CZipArchiveFile {
public:
    // The archive under the full path (with '\' separators), opened for
    // reading; held here until the path leads elsewhere. Null when nothing
    // opens under the path now. Streams over it may share it: whoever reads
    // it seeks first, or reads at an offset.
    CFileStream* Open(const std::string& path);

private:
    CRefPtr<CFileStream> pFile;
    bool bKnown = false;  // whether the fields below tell the kept file apart
    // Of the kept file: what tells it apart from every other file.
    DWORD nVolume = 0;
    DWORD nIndexHigh = 0;
    DWORD nIndexLow = 0;
};

// Opens an archive file for reading, given by its full path with '\'
// separators. A new stream with count 0, or null.
CFileStream* OpenZipArchive(const std::string& path);
