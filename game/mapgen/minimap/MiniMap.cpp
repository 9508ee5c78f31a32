/*
 * Runs the minimap from start to finish: looks up the modules, loads the tileset description,
 * season parameters and tileset texture, and has the painters fill the layers. Outlines, shadows,
 * embosses and terrain shading follow in that order, and then each output is stacked, finished and
 * written. Layers, drawn blocks, shadows and embosses travel together in one SDecoratedLayers. A
 * failed step ends the run with false, except a tileset description that does not load, which is
 * replaced by an empty one.
 */
#include "game/mapgen/minimap/MiniMap.h"

#include <string>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/map/editing/Geometry.h"
#include "game/map/info/TerrainSetLoading.h"
#include "game/mapgen/minimap/Composition.h"
#include "game/mapgen/minimap/Decoration.h"
#include "game/mapgen/minimap/ObjectLayers.h"
#include "game/mapgen/minimap/TerrainStripeLayers.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/records/TerrainSetElements.h"
#include "kavio/IDataStorage.h"
#include "outside/image/IImageProcessor.h"
#include "outside/image/IMultiLevelImage.h"

namespace {

constexpr int TILESET_TEXTURE_QUALITY = 2;

void Step(IProgressHook* progress) {
    if (progress != nullptr)
        progress->Step();
}

// A description that does not load may be half read; an empty one paints
// every tile black instead.
STilesetDesc LoadTileset(const std::string& name) {
    STilesetDesc tileset;
    if (!LoadTilesetDesc(name.c_str(), TILESET_ELEMENT, tileset))
        return {};
    return tileset;
}

// The parameters have no start values to draw with, so a missing file or
// one short of layers leaves nothing to draw.
bool LoadMiniMapParameters(const std::string& seasonFolder, SRMMiniMapCreateParameter& parameters) {
    const std::string fileName = MiniMapParametersFileName(seasonFolder);
    // The record is asked for without its extension, so the file name must end in ".xml" for this
    // cut to be right.
    const std::string name = fileName.substr(0, fileName.size() - std::string(".xml").size());
    // The count is checked once here, after a successful load, so that later code can index Layers
    // by any MINIMAP_LAYER value.
    return LoadRMRecord(name, "", false, 0, MINIMAP_PARAMETERS_ELEMENT, parameters) &&
           parameters.Layers.size() >= MINIMAP_LAYER_COUNT;
}

// New pictures are black: a layer takes memory only where it is drawn, and
// only its drawn blocks are read again.
bool MakeLayers(IImageProcessor* images, const CTArray2D<uint16_t>& tiles, SDecoratedLayers& decorated) {
    // Two pixels a tile each way: 128 by 96 tiles give layers of 256 by 192.
    const int width = 2 * tiles.GetSizeX();
    const int height = 2 * tiles.GetSizeY();
    for (size_t i = 0; i < decorated.layers.size(); ++i) {
        decorated.layers[i] = images->CreateImage(width, height);
        if (!decorated.layers[i])
            return false;
        // The block record must match the size of the image it describes, so both are made from
        // the same numbers.
        decorated.drawn[i] = CDrawnBlocks(width, height);
    }
    return true;
}

CRefPtr<IMultiLevelImage> LoadTilesetTexture(IImageProcessor* images, const std::string& tileset) {
    // A stream that does not open gives a null texture, which CreateMiniMap takes as failure.
    const CRefPtr<IDataStream> stream =
        OpenRMRecordStream(tileset + GetTerrainTextureSuffix(TILESET_TEXTURE_QUALITY));
    return stream ? images->LoadTexture(stream) : nullptr;
}

}  // namespace

bool CreateMiniMap(const SLoadMapInfo& map, const std::vector<SRMImageCreateParameter>& outputs,
                   IProgressHook* progress) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (images == nullptr || database == nullptr ||
        FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE) == nullptr)
        return false;
    Step(progress);
    const STilesetDesc tileset = LoadTileset(map.Terrain.tileset);
    SRMMiniMapCreateParameter parameters;
    if (!LoadMiniMapParameters(map.SeasonFolder, parameters))
        return false;
    SDecoratedLayers decorated;
    CMiniMapLayers& layers = decorated.layers;
    CMiniMapDrawn& drawn = decorated.drawn;
    if (!MakeLayers(images, map.Terrain.tiles, decorated))
        return false;
    Step(progress);
    const CRefPtr<IMultiLevelImage> texture = LoadTilesetTexture(images, map.Terrain.tileset);
    if (!texture)
        return false;
    DrawTerrainLayer(layers[MINIMAP_LAYER_TERRAIN], map.Terrain.tiles, tileset, texture);
    // DrawTerrainLayer is given no block record, so its layer is marked as a whole here; unmarked
    // blocks would count as still black.
    drawn[MINIMAP_LAYER_TERRAIN].MarkAll();
    Step(progress);
    DrawRivers(layers, drawn, map.Terrain.Rivers, parameters);
    Step(progress);
    DrawRoads(layers, drawn, map.Terrain.Roads, parameters);
    Step(progress);
    // Carries the bridge spans from DrawObjects to DrawBridges, so the objects must be drawn
    // first: map.Bridges holds only link IDs.
    CBridgeSpanObjects spans;
    DrawObjects(layers, drawn, map.Objects, parameters, database, spans);
    DrawBridges(layers, drawn, map.Bridges, spans, parameters, database);
    Step(progress);
    if (!AddLayerOutlines(layers, drawn, parameters))
        return false;
    Step(progress);
    if (!MakeLayerShadows(layers, parameters, decorated.shadows))
        return false;
    Step(progress);
    if (!MakeLayerEmbosses(layers, parameters, decorated.embosses))
        return false;
    Step(progress);
    // Runs after the shadows and embosses, which are therefore made before the altitudes shade the
    // terrain.
    if (!ShadeTerrainLayer(layers[MINIMAP_LAYER_TERRAIN], map.Terrain.Altitudes, parameters))
        return false;
    // Stacking goes over every drawn pixel of every layer: done once when the
    // outputs can share it, and then on the terrain layer itself, as it is
    // for the last output.
    const bool sharedStack = IsStackOfAnySize(parameters);
    CRefPtr<IImage> shared;
    for (const SRMImageCreateParameter& output : outputs) {
        // With three outputs that cannot share a stack this is false, false, true: the terrain
        // layer has to stay intact until the last stacking. The address comparison works because
        // the loop takes its elements by reference.
        const bool lastUse = sharedStack || &output == &outputs.back();
        const CRefPtr<IImage> stack =
            shared ? shared
                   : StackMiniMapLayers(decorated, parameters, map.SeasonFolder, output.Size, lastUse);
        // Later outputs find `shared` set and skip the stacking, which must not run again once the
        // terrain layer has been used up. A null stack ends the call just below, so it is never
        // retried.
        if (sharedStack)
            shared = stack;
        const CRefPtr<IImage> picture = stack ? FinishMiniMapPicture(stack, parameters, output) : nullptr;
        if (!picture || !WriteMiniMapPicture(picture, output))
            return false;
    }
    Step(progress);
    // Also reached with no outputs at all, when nothing is written.
    return true;
}
