/*
 * Compares a password without stopping at the first difference, and joins MOD values into a
 * command once both pass a character check.
 */
#include "game/multiplayer/staging/JoinChecks.h"

namespace {

bool IsPlainModValue(const std::string& value) {
    return value.find_first_of(";\\/:") == std::string::npos && value.find("..") == std::string::npos;
}

}  // namespace

bool IsPasswordCorrect(const std::string& gamePassword, const std::string& typed) {
    // Unequal lengths already leave a nonzero bit, so a text that merely starts with the password
    // fails.
    size_t difference = gamePassword.size() ^ typed.size();
    for (size_t i = 0; i < gamePassword.size(); ++i) {
        const unsigned char other = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0;
        difference |= static_cast<unsigned char>(gamePassword[i]) ^ other;
    }
    return difference == 0;
}

bool MakeModCommandText(const std::string& modName, const std::string& modVersion, int nextInterface,
                        std::string* text) {
    // Empty values pass; on false the output text keeps its old value.
    if (!IsPlainModValue(modName) || !IsPlainModValue(modVersion))
        return false;
    // Built whole: a bounded format would cut a long name's tail, the
    // interface with it.
    *text = modName + ";" + modVersion + ";" + std::to_string(nextInterface) + ";1;1";
    return true;
}
