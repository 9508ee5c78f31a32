#pragma once
// The mini-map's window. It keeps the map size, the palette of fog levels
// and player colours, the units in control points, the shoot areas, the
// signals until their time is over, the markers, and four textures of the
// 16-bit 4-4-4-4 format: the fog and the overlay are each written in a
// lockable copy in system memory (the texture) and copied to a drawable one
// (the picture) when changed. The terrain picture and the marker texture
// come from outside.
//
// Per frame: UpdateWarFog writes fog rows as they arrive; Update draws the
// overlay anew (units, shoot areas, signals) and copies what changed; Visit
// queues the window for the direct drawing pass, where Draw lays the
// terrain, fog and overlay over the map diamond, then the markers, then the
// outline of the ground the camera shows.
//
// Coordinates: map units (the map size), world units (32·√2 to a map unit:
// markers and the camera) and control points from the window's top-left
// corner. The diamond is drawn "up" (rows growing upward on the screen);
// the overlay's pixels are laid out the other way.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RefCount.h"
#include "base/Vectors.h"
#include "ui/IUIMiniMap.h"
#include "ui/controls/minimap/MiniMapSignal.h"
#include "ui/controls/minimap/TextureMarker.h"
#include "ui/window/SimpleWindow.h"

class CLockedTexture;
class COverlayRaster;
class IGFXTexture;

class CUIMiniMap : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own. 2 and 10 are
    // unused; 11 and 12 are the shoot areas' and the signals'.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_PLAYER_COLORS = 3;
    static constexpr uint8_t CHUNK_FRAME_COLOR = 4;
    static constexpr uint8_t CHUNK_SIZE = 5;
    static constexpr uint8_t CHUNK_UNIT_MARK_SIZE = 6;
    static constexpr uint8_t CHUNK_MAP_SIZE = 7;
    static constexpr uint8_t CHUNK_FOG_PROGRESS = 8;
    static constexpr uint8_t CHUNK_TERRAIN_PICTURE = 9;
    static constexpr uint8_t CHUNK_SHOOT_AREAS = 11;
    static constexpr uint8_t CHUNK_SIGNALS = 12;
    static constexpr uint8_t CHUNK_FRAME_SHADOW_COLOR = 13;
    static constexpr uint8_t CHUNK_MARKER_DESCRIPTIONS = 14;
    static constexpr uint8_t CHUNK_MARKERS = 15;
    static constexpr uint8_t CHUNK_MARKER_TEXTURE = 16;
    static constexpr uint8_t CHUNK_FOG_LEVELS = 17;
    static constexpr uint8_t CHUNK_PLAYERS = 18;
    static constexpr uint8_t CHUNK_UNITS = 19;

    // The palette: fog levels first, then one colour per player.
    static constexpr int FOG_LEVELS = 8;
    static constexpr int PLAYER_COLORS = 17;
    static constexpr int PALETTE_SIZE = FOG_LEVELS + PLAYER_COLORS;

    CUIMiniMap();
    CUIMiniMap& operator=(CUIMiniMap&&) = default;
    ~CUIMiniMap() override = default;

    // The window, then the mini-map's fields; reading makes the textures
    // anew, empty, as Init does.
    int Serialize(IStructureSaver* saver) override;
    // Draws the overlay anew, then copies the fog and the overlay to their
    // pictures when they changed; false while the map is inactive or without
    // the graphics engine or the game timer.
    bool Update(const unsigned* time) override;
    // The layers, the markers and the camera outline; nothing while the map
    // is inactive or without the game timer. Expired markers go here.
    void Draw(IGFX* gfx) override;
    // Queues the window for Draw while the map is active and shown.
    void Visit(IUIVisitor* visitor) override;
    // A drag with the left button moves the camera; always taken.
    bool OnMouseMove(const CVec2* point, int buttons) override;
    // Confines the cursor to the window and moves the camera to the point,
    // unless the game is paused for a reason of 100 or more; always taken.
    bool OnButtonDown(const CVec2* point, int buttons) override;
    // Frees the cursor to the screen; always taken.
    bool OnButtonUp(const CVec2* point, int buttons) override;
    // Posts UI_MINI_MAP_POINT_MESSAGE for a point on the map, then answers
    // as a plain window.
    bool OnRightButtonUp(const CVec2* point, int buttons) override;
    // On the map diamond; never while the map is inactive.
    bool IsInside(const CVec2* point) override;

    void Init(int width, int height, int players);
    void SetTerrainTexture(IGFXTexture* texture) { pTerrainPicture = texture; }
    bool UpdateWarFog(const unsigned char* cells, int count);
    void SetUnits(const SMiniMapUnit* units, int count);
    // Copies of the areas replace the kept ones; nothing while the map is
    // inactive.
    void SetShootAreas(const SShootAreas* areas, int count);
    // The position in world units, or a fraction of the map when normalized;
    // shape: the sides in the low 16 bits, the turns in the high. Nothing
    // while the map is inactive.
    void AddSignal(const float* position, float radius, int kind, uint16_t colour, const int* startTime,
                   const int* duration, bool normalized, int shape);
    int AddMarker(const std::string* name, const float* position, uint8_t visible, int id,
                  const int* startTime, const int* lifeTime, bool normalized);
    void SetMarkerVisibleByName(const std::string* name, int visible);
    void SetMarkerVisible(int id, int visible);
    void RemoveMarkersByName(const std::string* name);
    void RemoveMarkers(int id);

    // Map units to control points and back, for the diamond drawn up or
    // for the overlay's rows.
    CVec2 MapToControl(float x, float y, bool up) const;
    CVec2 ControlToMap(float x, float y, bool up) const;
    // Both sides of the map are above 0.
    bool IsMapActive() const { return nMapWidth > 0 && nMapHeight > 0; }

