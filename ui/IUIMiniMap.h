#pragma once
// The mission screen's mini-map: the map drawn as an isometric diamond with
// a terrain picture, the fog of war and an overlay of units, shoot areas and
// signals, textured markers above them and the outline of the ground the
// camera shows. The interface-screens module gives it the map's size once
// and feeds it fog rows, units, areas, signals and markers every frame. A
// click or drag moves the camera; a right click posts the world position to
// the input module (UI_MINI_MAP_POINT_MESSAGE).
//
// Map units: the cells of the map size given to Init, each 32·√2 world units.

#include <cstdint>
#include <string>
#include <vector>

#include "kavio/IStructureSaver.h"
#include "ui/IUIElement.h"
#include "ui/controls/minimap/RawRecordList.h"

class IGFXTexture;

constexpr int CLASS_ID_UI_MINI_MAP = 0x1000110E;

// To the input module after a right click on the map: {code, point}. The
// point is 0x80000000 | (world y & 0x7FFE) << 15 | (world x & 0x7FFF).
constexpr int32_t UI_MINI_MAP_POINT_MESSAGE = 0x100024;

// A unit as the caller passes it: x and y in map units, the height in world
// units, the player from 0.
#pragma pack(push, 1)
struct SMiniMapUnit {
    uint16_t x;
    uint16_t y;
    float height;
    uint8_t player;
};
#pragma pack(pop)
static_assert(sizeof(SMiniMapUnit) == 9, "callers pass units 9 bytes apart");

// A shoot area as the caller passes it: a circle around a world point and,
// when its two angles differ, the two edges of a sector. Types 0 and 3 are
// drawn green, 1 blue; 2 and any other type are kept and never drawn.
struct SShootArea {
    int32_t type;
    // In world units.
    float x;
    float y;
    // The caller's own; kept, never read by the mini-map.
    float unused[2];
    // In world units.
    float radius;
    // 65536 to a turn, 0 along +y, a quarter turn (16384) along -x; equal
    // angles make a whole circle without edges.
    uint16_t startAngle;
    uint16_t endAngle;
};
static_assert(sizeof(SShootArea) == 28, "callers pass areas 28 bytes apart");

// The shoot areas of one unit or group. The mini-map keeps copies.
struct SShootAreas final {
    static constexpr ChunkID CHUNK_AREAS = 1;

    // The areas byte for byte, each in a chunk of its own inside
    // CHUNK_AREAS. Reading answers -1, keeping the areas, when a stored area
    // is not exactly one record long; otherwise 0.
    virtual int Serialize(IStructureSaver* saver) {
        return SerializeRawRecordList(saver, CHUNK_AREAS, areas) ? 0 : -1;
    }

    std::vector<SShootArea> areas;
};

// AddSignal's kinds: a figure plus the way its size goes over the duration.
// Figures: a circle, a regular polygon, a regular polygon turning the other
// way.
constexpr int MINI_MAP_SIGNAL_CIRCLE = 0;
constexpr int MINI_MAP_SIGNAL_POLYGON = 3;
constexpr int MINI_MAP_SIGNAL_POLYGON_BACKWARD = 6;
// Sizes: from nothing to the radius; from the radius to nothing; from the
// radius to nothing at half time and back to the radius.
constexpr int MINI_MAP_SIGNAL_GROWS = 0;
constexpr int MINI_MAP_SIGNAL_SHRINKS = 1;
constexpr int MINI_MAP_SIGNAL_PULSES = 2;
// Kinds 0 to 8 are drawn; a signal of another kind lives its time unseen.
constexpr int MINI_MAP_SIGNAL_KINDS = 9;

// AddSignal's shape: a polygon's sides in the low 16 bits, the whole turns
// it makes over the duration in the high 16. Polygons of fewer or more
// sides than these are not drawn; circles ignore the shape.
constexpr int MINI_MAP_SIGNAL_FEWEST_SIDES = 2;
constexpr int MINI_MAP_SIGNAL_MOST_SIDES = 16;
constexpr int MINI_MAP_SHAPE_TURNS_SHIFT = 16;
constexpr uint32_t MINI_MAP_SHAPE_SIDES_MASK = 0xFFFF;

constexpr int MiniMapSignalShape(uint16_t sides, uint16_t turns) {
    return static_cast<int>(uint32_t{turns} << MINI_MAP_SHAPE_TURNS_SHIFT | sides);
}

class __attribute__((visibility("default"))) IUIMiniMap : public IUIElement {
public:
    // The map size in map units and the number of players whose units are
    // drawn; makes the map's textures anew and reads the marker descriptions
    // and the player colours. The map is inactive while a side is 0 or less.
    virtual void Init(int width, int height, int players) = 0;
    // Drawn under everything; one reference kept.
    virtual void SetTerrainTexture(IGFXTexture* texture) = 0;
    // The next whole rows of the fog picture, from the bottom row up, one
    // palette index per cell; true once the whole map has arrived.
    virtual bool UpdateWarFog(const unsigned char* cells, int count) = 0;
    // Replaces the units.
    virtual void SetUnits(const SMiniMapUnit* units, int count) = 0;
    // Copies of the `count` groups at `areas` replace the shoot areas.
    virtual void SetShootAreas(const SShootAreas* areas, int count) = 0;
    // A figure of the given kind (MINI_MAP_SIGNAL_*) around a world point,
    // or a fraction of the map when normalized, shown from *startTime (the
    // game timer's real time) for *duration ms and then dropped. The radius
    // is in world units for a circle and in overlay pixels for a polygon;
    // the colour is 16 bits, four each of alpha, red, green and blue from
    // the top (0xF0F0: opaque green); shape as MiniMapSignalShape packs it.
    virtual void AddSignal(const float* position, float radius, int kind, uint16_t colour,
                           const int* startTime, const int* duration, bool normalized, int shape) = 0;
    // A marker of the described kind `name` at a world position (a fraction
    // of the map when normalized), shown from *startTime for *lifeTime ms (0:
    // until removed). Answers id, or -1 when no description has that name.
    virtual int AddMarker(const std::string* name, const float* position, uint8_t visible, int id,
                          const int* startTime, const int* lifeTime, bool normalized) = 0;
    // Every marker of that name or identifier shows or hides from now on.
    virtual void SetMarkerVisibleByName(const std::string* name, int visible) = 0;
    virtual void SetMarkerVisible(int id, int visible) = 0;
    virtual void RemoveMarkersByName(const std::string* name) = 0;
    virtual void RemoveMarkers(int id) = 0;

protected:
    ~IUIMiniMap() = default;
};
