/*
 * Lets callers that know only the mini-map interface drive the implementation. Each override hands
 * its arguments to the method of the same name in CUIMiniMap and returns that method's answer
 * where there is one, so checks and state belong there.
 */
#pragma once
// The mini-map's bridge: the element's slots, then the mini-map's eleven.

#include "ui/IUIMiniMap.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/minimap/UIMiniMap.h"

class CUIMiniMapBridge : public CTUIBridge<IUIMiniMap, CUIMiniMap> {
public:
    // Naming the class bypasses virtual dispatch, which would lead back into this override.
    void Init(int width, int height, int players) override { CUIMiniMap::Init(width, height, players); }
    void SetTerrainTexture(IGFXTexture* texture) override { CUIMiniMap::SetTerrainTexture(texture); }
    bool UpdateWarFog(const unsigned char* cells, int count) override {
        return CUIMiniMap::UpdateWarFog(cells, count);
    }
    void SetUnits(const SMiniMapUnit* units, int count) override { CUIMiniMap::SetUnits(units, count); }
    void SetShootAreas(const SShootAreas* areas, int count) override {
        CUIMiniMap::SetShootAreas(areas, count);
    }
    // The position and both times travel as pointers and are not read here.
    void AddSignal(const float* position, float radius, int kind, uint16_t colour, const int* startTime,
                   const int* duration, bool normalized, int shape) override {
        CUIMiniMap::AddSignal(position, radius, kind, colour, startTime, duration, normalized, shape);
    }
    // The answer matters to callers: a marker added with id 7 gives 7, or -1 when its name has no
    // description.
    int AddMarker(const std::string* name, const float* position, uint8_t visible, int id,
                  const int* startTime, const int* lifeTime, bool normalized) override {
        return CUIMiniMap::AddMarker(name, position, visible, id, startTime, lifeTime, normalized);
    }
    void SetMarkerVisibleByName(const std::string* name, int visible) override {
        CUIMiniMap::SetMarkerVisibleByName(name, visible);
    }
    void SetMarkerVisible(int id, int visible) override { CUIMiniMap::SetMarkerVisible(id, visible); }
    void RemoveMarkersByName(const std::string* name) override { CUIMiniMap::RemoveMarkersByName(name); }
    void RemoveMarkers(int id) override { CUIMiniMap::RemoveMarkers(id); }
};
