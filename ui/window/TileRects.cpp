#include "ui/window/TileRects.h"

#include <cmath>

#include "base/StringFormat.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/window/RectForms.h"

namespace {

constexpr float MIN_TILE_SIZE = 1.0f;
// Far more than any screen shows: a damaged file's tiles stop here, not
// when memory runs out.
constexpr size_t MAX_SUB_RECTS = 1 << 16;

// The next row or column, or the edge itself when floats no longer tell the
// next one from this one.
float NextStart(float start, float tile, float edge) {
    const float next = std::trunc(start + tile);
    return next > start ? next : edge;
}

// The texture coordinate of a tile's far edge: the whole map, or the part
// of it the cut tile keeps.
float FarCoord(float start, float tile, float edge, int mapStart, int mapSize, int textureSize) {
    const float kept = start + tile > edge ? (edge - start) / tile : 1.0f;
    return (kept * static_cast<float>(mapSize) + static_cast<float>(mapStart) + TEXEL_CENTRE) /
           static_cast<float>(textureSize);
}

void SerializeTileRect(IDataTree* tree, SUITileRect& record) {
    CTRect<float>& area = record.area;
    SerializeRectAttributes(tree, "rect", area.x1, area.y1, area.x2, area.y2);
    if (tree->StartChunk("tile") == 1) {
        SerializeChunk(tree, "x", record.tileX);
        SerializeChunk(tree, "y", record.tileY);
        tree->FinishChunk();
    }
    SerializeTexelMap(tree, "map", record.map);
}

}  // namespace

void AppendTiles(const SUITileRect& record, IGFXTexture* texture, std::vector<SUISubRect>& subRects) {
    const CTRect<float>& area = record.area;
    const std::optional<STexelSize> size = TexelSize(texture);
    if (!size) {
        subRects.push_back({area.x1, area.y1, area.x2, area.y2, 0.0f, 0.0f, 1.0f, 1.0f});
        return;
    }
    // A smaller step would never leave its row or column.
    if (!(record.tileX >= MIN_TILE_SIZE) || !(record.tileY >= MIN_TILE_SIZE)) {
        DebugTrace("TileRects: tile size %g x %g adds no tiles\n", record.tileX, record.tileY);
        return;
    }
    const STexelMap& map = record.map;
    const float u1 = (static_cast<float>(map.x) + TEXEL_CENTRE) / static_cast<float>(size->width);
    const float v1 = (static_cast<float>(map.y) + TEXEL_CENTRE) / static_cast<float>(size->height);
    for (float y = std::trunc(area.y1); y < area.y2; y = NextStart(y, record.tileY, area.y2)) {
        const float bottom = y + record.tileY > area.y2 ? area.y2 : y + record.tileY;
        const float v2 = FarCoord(y, record.tileY, area.y2, map.y, map.height, size->height);
        for (float x = std::trunc(area.x1); x < area.x2; x = NextStart(x, record.tileX, area.x2)) {
            if (subRects.size() >= MAX_SUB_RECTS) {
                DebugTrace("TileRects: more than %zu rectangles, the rest left out\n", MAX_SUB_RECTS);
                return;
            }
            const float right = x + record.tileX > area.x2 ? area.x2 : x + record.tileX;
            const float u2 = FarCoord(x, record.tileX, area.x2, map.x, map.width, size->width);
            subRects.push_back({x, y, right, bottom, u1, v1, u2, v2});
        }
    }
}

void ExpandTileRects(IDataTree* tree, const char* key, IGFXTexture* texture,
                     std::vector<SUISubRect>& subRects) {
    if (!tree->StartContainerChunk(key))
        return;
    const int count = tree->CountContainerElements(key);
    for (int i = 0; i < count; ++i) {
        if (!tree->StartContainerElement(i))
            continue;
        SUITileRect record = {};
        SerializeTileRect(tree, record);
        AppendTiles(record, texture, subRects);
    }
    tree->FinishContainerChunk();
}
