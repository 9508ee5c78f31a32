/*
 * Turns the start-up record into the command the run begins with, testing its fields in a fixed
 * order and returning at the first match. TakeStoredPassword has to run before ChooseStartAction,
 * which copies the password into the host and join parameters.
 */
#include "game/shell/startup/StartAction.h"

#include "game/shell/commands/ICLoad.h"
#include "outside/screens/IInterface.h"

namespace {

constexpr char INTRO_MOVIES[] = "movies\\intro";

}  // namespace

// The port is tested against 0, not for being positive, so -1 also hosts: with the password abc
// the parameter is -1"abc.
SStartAction ChooseStartAction(const SStartupInfo& info) {
    // A '"' parts the address from the password, which may hold anything else.
    if (info.HostPort != 0)
        return {EStartAction::HOST_GAME, CLASS_ID_HOST_GAME_COMMAND,
                std::to_string(info.HostPort) + '"' + info.Password};
    if (!info.ConnectAddress.empty())
        return {EStartAction::JOIN_GAME, CLASS_ID_JOIN_GAME_COMMAND,
                info.ConnectAddress + '"' + info.Password};
    if (!info.SavedGame.empty())
        return {EStartAction::LOAD_GAME, CLASS_ID_IC_LOAD, info.SavedGame};
    if (info.MapFile.empty() || info.MultiplayerMap)
        return {EStartAction::INTRO, CLASS_ID_MOVIE_COMMAND,
                std::string(INTRO_MOVIES) + ';' + std::to_string(INTERFACE_ID_MAIN_MENU)};
    // With Cycled set, a map "a" gives "a;1", otherwise "a;0".
    return {EStartAction::CUSTOM_MISSION, CLASS_ID_CUSTOM_MISSION_COMMAND,
            info.MapFile + ';' + (info.Cycled ? '1' : '0')};
}

void TakeStoredPassword(SStartupInfo& info, const char* environment, const std::string& option) {
    // The flag decides, not the text: a password marked as given stays, even an empty one.
    if (info.HasPassword)
        return;
    const std::string password = environment != nullptr && *environment != '\0' ? environment : option;
    if (password.empty())
        return;
    info.Password = password;
    info.HasPassword = true;
}
