#include "game/mapgen/creation/FieldSetLoading.h"

#include "base/KavioBinding.h"
#include "base/TGAHeader.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/ISingleton.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"

namespace {

// Summer, Winter, Africa, Spring.
constexpr int32_t SEASON_DEFAULT_TILES[] = {3, 9, 12, 2};
constexpr const char* PROFILE_EXTENSION = ".tga";
// A profile's columns become heights along a pattern no wider than the
// largest map's tiles, its rows the steps between them: a profile past
// that square holds nothing the generator can use.
constexpr int64_t MAX_PROFILE_SIDE = int64_t{PATCH_TILES} * MAX_MAP_PATCHES;
constexpr int64_t MAX_PROFILE_PIXELS = MAX_PROFILE_SIDE * MAX_PROFILE_SIDE;

}  // namespace

int32_t SeasonDefaultTile(int season) {
    const bool known = season >= 0 && season < static_cast<int>(std::size(SEASON_DEFAULT_TILES));
    return SEASON_DEFAULT_TILES[known ? season : 0];
}

const SRMFieldSet& GetFieldSet(CTRecordCache<SRMFieldSet>& cache, const std::string& name,
                               const STilesetDesc& tileset, int season) {
    bool added = false;
    SRMFieldSet& fieldSet = cache.Get(name, added);
    if (added) {
        LoadRMRecord(name, "", false, 0, FIELD_SET_ELEMENT, fieldSet);
        fieldSet.ValidateTileIndices(tileset, SeasonDefaultTile(season));
    }
    return fieldSet;
}

void LoadProfileGradient(const std::string& name, const CVec2& hRange, SVAGradient& gradient) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    const CRefPtr<IDataStream> stream = OpenRMRecordStream(name + PROFILE_EXTENSION);
    if (images == nullptr || !stream || !TGAPictureFits(stream, MAX_PROFILE_PIXELS))
        return;
    const CRefPtr<IImage> picture = images->LoadTGA(stream);
    if (picture)
        gradient.CreateFromImage(picture, {0.0f, 1.0f}, hRange);
}