protected:
    // The diamond's corner (0, 0) in control points.
    CVec2 DiamondOrigin(bool up) const;
    // The point in map units under a screen point.
    CVec2 ScreenToMap(const CVec2& point) const;
    bool IsOnMap(const CVec2& mapPoint) const;
    // The control's width in points, as S.
    void TakeControlWidth();

    // The fog and overlay textures and pictures, new and emptied, when the
    // map is active; otherwise none.
    void MakeTextures();
    void LoadMarkerDescriptions();
    void LoadPlayerColors();

    // Whether a layer's lockable texture has been written all over since it
    // was made, and whether its picture holds a copy of it so written: a new
    // texture holds whatever its memory held.
    struct SLayerFill {
        bool texture = false;
        bool picture = false;
    };
    // The texture marked changed and copied to its picture, which is then
    // filled as far as the texture is.
    static void CopyLayer(IGFX* gfx, IGFXTexture* texture, IGFXTexture* picture, SLayerFill& fill);

    void DrawLayers(IGFX* gfx);
    void DrawMarkers(IGFX* gfx, uint32_t now);
    void DrawCameraOutline(IGFX* gfx);
    void MoveCamera(const CVec2* point);

    // The overlay drawn anew: units, shoot areas, then the signals of `now`,
    // which expire here. Skipped while the overlay cannot be locked.
    void RedrawOverlay(uint32_t now);
    void DrawUnits(CLockedTexture* pixels) const;
    void DrawShootAreas(COverlayRaster* raster) const;
    void DrawSignals(COverlayRaster* raster, uint32_t now);
    // A world point on the overlay, its rows laid out as the buffer's.
    CVec2 OverlayPoint(float x, float y) const;
    // The circle around a world point through the overlay point of (x +
    // reach, y + reach).
    void DrawOverlayCircle(COverlayRaster* raster, float x, float y, float reach, uint16_t colour) const;

    std::array<uint16_t, PALETTE_SIZE> vPalette;
    DWORD nFrameColor = 0xFFAFAFAF;
    DWORD nFrameShadowColor = 0xFF4F4F4F;
    // S: the control's width in points when it was last drawn or pressed.
    int nSize = 0;
    int nPlayers = 2;
    int nUnitMarkSize = 1;
    int nMapWidth = 0;
    int nMapHeight = 0;
    // Fog cells written of the picture that is arriving.
    int nFogProgress = 0;
    // In control points.
    std::vector<SMiniMapUnit> vUnits;
    std::vector<SShootAreas> vShootAreas;
    std::vector<SMiniMapSignal> vSignals;
    std::unordered_map<std::string, STextureMarker> mMarkerDescriptions;
    std::vector<SMiniMapMarker> vMarkers;
    bool bFogDirty = false;
    bool bOverlayDirty = false;
    // A picture not filled is not drawn at all: what it shows is not the map's.
    SLayerFill oFogFill;
    SLayerFill oOverlayFill;
    CRefPtr<IGFXTexture> pFogTexture;
    CRefPtr<IGFXTexture> pFogPicture;
    CRefPtr<IGFXTexture> pOverlayTexture;
    CRefPtr<IGFXTexture> pOverlayPicture;
    CRefPtr<IGFXTexture> pTerrainPicture;
    CRefPtr<IGFXTexture> pMarkerTexture;
};
