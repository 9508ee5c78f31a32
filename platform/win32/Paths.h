#pragma once
// Paths arrive written for Windows: '\' separators and any letter case. At the
// disk we turn them into POSIX paths and, where a component does not exist in
// the exact case given, take the entry that matches it without regard to ASCII
// case, one component at a time, as Windows would. Components past the first
// one that matches nothing are kept as given, so a path to create still works.

#include <string>
#include <string_view>

std::string ToNativePath(std::string_view path);

// Whether `path`, with every symbolic link on its way followed, lies inside
// `folder` (itself followed through its links); both are resolved as
// ToNativePath does. Parts that do not exist yet count as inside when the
// nearest part that exists is. `followLast` false leaves the last component
// unfollowed, for operations that act on a link itself (deleting, renaming).
// A link that leads nowhere counts as outside: a file created through it
// would land wherever it points. False when the folder does not exist.
bool StaysInsideFolder(std::string_view folder, std::string_view path, bool followLast);

// The running program's file; empty when it cannot be read.
std::string GetProgramPath();

// The folder that holds the running program, without a trailing separator.
std::string GetProgramFolder();
