// The markers' forms: the marker file's pixels turned into texture
// coordinates and a rectangle around the hot spot and back, and the saved
// game's chunks.

#include "ui/controls/minimap/TextureMarker.h"

#include <algorithm>
#include <cstdint>

#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/minimap/WrappingClock.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SavedFields.h"
#include "ui/window/TexelMaps.h"

namespace {

// A file's pixels may be anything, the hot spot's too: in 64 bits neither the
// sum nor the hot spot's negation can overflow, and the result stays inside int.
int32_t Shifted(int32_t value, int64_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(value + by, INT32_MIN, INT32_MAX));
}

void SerializePoint(IDataTree* tree, const char* name, int32_t& x, int32_t& y) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", x);
    SerializeChunk(tree, "y", y);
    tree->FinishChunk();
}

void SerializeRect(IDataTree* tree, const char* name, CTRect<int32_t>& rect) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x1", rect.x1);
    SerializeChunk(tree, "y1", rect.y1);
    SerializeChunk(tree, "x2", rect.x2);
    SerializeChunk(tree, "y2", rect.y2);
    tree->FinishChunk();
}

float TexelCoord(int32_t pixel, int32_t size) {
    return (static_cast<float>(pixel) + TEXEL_CENTRE) / static_cast<float>(size);
}

}  // namespace

int STextureMarker::Serialize(IStructureSaver* saver) {
    SerializeField(saver, CHUNK_UV, uv);
    SerializeField(saver, CHUNK_RECT, Rect);
    SerializeField(saver, CHUNK_SIZE, Size);
    return 0;
}

int STextureMarker::SerializeTree(IDataTree* tree) {
    if (tree->IsReading()) {
        SerializePoint(tree, "Size", Size.x, Size.y);
        CTRect<int32_t> pixels = Rect;
        SerializeRect(tree, "Rect", pixels);
        SMarkerSize hotSpot = {};
        SerializePoint(tree, "HotSpot", hotSpot.x, hotSpot.y);
        if (Size.x > 0 && Size.y > 0) {
            uv = {TexelCoord(pixels.x1, Size.x), TexelCoord(pixels.y1, Size.y), TexelCoord(pixels.x2, Size.x),
                  TexelCoord(pixels.y2, Size.y)};
        }
        const int64_t left = -int64_t{hotSpot.x};
        const int64_t up = -int64_t{hotSpot.y};
        Rect = {Shifted(pixels.x1, left), Shifted(pixels.y1, up), Shifted(pixels.x2, left),
                Shifted(pixels.y2, up)};
        return 0;
    }
    // The hot spot is where the picture's left and top edges lie in the
    // texture, less the rectangle's offsets from it.
    SMarkerSize hotSpot = {
        SaturatedInt(static_cast<double>(static_cast<float>(Size.x) * uv.x1 - static_cast<float>(Rect.x1))),
        SaturatedInt(static_cast<double>(static_cast<float>(Size.y) * uv.y1 - static_cast<float>(Rect.y1)))};
    CTRect<int32_t> pixels = {Shifted(Rect.x1, hotSpot.x), Shifted(Rect.y1, hotSpot.y),
                              Shifted(Rect.x2, hotSpot.x), Shifted(Rect.y2, hotSpot.y)};
    SerializePoint(tree, "Size", Size.x, Size.y);
    SerializeRect(tree, "Rect", pixels);
    SerializePoint(tree, "HotSpot", hotSpot.x, hotSpot.y);
    return 0;
}

int SMiniMapMarker::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_DESCRIPTION)) {
        STextureMarker::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeChunk(saver, CHUNK_NAME, name);
    SerializeField(saver, CHUNK_POSITION, position);
    SerializeField(saver, CHUNK_VISIBLE, bVisible);
    SerializeField(saver, CHUNK_ID, nID);
    SerializeField(saver, CHUNK_START_TIME, nStartTime);
    SerializeField(saver, CHUNK_LIFE_TIME, nLifeTime);
    return 0;
}

bool SMiniMapMarker::HasStarted(uint32_t now) const { return HasStartedAt(now, nStartTime); }

bool SMiniMapMarker::HasExpired(uint32_t now) const {
    return nLifeTime != 0 && HasLastedBeyond(now, nStartTime, nLifeTime);
}
