#pragma once
// What the minimap tests share: the image module's stand-in and the fake
// objects database in the registry, 8 by 8 layer images of a 4 by 4-tile
// map, parameters whose seven layers have distinct colours, and pictures
// spelt out as rows of characters for the golden comparisons.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"
#include "tests/support/FakeObjectsDB.h"

constexpr int MAP_TILES = 4;
constexpr int LAYER_SIDE = 2 * MAP_TILES;

// Layer i is filled with 0xFF0000A0 + i and outlined with nothing.
inline SRMMiniMapCreateParameter LayerParameters() {
    SRMMiniMapCreateParameter parameters;
    parameters.Layers.resize(MINIMAP_LAYER_COUNT);
    for (size_t i = 0; i < parameters.Layers.size(); ++i)
        parameters.Layers[i].Color = 0xFF0000A0u + static_cast<uint32_t>(i);
    parameters.MinAlpha = 0x80;
    return parameters;
}

// Rows of the picture, row 0 first, one character a pixel; '.' is 0 and the
// others are looked up in `colours`.
inline std::vector<uint32_t> Golden(const std::vector<std::string>& rows,
                                    const std::map<char, uint32_t>& colours) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (const char cell : row)
            pixels.push_back(cell == '.' ? 0 : colours.at(cell));
    return pixels;
}

inline std::vector<std::string> EmptyRows() {
    return std::vector<std::string>(LAYER_SIDE, std::string(LAYER_SIDE, '.'));
}

class CMiniMapLayerTest : public CImageModuleTest {
protected:
    void SetUp() override {
        for (size_t i = 0; i < oLayers.size(); ++i) {
            oLayers[i] = Filled(LAYER_SIDE, LAYER_SIDE, 0);
            oDrawn[i] = CDrawnBlocks(LAYER_SIDE, LAYER_SIDE);
        }
    }

    std::vector<uint32_t> Layer(int i) { return PixelsOf(oLayers[static_cast<size_t>(i)]); }

    // Whether every pixel of the layer other than 0 lies in a block its
    // painters marked: the filters pass the others over unread.
    bool IsMarkedWherePainted(int i) {
        IImage* layer = oLayers[static_cast<size_t>(i)];
        const CDrawnBlocks& drawn = oDrawn[static_cast<size_t>(i)];
        const int side = CDrawnBlocks::BLOCK_SIDE;
        for (int y = 0; y < layer->GetHeight(); ++y)
            for (int x = 0; x < layer->GetWidth(); ++x)
                if (layer->GetPixels()[y * layer->GetWidth() + x] != 0 && !drawn.IsDrawn(x / side, y / side))
                    return false;
        return true;
    }

    CMiniMapLayers oLayers;
    CMiniMapDrawn oDrawn;
    SRMMiniMapCreateParameter oParameters = LayerParameters();
    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase.Get()};
};
