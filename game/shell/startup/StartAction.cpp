#include "game/shell/startup/StartAction.h"

namespace {

// Commands of the interface-screens module, and the program's own load.
constexpr int CLASS_ID_HOST_GAME = 0x100E00DC;
constexpr int CLASS_ID_JOIN_GAME = 0x100E00DD;
constexpr int CLASS_ID_LOAD_GAME = 0x10010015;
constexpr int CLASS_ID_PLAY_MOVIE = 0x100E00C8;
constexpr int CLASS_ID_CUSTOM_MISSION = 0x100E006F;
// The screen the intro movies lead to.
constexpr int INTRO_NEXT_SCREEN = 0x100E008D;
constexpr char INTRO_MOVIES[] = "movies\\intro";

}  // namespace

SStartAction ChooseStartAction(const SStartupInfo& info) {
    // A '"' parts the address from the password, which may hold anything else.
    if (info.HostPort != 0)
        return {EStartAction::HOST_GAME, CLASS_ID_HOST_GAME,
                std::to_string(info.HostPort) + '"' + info.Password};
    if (!info.ConnectAddress.empty())
        return {EStartAction::JOIN_GAME, CLASS_ID_JOIN_GAME, info.ConnectAddress + '"' + info.Password};
    if (!info.SavedGame.empty())
        return {EStartAction::LOAD_GAME, CLASS_ID_LOAD_GAME, info.SavedGame};
    if (info.MapFile.empty() || info.MultiplayerMap)
        return {EStartAction::INTRO, CLASS_ID_PLAY_MOVIE,
                std::string(INTRO_MOVIES) + ';' + std::to_string(INTRO_NEXT_SCREEN)};
    return {EStartAction::CUSTOM_MISSION, CLASS_ID_CUSTOM_MISSION,
            info.MapFile + ';' + (info.Cycled ? '1' : '0')};
}
