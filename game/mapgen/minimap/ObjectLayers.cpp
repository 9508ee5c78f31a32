#include "game/mapgen/minimap/ObjectLayers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/Strings.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/ObjectKinds.h"
#include "game/database/stats/Array2D.h"
#include "game/database/stats/StaticObjectRPGStats.h"
#include "game/mapgen/images/PixelRows.h"
#include "game/mapgen/minimap/PixelAccess.h"

namespace {

constexpr size_t SPAN_BUCKETS = 100;

// The cell of a position, or false when it is no number or beyond int range.
bool PositionCell(float x, float y, int& cellX, int& cellY) {
    return TruncToCell(x / MINIMAP_OBJECT_CELL, cellX) && TruncToCell(y / MINIMAP_OBJECT_CELL, cellY);
}

void DrawBuilding(IImage* layer, CDrawnBlocks& drawn, const SMapObjectInfo& object,
                  const SStaticObjectRPGStats& record, const SRMMiniMapCreateParameter& parameters) {
    const CVec2* origin = record.GetOrigin(object.FrameIndex);
    const CArray2D* mask = record.GetPassability(object.FrameIndex);
    if (origin == nullptr || mask == nullptr)
        return;
    int x0 = 0;
    int y0 = 0;
    if (!TruncToCell((object.Position.x - origin->x + 16) / MINIMAP_OBJECT_CELL, x0) ||
        !TruncToCell((object.Position.y - origin->y + 16) / MINIMAP_OBJECT_CELL, y0))
        return;
    const CPixelRows rows(layer);
    const uint32_t colour = parameters.Layers[MINIMAP_LAYER_BUILDINGS].Color;
    // Wide bounds: a mask placed near the end of int range must not wrap.
    const int64_t firstX = std::max<int64_t>(x0, 0);
    const int64_t lastX = std::min<int64_t>(int64_t{x0} + mask->GetSizeX(), rows.GetWidth());
    const int64_t firstY = std::max<int64_t>(y0, 0);
    const int64_t lastY = std::min<int64_t>(int64_t{y0} + mask->GetSizeY(), rows.GetHeight());
    for (int64_t y = firstY; y < lastY; ++y) {
        const uint8_t* maskRow = mask->Row(static_cast<int>(y - y0));
        for (int64_t x = firstX; x < lastX; ++x) {
            if (maskRow[x - x0] != 0 || parameters.ShowAllBuildingsPassability) {
                const int row = rows.GetHeight() - 1 - static_cast<int>(y);
                rows(static_cast<int>(x), row) = colour;
                drawn.Mark(static_cast<int>(x), row);
            }
        }
    }
}

// Whether the midpoint walk keeps row y at column x: its decision value
// 2x² + y² + (y − 1)² − 2r² is negative. Needs 0 <= x, y <= r, which keeps
// every term inside int64 for any int radius.
bool KeepsRow(int64_t x, int64_t y, int64_t r) { return 2 * y * y - 2 * y + 1 < 2 * (r * r - x * x); }

// The largest v in 0..high for which `holds` is true, -1 when none; `holds`
// is true up to some point and false after it.
template <class Holds>
int64_t LastHolding(int64_t high, Holds holds) {
    int64_t low = -1;
    while (low < high) {
        const int64_t middle = high - (high - low) / 2;
        if (holds(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The walk's row after its step to column x, while it keeps clear of the
// diagonal (x + 1 <= the row before the step): there it drops by at most one
// a step, so the largest row it keeps is the row it reaches.
int64_t WalkRow(int64_t x, int64_t r) {
    return LastHolding(r, [x, r](int64_t y) { return KeepsRow(x, y, r); });
}

// The walk's steps to columns 1..last, the part where WalkRow holds, painted
// without stepping through them: only the rows that reach the image are
// visited, so a radius far beyond the image costs no more than the image.
// Row cy ± x gets columns cx ± WalkRow(x); row cy ± k gets cx ± the last
// column whose walk row is k, the widest of the nested spans the walk gives it.
void PaintDiscBulk(const CImagePainter& painter, int64_t cx, int64_t cy, int64_t r, int64_t last,
                   int64_t height) {
    const auto forOffsets = [cy, height](int64_t low, int64_t high, auto paint) {
        // Offsets k with cy + k or cy - k a row of the image.
        for (const auto& [from, to] : {std::pair{-cy, height - 1 - cy}, std::pair{cy - height + 1, cy}})
            for (int64_t k = std::max(from, low); k <= std::min(to, high); ++k)
                paint(k);
    };
    const auto paintRows = [&painter, cx, cy](int64_t k, int64_t half) {
        painter.SetRowClipped(cy + k, cx - half, cx + half);
        painter.SetRowClipped(cy - k, cx - half, cx + half);
    };
    forOffsets(1, last, [&](int64_t x) { paintRows(x, WalkRow(x, r)); });
    forOffsets(WalkRow(last, r), r, [&](int64_t k) {
        // Rows drop by one a step here, so the last column keeping row k
        // (at most `last`) is the last the walk paints on it.
        paintRows(k,
                  std::min(last, LastHolding(r, [k, r](int64_t column) { return KeepsRow(column, k, r); })));
    });
}

// A filled disc by the midpoint circle walk, which paints seven pixels even
// for radius 0.
void DrawWood(IImage* layer, CDrawnBlocks& drawn, const SMapObjectInfo& object,
              const SRMMiniMapCreateParameter& parameters) {
    int cellX = 0;
    int cellY = 0;
    if (!PositionCell(object.Position.x, object.Position.y, cellX, cellY))
        return;
    const CImagePainter painter(layer, drawn, parameters.Layers[MINIMAP_LAYER_WOODS].Color);
    const int64_t height = layer->GetHeight();
    const int64_t cx = cellX;
    const int64_t cy = height - 1 - cellY;
    const int64_t r = parameters.WoodRadius;
    int64_t x = 0;
    int64_t y = r;
    int64_t d = 3 - 2 * r;
    if (r >= 2) {
        // The walk's own steps are left only for the end near the diagonal.
        const int64_t last = LastHolding(r, [r](int64_t column) { return column + 2 <= WalkRow(column, r); });
        if (last >= 1) {
            PaintDiscBulk(painter, cx, cy, r, last, height);
            x = last;
            y = WalkRow(last, r);
            d = 2 * y * y - 2 * y + 1 - 2 * (r * r - (x + 1) * (x + 1));
        }
    }
    do {
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
        painter.SetRowClipped(cy + y, cx - x, cx + x);
        painter.SetRowClipped(cy - y, cx - x, cx + x);
        painter.SetRowClipped(cy + x, cx - y, cx + y);
        painter.SetRowClipped(cy - x, cx - y, cx + y);
    } while (x <= y);
    painter.SetRowClipped(cy, cx - r, cx + r);
    painter.SetPixelClipped(cx, cy - r);
    painter.SetPixelClipped(cx, cy + r);
}

bool IsWood(const SGDBObjectDesc& desc) {
    // The path's parts are split at backslashes, which "flora" cannot hold,
    // so searching the whole lower-cased path finds the same parts.
    std::string path = desc.path;
    ToLower(path);
    return path.find("flora") != std::string::npos;
}

bool IsListed(const std::vector<int32_t>& frames, int frameIndex) {
    return std::find(frames.begin(), frames.end(), frameIndex) != frames.end();
}

bool IsBridgeBeginFrame(const SBridgeRPGStats& bridge, int frameIndex) {
    return std::any_of(bridge.layouts.begin(), bridge.layouts.end(),
                       [frameIndex](const auto& layout) { return IsListed(layout.Begins, frameIndex); });
}

// The bridge's end cell and how far the bridge reaches past it.
struct SBridgeEnd {
    int x = -1;
    int y = -1;
    int extent = 0;
};

struct SBridgeExtent {
    SBridgeEnd start;
    SBridgeEnd end;
    bool vertical = true;
    int width = 0;
};

void AddBridgeSpan(const SMapObjectInfo& object, IObjectsDB* database, SBridgeExtent& bridge) {
    const SGDBObjectDesc* desc = database->GetDesc(object.Name.c_str());
    const auto* record = desc ? dynamic_cast<const SBridgeRPGStats*>(database->GetRPGStats(desc)) : nullptr;
    if (record == nullptr)
        return;
    const SBridgeRPGStats::SSpan* span = GetBridgeSpan(*record, object.FrameIndex, BRIDGE_INTACT);
    int cellX = 0;
    int cellY = 0;
    int width = 0;
    int length = 0;
    if (span == nullptr || !PositionCell(object.Position.x, object.Position.y, cellX, cellY) ||
        !TruncToCell(span->Width, width) || !TruncToCell(span->Length, length))
        return;
    bridge.vertical = record->Direction == 0;
    bridge.width = std::max(bridge.width, width);
    if (IsBridgeBeginFrame(*record, object.FrameIndex))
        bridge.start = {cellX, cellY, length};
    else if (IsBridgeEndFrame(*record, object.FrameIndex))
        bridge.end = {cellX, cellY, length};
}

}  // namespace

void DrawObjects(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                 const std::vector<SMapObjectInfo>& objects, const SRMMiniMapCreateParameter& parameters,
                 IObjectsDB* database, CBridgeSpanObjects& spans) {
    spans.reserve(SPAN_BUCKETS);
    for (const SMapObjectInfo& object : objects) {
        const SGDBObjectDesc* desc = database->GetDesc(object.Name.c_str());
        if (desc == nullptr)
            continue;
        if (desc->gameType == GAME_TYPE_BUILDING) {
            const auto* record = dynamic_cast<const SStaticObjectRPGStats*>(database->GetRPGStats(desc));
            if (record != nullptr)
                DrawBuilding(layers[MINIMAP_LAYER_BUILDINGS], drawn[MINIMAP_LAYER_BUILDINGS], object, *record,
                             parameters);
        } else if (desc->gameType == GAME_TYPE_BRIDGE) {
            if (object.Link.LinkID != 0)
                spans.insert_or_assign(object.Link.LinkID, object);
        } else if (IsWood(*desc)) {
            DrawWood(layers[MINIMAP_LAYER_WOODS], drawn[MINIMAP_LAYER_WOODS], object, parameters);
        }
    }
}

void DrawBridges(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                 const std::vector<std::vector<int>>& bridges, const CBridgeSpanObjects& spans,
                 const SRMMiniMapCreateParameter& parameters, IObjectsDB* database) {
    const CImagePainter painter(layers[MINIMAP_LAYER_BRIDGES], drawn[MINIMAP_LAYER_BRIDGES],
                                parameters.Layers[MINIMAP_LAYER_BRIDGES].Color);
    const int64_t height = layers[MINIMAP_LAYER_BRIDGES]->GetHeight();
    for (const std::vector<int>& linkIDs : bridges) {
        SBridgeExtent bridge;
        for (const int linkID : linkIDs) {
            const auto kept = spans.find(linkID);
            AddBridgeSpan(kept != spans.end() ? kept->second : SMapObjectInfo{}, database, bridge);
        }
        if (parameters.BridgeWidth != 0)
            bridge.width = parameters.BridgeWidth;
        if (bridge.start.x < 0 || bridge.end.x < 0)
            continue;
        // Wide: an extent or width near int range must not wrap.
        int64_t x0 = std::min(bridge.start.x, bridge.end.x);
        int64_t x1 = std::max(bridge.start.x, bridge.end.x);
        int64_t y0 = std::min(bridge.start.y, bridge.end.y);
        int64_t y1 = std::max(bridge.start.y, bridge.end.y);
        const int64_t half = bridge.width / 2;
        if (bridge.vertical) {
            x0 -= half;
            x1 += half;
            y0 -= bridge.start.extent;
            y1 += bridge.end.extent;
        } else {
            x0 -= bridge.start.extent;
            x1 += bridge.end.extent;
            y0 -= half;
            y1 += half;
        }
        for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min(y1, height - 1); ++y)
            painter.SetRowClipped(height - 1 - y, x0, x1);
    }
}

bool IsBridgeEndFrame(const SBridgeRPGStats& bridge, int frameIndex) {
    return std::any_of(bridge.layouts.begin(), bridge.layouts.end(),
                       [frameIndex](const auto& layout) { return IsListed(layout.Ends, frameIndex); });
}

const SBridgeRPGStats::SSpan* GetBridgeSpan(const SBridgeRPGStats& bridge, int frameIndex, int layout) {
    if (layout < 0 || layout >= BRIDGE_LAYOUTS)
        return nullptr;
    const std::vector<SBridgeRPGStats::SSpan>& spans = bridge.layouts[static_cast<size_t>(layout)].Spans;
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= spans.size())
        return nullptr;
    return &spans[static_cast<size_t>(frameIndex)];
}
