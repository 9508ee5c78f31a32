// The mini-map's textures: made when the map size is given and after a saved
// game is read, emptied, and copied to their drawable pictures when changed;
// and the rest of Init, the markers' descriptions and the players' colours.

#include <bit>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/shell/IGameTimer.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXTexture.h"
#include "ui/controls/minimap/LockedTexture.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/SaturatedInt.h"

namespace {

// The engine's 16-bit format with four bits each of alpha, red, green, blue.
constexpr int TEXTURE_FORMAT_A4R4G4B4 = 7;
constexpr int TEXTURE_POOL_DRAWABLE = 2;
constexpr int TEXTURE_POOL_LOCKABLE = 3;
// Beyond this a side's power of two leaves int; no device makes such a texture.
constexpr int LARGEST_SIDE = 1 << 30;

constexpr const char* PLAYER_COLOR_VARIABLE = "Scene.PlayerColors.Player%d";

// The power of two a side is made with; 0 when none can be made.
int TextureSide(int points) {
    if (points <= 0 || points > LARGEST_SIDE)
        return 0;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(points)));
}

IGFXTexture* NewTexture(IGFX* gfx, int width, int height, int pool) {
    if (width == 0 || height == 0)
        return nullptr;
    return gfx->CreateTexture(width, height, 1, TEXTURE_FORMAT_A4R4G4B4, pool, nullptr);
}

// False when the texture could not be written.
bool Fill(IGFXTexture* texture, uint16_t colour) {
    CLockedTexture pixels(texture);
    pixels.Fill(colour);
    return pixels.HasPixels();
}

// The whole texture marked changed and copied to its picture; false when
// there was nothing to copy or the copy failed.
bool CopyToPicture(IGFX* gfx, IGFXTexture* texture, IGFXTexture* picture) {
    if (texture == nullptr || picture == nullptr)
        return false;
    const RECT whole = {0, 0, texture->GetWidth(0), texture->GetHeight(0)};
    texture->AddDirtyRect(&whole);
    return gfx->CopyTexture(texture, picture, false);
}

// The top four bits of each channel of an ARGB colour.
uint16_t PaletteColour(uint32_t argb) {
    return static_cast<uint16_t>((argb >> 4 & 0x000F) | (argb >> 8 & 0x00F0) | (argb >> 12 & 0x0F00) |
                                 (argb >> 16 & 0xF000));
}

}  // namespace

void CUIMiniMap::Init(int width, int height, int players) {
    nMapWidth = width;
    nMapHeight = height;
    nPlayers = players;
    MakeTextures();
    LoadMarkerDescriptions();
    LoadPlayerColors();
}

void CUIMiniMap::MakeTextures() {
    oFogFill = {};
    oOverlayFill = {};
    pFogTexture = nullptr;
    pFogPicture = nullptr;
    pOverlayTexture = nullptr;
    pOverlayPicture = nullptr;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (!IsMapActive() || gfx == nullptr)
        return;
    const int fogWidth = TextureSide(nMapWidth);
    const int fogHeight = TextureSide(nMapHeight);
    pFogTexture = NewTexture(gfx, fogWidth, fogHeight, TEXTURE_POOL_LOCKABLE);
    pFogPicture = NewTexture(gfx, fogWidth, fogHeight, TEXTURE_POOL_DRAWABLE);
    const int overlayWidth = TextureSide(SaturatedInt(oScreenRect.x2 - oScreenRect.x1));
    const int overlayHeight = TextureSide(SaturatedInt(oScreenRect.y2 - oScreenRect.y1));
    pOverlayTexture = NewTexture(gfx, overlayWidth, overlayHeight, TEXTURE_POOL_LOCKABLE);
    pOverlayPicture = NewTexture(gfx, overlayWidth, overlayHeight, TEXTURE_POOL_DRAWABLE);
    oFogFill.texture = Fill(pFogTexture, vPalette[0]);
    oOverlayFill.texture = Fill(pOverlayTexture, 0);
    CopyLayer(gfx, pFogTexture, pFogPicture, oFogFill);
    CopyLayer(gfx, pOverlayTexture, pOverlayPicture, oOverlayFill);
}

void CUIMiniMap::CopyLayer(IGFX* gfx, IGFXTexture* texture, IGFXTexture* picture, SLayerFill& fill) {
    fill.picture = CopyToPicture(gfx, texture, picture) && fill.texture;
}

void CUIMiniMap::LoadPlayerColors() {
    for (int player = 0; player < nPlayers && player < PLAYER_COLORS; ++player) {
        const int colour = GetGlobalVarInt(FormatString(PLAYER_COLOR_VARIABLE, player).c_str(), 0);
        vPalette[FOG_LEVELS + player] = PaletteColour(static_cast<uint32_t>(colour));
    }
}

bool CUIMiniMap::Update(const unsigned* /*time*/) {
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (!IsMapActive() || gfx == nullptr || timer == nullptr)
        return false;
    // The redraw below clears the whole overlay whenever it can lock it; one
    // that could not be emptied when it was made gets its chance here first.
    if (!oOverlayFill.texture)
        oOverlayFill.texture = Fill(pOverlayTexture, 0);
    RedrawOverlay(timer->GetRealTime());
    bOverlayDirty = true;
    if (bFogDirty) {
        CopyLayer(gfx, pFogTexture, pFogPicture, oFogFill);
        bFogDirty = false;
    }
    if (bOverlayDirty) {
        CopyLayer(gfx, pOverlayTexture, pOverlayPicture, oOverlayFill);
        bOverlayDirty = false;
    }
    return true;
}
