#pragma once
// The pixel accessors the minimap draws through: the level 0 of a tileset
// texture read as rows, and a painter that writes one colour into a picture
// through its row table, unchecked or clipped to a rectangle.

#include <cstdint>
#include <vector>

#include "base/IntRect.h"
#include "base/RefCount.h"
#include "game/map/heights/ImageAccessor.h"
#include "game/mapgen/images/DrawnBlocks.h"
#include "outside/image/IImage.h"
#include "outside/image/IMultiLevelImage.h"

class CTextureAccessor {
public:
    // Holds a reference to the texture and points the rows into its level 0;
    // null, or a texture without a level 0, leaves no rows and size 0.
    explicit CTextureAccessor(IMultiLevelImage* texture);

    int GetWidth() const { return nWidth; }
    int GetHeight() const { return nHeight; }
    // 0 <= row < GetHeight().
    const uint32_t* operator[](int row) const { return vRows[static_cast<size_t>(row)]; }

private:
    CRefPtr<IMultiLevelImage> pTexture;
    std::vector<const uint32_t*> vRows;
    int nWidth = 0;
    int nHeight = 0;
};

class CImagePainter {
public:
    // Holds a reference to the image and marks what it paints in `drawn`,
    // which must be the image's; `clip` keeps x1 <= x < x2, y1 <= y < y2.
    CImagePainter(IImage* image, CDrawnBlocks& drawn, uint32_t colour, const SIntRect& clip);
    // The clip rectangle is the whole image.
    CImagePainter(IImage* image, CDrawnBlocks& drawn, uint32_t colour);

    // The caller keeps (x, y) inside the image.
    void SetPixel(int x, int y) const {
        oAccessor[static_cast<size_t>(y)][x] = nColour;
        pDrawn->Mark(x, y);
    }
    void SetPixelClipped(int64_t x, int64_t y) const;
    // Row y from column `from` to column `to`, both included, clipped; the
    // wide type lets a span reach far past the image without overflowing.
    void SetRowClipped(int64_t y, int64_t from, int64_t to) const;

private:
    CImageAccessor oAccessor;
    CDrawnBlocks* pDrawn;
    uint32_t nColour;
    SIntRect oClip;
};
