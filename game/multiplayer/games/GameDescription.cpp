/*
 * Fills in the description of a hosted game from the create-game record and the global variables.
 * The code copes with a missing variable store as well as with a single missing variable, so a
 * description comes out in either case.
 */
#include "game/multiplayer/games/GameDescription.h"

#include "base/AnsiText.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IGlobalVars.h"

namespace {

// A null value becomes empty text, because a std::string must not be built from a null pointer.
std::string NarrowVar(IGlobalVars* vars, const char* name) {
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "";
}

// Without a limit of its own: the map's diplomacies less one.
int PlayerLimit(IGlobalVars* vars, const SQuickLoadMapInfo& map) {
    const char* limit = vars != nullptr ? vars->GetVar("Options.Multiplayer.PlayerLimit") : nullptr;
    if (limit != nullptr)
        return ParseInt(limit);
    // The size becomes an int before the subtraction: 5 diplomacies give 4 players, and an empty
    // list gives -1 instead of wrapping round.
    return static_cast<int>(map.Diplomacies.size()) - 1;
}

}  // namespace

SMultiplayerGameInfo MakeGameDescription(const SCreateGameFields& create) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    // The options keep their values as narrow text.
    const char* serverName = vars != nullptr ? vars->GetVar("Options.Multiplayer.ServerName") : nullptr;
    SMultiplayerGameInfo game;
    game.gameName = serverName != nullptr ? FromAnsiText(serverName) : L"Unknown";
    game.mapName = create.mapName;
    game.maxPlayers = PlayerLimit(vars, create.mapInfo);
    // The player count and both checksums start at zero; nothing here works them out.
    game.currentPlayers = 0;
    game.started = 0;
    game.passwordRequired = create.hasPassword != 0;
    game.password = create.password;
    game.gameType = create.mapInfo.GameType;
    game.settings = create.settings;
    game.mapCheckSum = 0;
    game.resCheckSum = 0;
    game.modName = NarrowVar(vars, "MOD.Name");
    game.modVersion = NarrowVar(vars, "MOD.Version");
    game.mapLoaded = true;
    return game;
}
