#pragma once
// Tiled areas of screen files: an area filled row by row with tiles of one
// texel map, the last tile of a row or column cut at the area's edge with its
// texture coordinates cut in proportion. They are read only: what they
// produced is written back as plain sub-rectangles.

#include <vector>

#include "base/Rect.h"
#include "ui/window/TexelMaps.h"
#include "ui/window/UISubRect.h"

class IDataTree;
class IGFXTexture;

// An item of a tiled-area list: "rect" (numbers "x1", "y1", "x2", "y2"),
// "tile" (numbers "x", "y") and "map" (a texel map).
struct SUITileRect {
    CTRect<float> area;
    float tileX;
    float tileY;
    STexelMap map;
};

// Appends the tiles of one record. A tile size below 1 in either direction
// adds none, and no tile goes past 65536 rectangles in the list.
void AppendTiles(const SUITileRect& record, IGFXTexture* texture, std::vector<SUISubRect>& subRects);
// Reads the list under `key` and appends the tiles of each record.
void ExpandTileRects(IDataTree* tree, const char* key, IGFXTexture* texture,
                     std::vector<SUISubRect>& subRects);
