/*
 * Paints the terrain tiles and the river and road stripes into their layers. A tile becomes two by
 * two pixels in the mean texture colour of its kind. A stripe is taken segment by segment as
 * polygons, and the pixels whose centres fall in them get its colours. DrawRivers and DrawRoads
 * both pass through GetStripeDrawingDesc and DrawStripe and differ in how the layer is chosen.
 * Stripes mark their drawn blocks, while the terrain painter leaves that to its caller.
 */
#include "game/mapgen/minimap/TerrainStripeLayers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "base/IntRect.h"
#include "base/Strings.h"
#include "game/map/editing/Geometry.h"
#include "game/mapgen/images/PixelRows.h"
#include "game/mapgen/minimap/PixelAccess.h"
#include "game/mapgen/placing/ClipRect.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/stripes/StripeMeasures.h"

namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
constexpr int ROAD_TYPE_OWN_LAYER = 3;

// A texture coordinate held inside 0..size: clipping the rectangle's ends
// this way clips the rectangle itself, since min and max keep their order.
int TextureCoordinate(float value, int size) {
    // std::clamp would let a NaN through, and converting one to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), 0.0f, static_cast<float>(size)));
}

// The texture rectangle a tile map's four corners span. The corners run
// round the tile's quad, so its diagonals cross at one point: the texels are
// those between the smallest and the largest corner on each axis.
SIntRect TileTextureRect(const STileMapsDesc& maps, const CTextureAccessor& texture) {
    const std::array<CVec2, 4> corners = {maps.maps0, maps.maps1, maps.maps2, maps.maps3};
    // This form of std::minmax takes a list and returns values, so the bindings do not refer to
    // temporaries that are gone.
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const float width = static_cast<float>(texture.GetWidth());
    const float height = static_cast<float>(texture.GetHeight());
    // Right and bottom are exclusive for the reader: on a texture 512 wide, corners from 0.25 to
    // 0.5 give x1 = 128 and x2 = 256, so columns 128 to 255 are averaged.
    return {TextureCoordinate(width * left, texture.GetWidth()),
            TextureCoordinate(height * top, texture.GetHeight()),
            TextureCoordinate(width * right, texture.GetWidth()),
            TextureCoordinate(height * bottom, texture.GetHeight())};
}

uint32_t MeanTileColour(const STileMapsDesc& maps, const CTextureAccessor& texture) {
    const SIntRect rect = TileTextureRect(maps, texture);
    std::array<uint64_t, 3> sums{};
    uint64_t count = 0;
    for (int y = rect.y1; y < rect.y2; ++y) {
        for (int x = rect.x1; x < rect.x2; ++x) {
            for (size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += GetChannel(texture[y][x], COLOUR_SHIFTS[channel]);
            ++count;
        }
    }
    // The alpha is set from the start and the means are put into the three zero channels. The
    // division drops the fraction: 10, 20 and 20 give 16. A rectangle without texels leaves plain
    // black, and the test of `count` keeps it from dividing by zero.
    uint32_t colour = OPAQUE_BLACK;
    for (size_t channel = 0; count > 0 && channel < sums.size(); ++channel)
        colour |= static_cast<uint32_t>(sums[channel] / count) << COLOUR_SHIFTS[channel];
    return colour;
}

// Calls paint(px, py) for every pixel of the layer whose centre is not
// outside one of the stripe's segments widened by `widthFactor`.
template <class Paint>
void ForEachStripePixel(const SVectorStripeObject& stripe, float widthFactor, const SIntRect& image,
                        Paint paint) {
    const float pixel = GetMiniMapStripePixel();
    std::vector<CVec3> polygon;
    // n points make n - 1 segments, so a stripe of one point or none paints nothing.
    for (int k = 0; k + 1 < static_cast<int>(stripe.Points.size()); ++k) {
        polygon.clear();
        if (!GetStripeSegmentPolygon(stripe, k, polygon, widthFactor) || polygon.empty())
            continue;
        const auto [low, high] = GetPointsBounds(polygon);
        SIntRect box;
        // Half a pixel is added because centres are tested, not corners. With a pixel of about
        // 22.63, x from 100 to 200 gives 4.92 and 9.34, so box columns 4 to 8: the centre of
        // column 4 lies at 101.8 and that of column 8 at 192.3, while column 9 at 215.0 is already
        // past the polygon.
        if (!TruncToCell((low.x + pixel / 2) / pixel, box.x1) ||
            !TruncToCell((low.y + pixel / 2) / pixel, box.y1) ||
            !TruncToCell((high.x + pixel / 2) / pixel, box.x2) ||
            !TruncToCell((high.y + pixel / 2) / pixel, box.y2))
            continue;
        // The box must lie inside the image from here on, since `paint` writes without checking
        // bounds.
        if (ClipRect(image, box) < 0)
            continue;
        for (int py = box.y1; py < box.y2; ++py) {
            for (int px = box.x1; px < box.x2; ++px) {
                const CVec3 centre = {static_cast<float>(px) * pixel + pixel / 2,
                                      static_cast<float>(py) * pixel + pixel / 2, 0.0f};
                // A centre right on an edge is painted too. Where segments overlap a pixel may be
                // painted more than once, which does no harm as one call uses one colour.
                if (ClassifyPointInPolygon(polygon, centre) != POINT_OUTSIDE)
                    paint(px, py);
            }
        }
    }
}

}  // namespace

