#pragma once
// Paths arrive written for Windows: '\' separators and any letter case. At the
// disk we turn them into POSIX paths and, where a component does not exist in
// the exact case given, take the entry that matches it without regard to ASCII
// case, one component at a time, as Windows would. Components past the first
// one that matches nothing are kept as given, so a path to create still works.

#include <string>
#include <string_view>

std::string ToNativePath(std::string_view path);

// The folder that holds the running program, without a trailing separator.
std::string GetProgramFolder();
