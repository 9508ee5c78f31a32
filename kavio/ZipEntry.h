#pragma once
// Opening archive files and the entries inside them.

#include <string>

struct SZipDirectory;
class IDataStream;

// Opens an archive file, given by its full path with '\' separators. A new
// stream with count 0, or null.
IDataStream* OpenZipArchive(const std::string& path, int mode);

// The entry as a stream with count 0: a window onto the archive for a stored
// entry, the inflated bytes in memory for a deflated one. Null when the
// archive cannot be opened, the entry's data does not lie inside it, or its
// deflate data is corrupt (it must inflate to exactly its size and checksum).
IDataStream* OpenZipEntry(const SZipDirectory& directory, int entry, int mode);