void DrawTerrainLayer(IImage* layer, const CTArray2D<uint16_t>& tiles, const STilesetDesc& tileset,
                      IMultiLevelImage* texture) {
    const CPixelRows rows(layer);
    const CTextureAccessor texels(texture);
    // One entry for each value of the low byte, filled when a kind is first met, so its texels are
    // averaged once however many tiles use it.
    std::array<std::optional<uint32_t>, 256> colours;
    // The smaller of the two sizes keeps the writes inside both the tile array and the layer; an
    // odd last column or row of the layer is left alone.
    const int columns = std::min(tiles.GetSizeX(), rows.GetWidth() / 2);
    const int lines = std::min(tiles.GetSizeY(), rows.GetHeight() / 2);
    for (int y = 0; y < lines; ++y) {
        // Tile line y goes to rows 2y and 2y + 1 without the flip DrawStripe makes: tile (3, 5)
        // fills columns 6 and 7 of rows 10 and 11.
        uint32_t* upper = &rows(0, 2 * y);
        uint32_t* lower = &rows(0, 2 * y + 1);
        for (int x = 0; x < columns; ++x) {
            // Only the low byte picks the kind, so 0x0312 is kind 18. Kinds beyond the tileset's
            // tile maps come out black.
            const size_t kind = tiles(x, y) & 0xFF;
            if (!colours[kind])
                colours[kind] = kind < tileset.tilemaps.size()
                                    ? MeanTileColour(tileset.tilemaps[kind], texels)
                                    : OPAQUE_BLACK;
            const size_t column = 2 * static_cast<size_t>(x);
            upper[column] = upper[column + 1] = lower[column] = lower[column + 1] = *colours[kind];
        }
    }
}

SVectorStripeObjectDesc GetStripeDrawingDesc(const SVectorStripeObject& stripe) {
    // Starts from the values the stripe carries, which stand when it names no description. The
    // result of the load is not checked, so drawing goes on with whatever `desc` then holds.
    SVectorStripeObjectDesc desc = stripe;
    if (!stripe.DescName.empty()) {
        std::string name = stripe.DescName;
        ToLower(name);
        LoadRMRecord(name, "", false, 0, VSO_DESCRIPTION_ELEMENT, desc);
    }
    return desc;
}

void DrawStripe(IImage* layer, CDrawnBlocks& drawn, const SVectorStripeObject& stripe,
                const SVectorStripeObjectDesc& desc, uint32_t fallbackColour, int32_t minAlpha) {
    const CPixelRows rows(layer);
    const SIntRect image = {0, 0, rows.GetWidth(), rows.GetHeight()};
    const bool centreDrawn = IsDrawnColour(desc.MiniMapCenterColor, minAlpha);
    // The full width takes the border colour, or the layer's colour when only the centre is drawn,
    // or nothing. With minAlpha 128, a border alpha of 64 and a centre alpha of 255, the layer's
    // colour goes under the centre.
    std::optional<uint32_t> wholeColour;
    if (IsDrawnColour(desc.MiniMapBorderColor, minAlpha))
        wholeColour = desc.MiniMapBorderColor;
    else if (centreDrawn)
        wholeColour = fallbackColour;
    // Binds a colour and returns the function ForEachStripePixel calls for each pixel. Stripe rows
    // count from the map's y = 0, which is the last image row: at height 256, py 0 lands on row
    // 255.
    const auto painter = [&rows, &drawn](uint32_t colour) {
        return [&rows, &drawn, colour](int px, int py) {
            const int row = rows.GetHeight() - 1 - py;
            rows(px, row) = colour;
            drawn.Mark(px, row);
        };
    };
    if (wholeColour)
        ForEachStripePixel(stripe, 1.0f, image, painter(*wholeColour));
    // Painted second, so that the centre, at its own relative width, lies over the full-width
    // colour.
    if (centreDrawn)
        ForEachStripePixel(stripe, desc.Bottom.RelWidth, image, painter(desc.MiniMapCenterColor));
}

void DrawRivers(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                const std::vector<SVectorStripeObject>& rivers, const SRMMiniMapCreateParameter& parameters) {
    for (const SVectorStripeObject& river : rivers)
        DrawStripe(layers[MINIMAP_LAYER_RIVERS], drawn[MINIMAP_LAYER_RIVERS], river,
                   GetStripeDrawingDesc(river), parameters.Layers[MINIMAP_LAYER_RIVERS].Color,
                   parameters.MinAlpha);
}

void DrawRoads(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
               const std::vector<SVectorStripeObject>& roads, const SRMMiniMapCreateParameter& parameters) {
    for (const SVectorStripeObject& road : roads) {
        // Loaded before the layer is chosen, because the type in the description decides it; the
        // same index then picks image, drawn blocks and fallback colour. Type 3 roads get the
        // layer above the other roads.
        const SVectorStripeObjectDesc desc = GetStripeDrawingDesc(road);
        const int layer = desc.Type == ROAD_TYPE_OWN_LAYER ? MINIMAP_LAYER_TYPE3_ROADS : MINIMAP_LAYER_ROADS;
        DrawStripe(layers[layer], drawn[layer], road, desc, parameters.Layers[layer].Color,
                   parameters.MinAlpha);
    }
}
