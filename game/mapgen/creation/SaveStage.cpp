/*
 * Writes the finished build to disk: pictures, map file, seed, then script. All but the mission
 * picture share the build's output name and differ by extension. Each failure ends the stage with
 * false, but files already written stay, so a false result does not mean that nothing was saved.
 */
#include "game/map/files/AtomicFile.h"
#include "game/map/files/MapFiles.h"
#include "game/map/info/QuickLoadMapInfo.h"
#include "game/mapgen/StageLog.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RecordLoader.h"

namespace {

constexpr int MISSION_PICTURE_SIDE = 512;
constexpr int MAP_PICTURE_SIDE = 256;
constexpr const char* SCRIPT_EXTENSION = ".lua";
constexpr const char* SEED_EXTENSION = ".seed";

SRMImageCreateParameter Picture(const std::string& name, int side, int ddsFormat) {
    SRMImageCreateParameter picture;
    picture.FileName = name;
    picture.Size = {side, side};
    // The format number is reduced to a flag: any nonzero value asks for DDS.
    picture.DDSFormat = ddsFormat != 0;
    return picture;
}

bool CreatePictures(SRandomMapBuild& build) {
    const std::vector<SRMImageCreateParameter> pictures = {
        Picture(build.pMission->MapImage, MISSION_PICTURE_SIDE, build.nDDSFormat),
        Picture(build.sOutputName, MAP_PICTURE_SIDE, build.nDDSFormat),
    };
    return build.oMap.CreateMiniMap(pictures, build.pProgress);
}

// The template's script, copied whole beside the map.
bool CopyScript(const SRandomMapBuild& build) {
    const CRefPtr<IDataStream> source = OpenRMRecordStream(build.oTemplate.Scripts + SCRIPT_EXTENSION);
    if (!source)
        return false;
    const int size = source->GetSize();
    // A copy shorter than the source's size makes the callback return false, which fails the
    // write.
    return WriteFileAtomically(build.sOutputName + SCRIPT_EXTENSION,
                               [&](IDataStream* target) { return source->CopyTo(target, size) == size; });
}

}  // namespace

bool SaveRandomMap(SRandomMapBuild& build) {
    // The result is only kept here and checked after the map and seed are written.
    const bool pictures = CreatePictures(build);
    build.EndStage("CreateRandomMap. Create minimap image.");
    CMapInfo& map = build.oMap;
    // This must come before the quick-load data is filled, so that the summary and the map written
    // with it come from the same validated state.
    map.ValidateFrameIndices();
    SQuickLoadMapInfo quick;
    quick.FillFromMapInfo(map);
    const std::string mapFile =
        build.sOutputName + (build.bPacked ? PACKED_MAP_EXTENSION : XML_MAP_EXTENSION);
    if (!WriteFileAtomically(
            mapFile, [&](IDataStream* stream) { return WriteMapFile(stream, build.bPacked, map, quick); }))
        return ReportMapFailure("the map file \"" + mapFile + "\" cannot be written");
    // The seed goes with the map on disk, and only with a map.
    const int seedSize = static_cast<int>(build.sSeed.size());
    // The seed is raw bytes, written by length because it may contain zeros.
    if (!WriteFileAtomically(build.sOutputName + SEED_EXTENSION, [&](IDataStream* stream) {
            return stream->Write(build.sSeed.data(), seedSize) == seedSize;
        }))
        return ReportMapFailure("the seed file cannot be written");
    if (!pictures)
        return ReportMapFailure("the minimap pictures cannot be made");
    build.Step();
    // A template script that does not open fails the stage even though the map and seed are
    // already on disk.
    if (!CopyScript(build))
        return ReportMapFailure("the script \"" + build.oTemplate.Scripts + "\" cannot be copied");
    build.EndStage("CreateRandomMap. Save map.");
    return true;
}
