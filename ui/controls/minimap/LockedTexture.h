#pragma once
// Level 0 of one of the mini-map's 16-bit textures, locked for as long as the
// object lives. Pixels are written only inside the texture's real size and
// inside the pitch the lock gave, whatever size the caller thinks it has.

#include <cstdint>
#include <cstring>

#include "gfx/IGFXTexture.h"

class CLockedTexture {
public:
    explicit CLockedTexture(IGFXTexture* texture) : pTexture(texture) {
        D3DLOCKED_RECT locked = {};
        if (pTexture == nullptr || !pTexture->LockRect(0, &locked))
            return;
        bLocked = true;
        if (locked.pBits == nullptr || locked.Pitch <= 0)
            return;
        pBits = static_cast<uint8_t*>(locked.pBits);
        nPitch = locked.Pitch;
        nWidth = pTexture->GetWidth(0);
        nHeight = pTexture->GetHeight(0);
        if (nWidth > nPitch / PIXEL_BYTES)
            nWidth = nPitch / PIXEL_BYTES;
        if (nWidth < 0 || nHeight < 0)
            nWidth = nHeight = 0;
    }
    ~CLockedTexture() {
        if (bLocked)
            pTexture->UnlockRect(0);
    }
    CLockedTexture(const CLockedTexture&) = delete;
    CLockedTexture& operator=(const CLockedTexture&) = delete;

    // False when there is nothing to write to.
    bool HasPixels() const { return pBits != nullptr && nWidth > 0 && nHeight > 0; }
    int Width() const { return nWidth; }
    int Height() const { return nHeight; }
    // Row 0 is the first in memory; a pixel outside is left alone.
    void Set(int64_t x, int64_t y, uint16_t colour) {
        if (pBits == nullptr || x < 0 || y < 0 || x >= nWidth || y >= nHeight)
            return;
        std::memcpy(pBits + y * nPitch + x * PIXEL_BYTES, &colour, PIXEL_BYTES);
    }
    void Fill(uint16_t colour) {
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                Set(x, y, colour);
    }

private:
    static constexpr int PIXEL_BYTES = 2;

    IGFXTexture* pTexture;
    bool bLocked = false;
    uint8_t* pBits = nullptr;
    int nPitch = 0;
    int nWidth = 0;
    int nHeight = 0;
};
