#pragma once
// The functions the console's command script knows: the global variables,
// and "Exec", which queues a text file's lines as console commands.

#include <compare>
#include <cstdint>

#include "base/Lua40.h"

// A command file as the file system knows it, whatever name reached it.
struct SCommandFileID {
    uint64_t device = 0;
    uint64_t inode = 0;

    auto operator<=>(const SCommandFileID&) const = default;
};

// The table, in registration order, ended by a null entry.
const luaL_Reg* ConsoleScriptFunctions();

// (file name): queues each line of the file on the console's command channel,
// where the console runs them after the command that called this. The file
// lies in the folder above the main storage's (its name cut at its last
// separator, then after the separator before that); a name that is absolute,
// has a drive or a ".." component is not looked for. No results; when the
// file does not open, one: "Error opening file: " and the path. Run by a
// console's step, a file that the commands of that run already ran queues
// nothing: "File already running: " and the path are said in red instead.
int Exec(lua_State* state);
