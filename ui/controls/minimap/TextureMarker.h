#pragma once
// The mini-map's markers. A description (STextureMarker) names a picture of
// the marker texture: its texture coordinates and its rectangle in points
// around the hot spot, which is drawn at the marker's position. The marker
// file holds the descriptions by name, in texture pixels; a marker
// (SMiniMapMarker) is a description copied, placed at a world position and
// shown for a while.

#include <cstdint>
#include <string>

#include "base/Rect.h"
#include "base/Vectors.h"
#include "kavio/IStructureSaver.h"

class IDataTree;

struct SMarkerSize {
    int32_t x;
    int32_t y;
};

struct STextureMarker {
    static constexpr ChunkID CHUNK_UV = 1;
    static constexpr ChunkID CHUNK_RECT = 2;
    static constexpr ChunkID CHUNK_SIZE = 3;

    virtual int Serialize(IStructureSaver* saver);
    // Pixels of the marker texture in the file: "Size", the picture's
    // "Rect" and its "HotSpot" (0, 0 when absent). A description whose
    // size is not positive gets no texture coordinates.
    virtual int SerializeTree(IDataTree* tree);

    // Left u, top v, right u, bottom v.
    CTRect<float> uv = {};
    // In points around the hot spot.
    CTRect<int32_t> Rect = {};
    // Of the marker texture, in pixels.
    SMarkerSize Size = {};
};

struct SMiniMapMarker final : STextureMarker {
    static constexpr ChunkID CHUNK_DESCRIPTION = 1;
    static constexpr ChunkID CHUNK_NAME = 2;
    static constexpr ChunkID CHUNK_POSITION = 3;
    static constexpr ChunkID CHUNK_VISIBLE = 4;
    static constexpr ChunkID CHUNK_ID = 5;
    static constexpr ChunkID CHUNK_START_TIME = 6;
    static constexpr ChunkID CHUNK_LIFE_TIME = 7;

    int Serialize(IStructureSaver* saver) override;

    // At `now`, the game timer's real time. Its milliseconds wrap, and the
    // start holds the same bits: only the time since the start counts, a start
    // up to half the clock's range back having passed and one further back
    // still to come.
    bool HasStarted(uint32_t now) const;
    // Started and past its lifetime; never with a lifetime of 0.
    bool HasExpired(uint32_t now) const;

    // Of the description it was made from.
    std::string name;
    // In world units.
    CVec2 position = {};
    // Drawn only while not 0.
    uint8_t bVisible = 0;
    // The caller's; several markers may share one.
    int32_t nID = 0;
    // Real time in ms from which the marker is drawn: the timer's unsigned
    // milliseconds as they are.
    int32_t nStartTime = 0;
    // 0 keeps the marker until it is removed.
    int32_t nLifeTime = 0;
};
