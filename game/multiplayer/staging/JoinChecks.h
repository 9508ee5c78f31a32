#pragma once
// What a staging room checks before a player joins: the host the password a
// client gives, the client the MOD the host names.

#include <string>

// Whether the typed password is the game's, case-sensitive. It takes as long
// for every typed text of a game, wherever the first difference lies, so
// that the time of the answer tells nothing of the password.
bool IsPasswordCorrect(const std::string& gamePassword, const std::string& typed);

// The interface command that names the host's MOD to the screens, which may
// take the name for a folder: "<name>;<version>;<interface>;1;1". False when
// a value holds ";", a folder separator, a drive's ":" or "..", which would
// change what the command does.
bool MakeModCommandText(const std::string& modName, const std::string& modVersion, int nextInterface,
                        std::string* text);
