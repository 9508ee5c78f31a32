#include "game/multiplayer/staging/LoadGameMapInfo.h"

#include <exception>

#include "base/StringFormat.h"
#include "game/map/checksum/MapCheckSum.h"
#include "game/multiplayer/staging/CommonGameCreationInfo.h"

namespace {

std::string MapFileBase(const std::string& mapName) { return std::string(MAPS_FOLDER) + '\\' + mapName; }

bool ReportNotLoaded(const std::string& mapName, const char* reason) {
    DebugTrace("Map \"%s\" not loaded: %s\n", mapName.c_str(), reason);
    return false;
}

}  // namespace

bool IsPlainMapName(const std::string& mapName) {
    return !mapName.empty() && mapName != "." && mapName != ".." &&
           mapName.find_first_of("\\/:") == std::string::npos;
}

std::string GetMapScriptFileName(const std::string& mapFile, const std::string& scripts) {
    if (scripts.empty())
        return {};
    const size_t folderEnd = mapFile.rfind('\\');
    const std::string folder = folderEnd == std::string::npos ? std::string() : mapFile.substr(0, folderEnd);
    // The script always lies beside the map: a folder in its name, in either
    // spelling, is not followed, so the name stays inside the map's folder.
    const size_t scriptFolderEnd = scripts.find_last_of("\\/");
    const std::string script =
        scriptFolderEnd == std::string::npos ? scripts : scripts.substr(scriptFolderEnd + 1);
    return folder + '\\' + script + SCRIPT_EXTENSION;
}

std::string GetMapTextFileName(const std::string& mapFile) {
    if (mapFile.size() < 3)
        return "txt";
    return mapFile.substr(0, mapFile.size() - 3) + "txt";
}

bool LoadGameMap(const std::string& mapName, CMapInfo* map, SMapTransferData* transfer) {
    if (!IsPlainMapName(mapName))
        return false;
    std::string used;
    if (!LoadMapInfo(MapFileBase(mapName), PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, map, &used))
        return false;
    transfer->map.fileName = used;
    transfer->script.fileName = GetMapScriptFileName(used, map->Scripts);
    transfer->textFileName = GetMapTextFileName(used);
    return true;
}

bool LoadGameMapInfo(SMultiplayerGameInfo* game, SQuickLoadMapInfo* quick, SMapTransferData* transfer,
                     bool checkSums, CCommonGameCreationInfo* sides) {
    if (!IsPlainMapName(game->mapName))
        return ReportNotLoaded(game->mapName, "the name leads out of the maps folder");
    SMapTransferData names;
    uint32_t resCheckSum = game->resCheckSum;
    uint32_t mapCheckSum = game->mapCheckSum;
    // A map from another player may hold more than this machine can take:
    // whatever its load, its checksums or the sides built of it throw, out of
    // memory included, is a map that did not load, whose checksums and file
    // names are not kept.
    try {
        if (quick != nullptr) {
            LoadQuickMapInfo(MapFileBase(game->mapName), PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_QUICK_LOAD,
                             QUICK_LOAD_ELEMENT, quick);
        }
        CMapInfo map;
        if (!LoadGameMap(game->mapName, &map, &names))
            return ReportNotLoaded(game->mapName, "its file does not open or does not read as a map");
        if (checkSums) {
            int res = 0;
            int mapSum = 0;
            CalcCheckSums(map, &res, &mapSum);
            resCheckSum = static_cast<uint32_t>(res);
            mapCheckSum = static_cast<uint32_t>(mapSum);
        }
        if (sides != nullptr)
            sides->BuildSides();
    } catch (const std::exception& error) {
        return ReportNotLoaded(game->mapName, error.what());
    } catch (...) {
        return ReportNotLoaded(game->mapName, "an unknown error");
    }
    game->resCheckSum = resCheckSum;
    game->mapCheckSum = mapCheckSum;
    transfer->map.fileName = names.map.fileName;
    transfer->script.fileName = names.script.fileName;
    transfer->textFileName = names.textFileName;
    return true;
}
