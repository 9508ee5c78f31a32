#pragma once
// The global variables: the system-wide store of settings and state as text
// under dotted names ("GFX.Mode.Mission.SizeX", "Multiplayer.CheckSumMap"),
// registered by Kavio as singleton -1. Narrow and wide variables are two
// separate tables. Numbers are stored as text by their writers and parsed by
// their readers ("%i" and "%f"). Names are compared byte by byte.
//
// Serialize carries both tables in a saved game, except the narrow variables
// of the running machine and the player ("GFX." and "Options.", and those
// that name the player's files, below), which a load neither replaces nor
// removes: chunk 1 the narrow table, chunk 2 the wide one, each in the map
// form of the standard value forms. A missing chunk leaves its table as it
// was.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/RefCount.h"

// The variables that name files and folders the program writes or reads for
// the player. They come only from the command line and the program's own
// defaults: saved games, replays and scripts travel between players, and
// never set them.
constexpr const char* PLAYER_FILE_VARS[] = {"ConfigName",          "DefaultConfigName", "SaveHistoryFileName",
                                            "LoadHistoryFileName", "MovieDir",          "DataDir"};

inline bool IsPlayerFileVar(std::string_view name) {
    return std::any_of(std::begin(PLAYER_FILE_VARS), std::end(PLAYER_FILE_VARS),
                       [&](const char* fileVar) { return name == fileVar; });
}

class IDataTree;

class IGlobalVars : public IRefCount {
public:
    // The value, or null when there is no such variable. It points into the
    // table and stays valid until the variable is set again or removed, or
    // the table is cleared or loaded.
    virtual const char* GetVar(const char* name) = 0;
    // Creates the variable or overwrites its value with a copy of `value`.
    virtual void SetWVar(const char* name, const wchar_t* value) = 0;
    virtual void SetVar(const char* name, const char* value) = 0;
    virtual void RemoveVar(const char* name) = 0;
    // Removes every narrow and wide variable whose name begins with the
    // prefix; the empty prefix removes all.
    virtual void RemoveVarsByPrefix(const char* prefix) = 0;
    virtual const wchar_t* GetWVar(const char* name) = 0;
    virtual void RemoveWVar(const char* name) = 0;
    // Writes the narrow variables, sorted by name, as "name = value" lines to
    // the file, created or truncated; false when it cannot be written.
    virtual bool DumpToFile(const char* fileName) = 0;
    // Writing: the variables whose names begin with the prefix, the narrow
    // ones as the map "GlobalVars", the wide ones as "GlobalWVars". Reading
    // (the prefix is not used): sets every variable the tree holds but those a
    // saved game does not carry, removing none. The tree is referenced during
    // the call.
    virtual void SerializeByPrefix(IDataTree* tree, const char* prefix) = 0;

protected:
    ~IGlobalVars() = default;
};
