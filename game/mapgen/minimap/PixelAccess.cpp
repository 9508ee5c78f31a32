/*
 * Prepares row access to texture and image pixels and does the clipped writes. The constructors
 * work out once which pixels exist, as a row table and size for the texture and a clip rectangle
 * for the painter, and the clipped calls rely on that. What they paint is also marked in the drawn
 * blocks, so picture and record stay in step.
 */
#include "game/mapgen/minimap/PixelAccess.h"

#include <algorithm>

CTextureAccessor::CTextureAccessor(IMultiLevelImage* texture) : pTexture(texture) {
    if (texture == nullptr || texture->GetLevelCount() < 1)
        return;
    uint32_t* pixels = texture->GetLevelPixels(0);
    const int width = texture->GetLevelWidth(0);
    const int height = texture->GetLevelHeight(0);
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    // Set only after all checks, so a texture that fails one keeps size 0 and loops over it do
    // nothing.
    nWidth = width;
    nHeight = height;
    vRows.reserve(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        vRows.push_back(pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
}

namespace {

// An image without rows gives an empty rectangle, which no pixel passes.
SIntRect WholeImage(const CImageAccessor& accessor) {
    IImage* image = accessor.GetImage();
    if (image == nullptr || accessor.GetRowCount() == 0)
        return {};
    return {0, 0, image->GetWidth(), static_cast<int>(accessor.GetRowCount())};
}

}  // namespace

CImagePainter::CImagePainter(IImage* image, CDrawnBlocks& drawn, uint32_t colour, const SIntRect& clip)
    : pDrawn(&drawn), nColour(colour) {
    oAccessor.Attach(image);
    // The clip never reaches past the rows the accessor has.
    const SIntRect whole = WholeImage(oAccessor);
    oClip = {std::max(clip.x1, whole.x1), std::max(clip.y1, whole.y1), std::min(clip.x2, whole.x2),
             std::min(clip.y2, whole.y2)};
}

CImagePainter::CImagePainter(IImage* image, CDrawnBlocks& drawn, uint32_t colour)
    : CImagePainter(image, drawn, colour, SIntRect{}) {
    // The whole size is known only once the other constructor has attached the image, so its empty
    // clip is replaced afterwards.
    oClip = WholeImage(oAccessor);
}

void CImagePainter::SetPixelClipped(int64_t x, int64_t y) const {
    if (x >= oClip.x1 && x < oClip.x2 && y >= oClip.y1 && y < oClip.y2)
        SetPixel(static_cast<int>(x), static_cast<int>(y));
}

void CImagePainter::SetRowClipped(int64_t y, int64_t from, int64_t to) const {
    if (y < oClip.y1 || y >= oClip.y2)
        return;
    const int64_t first = std::max<int64_t>(from, oClip.x1);
    // x2 is exclusive but `last` is included: with a clip of 0 to 64, a span from -10 to 100 fills
    // columns 0 to 63.
    const int64_t last = std::min<int64_t>(to, int64_t{oClip.x2} - 1);
    if (first > last)
        return;
    uint32_t* row = oAccessor[static_cast<size_t>(y)];
    std::fill(row + first, row + last + 1, nColour);
    pDrawn->MarkRow(static_cast<int>(y), static_cast<int>(first), static_cast<int>(last));
}
