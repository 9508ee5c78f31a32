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

#include "ui/IUIElement.h"

class IGFXTexture;
struct SShootAreas;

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
    // Replaces the shoot areas.
    virtual void SetShootAreas(const SShootAreas* areas, int count) = 0;
    // A figure shown from *startTime for *duration ms; a normalized position
    // is a fraction of the map.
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
