#pragma once
// MOD folder names come from the command line, the player's profile, the
// screens and saved games, and are joined into paths under the game folder.
// Only a single plain folder name may be joined: anything that could lead
// elsewhere counts as no MOD at all.

#include <string>

// The folder name without its one trailing backslash ("mymod\" gives
// "mymod"); empty when the name is empty, "." or "..", or holds a separator
// or a drive colon after that backslash is taken off.
std::string PlainModFolder(const std::string& name);
