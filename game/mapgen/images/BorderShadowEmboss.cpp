#include "game/mapgen/images/BorderShadowEmboss.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/mapgen/images/Filters.h"
#include "game/mapgen/images/PixelRows.h"

namespace {

constexpr uint32_t MASK_INSIDE = 0xFF000000;
constexpr uint32_t MASK_OUTSIDE = 0xFFFFFFFF;
// minimap.xml may give any size; a box much wider than a minimap would only
// repeat its edges.
constexpr int MAX_EMBOSS_FILTER_SIZE = 255;

constexpr int BLOCK_SIDE = CDrawnBlocks::BLOCK_SIDE;

// Marks the columns of row y whose pixel is inside, column x at x + 1;
// pixels outside the drawn blocks are 0 and left unread.
void MarkInsideColumns(const CPixelRows& pixels, int y, uint32_t alphaThreshold, const CDrawnBlocks& drawn,
                       std::vector<uint8_t>& inside) {
    std::fill(inside.begin(), inside.end(), 0);
    drawn.ForEachDrawnRun(y, [&](int from, int to) {
        for (int x = from; x < to; ++x)
            inside[static_cast<size_t>(x) + 1] = IsInside(pixels(x, y), alphaThreshold) ? 1 : 0;
    });
}

// Calls visit(x, y, near) for each pixel that is not inside in the blocks
// near a drawn one, `near` telling whether an inside pixel is among its
// eight neighbours: no other pixel has one. Pixels of blocks that are not
// drawn are taken as 0 unread, which is outside for any threshold above 0.
// Each row is tested once, not by all its neighbours; the visit may change
// the row it is given, since the rows' marks are taken before.
template <class Visit>
void ForEachOutsidePixel(const CPixelRows& pixels, uint32_t alphaThreshold, const CDrawnBlocks& drawn,
                         Visit visit) {
    const int width = pixels.GetWidth();
    const int height = pixels.GetHeight();
    // The marks of the rows above, at and below y, a column of padding at
    // each end.
    const size_t padded = static_cast<size_t>(width) + 2;
    std::vector<uint8_t> above(padded, 0);
    std::vector<uint8_t> at(padded, 0);
    std::vector<uint8_t> below(padded, 0);
    std::vector<uint8_t> nearDrawn(static_cast<size_t>(drawn.GetColumns()), 0);
    if (height > 0)
        MarkInsideColumns(pixels, 0, alphaThreshold, drawn, below);
    for (int y = 0; y < height; ++y) {
        above.swap(at);
        at.swap(below);
        if (y + 1 < height)
            MarkInsideColumns(pixels, y + 1, alphaThreshold, drawn, below);
        else
            std::fill(below.begin(), below.end(), 0);
        const int blockY = y / BLOCK_SIDE;
        if (y % BLOCK_SIDE == 0)
            for (int blockX = 0; blockX < drawn.GetColumns(); ++blockX)
                nearDrawn[static_cast<size_t>(blockX)] = drawn.IsNearDrawn(blockX, blockY) ? 1 : 0;
        for (int blockX = 0; blockX < drawn.GetColumns(); ++blockX) {
            if (nearDrawn[static_cast<size_t>(blockX)] == 0)
                continue;
            const int last = std::min(width, (blockX + 1) * BLOCK_SIDE);
            for (int x = blockX * BLOCK_SIDE; x < last; ++x) {
                const size_t column = static_cast<size_t>(x) + 1;
                if (at[column] != 0)
                    continue;
                const int near = above[column - 1] | above[column] | above[column + 1] | at[column - 1] |
                                 at[column + 1] | below[column - 1] | below[column] | below[column + 1];
                visit(x, y, near != 0);
            }
        }
    }
}

// Blocks that count the whole picture as drawn.
CDrawnBlocks AllDrawn(const CPixelRows& pixels) {
    CDrawnBlocks drawn(pixels.GetWidth(), pixels.GetHeight());
    drawn.MarkAll();
    return drawn;
}

// A new picture of the source's size filled with one colour, or null.
CRefPtr<IImage> MakeFilled(const CPixelRows& source, uint32_t colour) {
    CRefPtr<IImage> image = MakeImage(source.GetWidth(), source.GetHeight());
    // A new picture is black already; left unwritten it takes no memory.
    if (image && colour != 0)
        image->Fill(colour);
    return image;
}

// Whether (x + dx, y + dy) lies in the picture; wide offsets must not wrap.
bool IsInPicture(const CPixelRows& pixels, int x, int y, int dx, int dy) {
    const int64_t tx = static_cast<int64_t>(x) + dx;
    const int64_t ty = static_cast<int64_t>(y) + dy;
    return tx >= 0 && ty >= 0 && tx < pixels.GetWidth() && ty < pixels.GetHeight();
}

// The blurred mask at the pixel moved by the step, or at the pixel itself
// when the step leaves the picture.
uint32_t MaskAt(const CPixelRows& mask, int x, int y, int dx, int dy) {
    return IsInPicture(mask, x, y, dx, dy) ? mask(x + dx, y + dy) : mask(x, y);
}

uint32_t EmbossLevel(uint32_t forward, uint32_t backward) {
    uint32_t result = 0xFF000000;
    for (const int shift : COLOUR_SHIFTS) {
        const int e = static_cast<int>(GetChannel(forward, shift));
        const int f = static_cast<int>(GetChannel(backward, shift));
        result |= static_cast<uint32_t>((e / 2 - f / 2 + 255) / 2) << shift;
    }
    return result;
}

}  // namespace

CRefPtr<IImage> CreateBorderImage(IImage* image, uint32_t borderColour, uint32_t fillColour,
                                  uint32_t alphaThreshold) {
    const CPixelRows source(image);
    CRefPtr<IImage> border = MakeFilled(source, fillColour);
    if (!border)
        return nullptr;
    const CPixelRows target(border);
    ForEachOutsidePixel(source, alphaThreshold, AllDrawn(source), [&](int x, int y, bool near) {
        if (near)
            target(x, y) = borderColour;
    });
    return border;
}

bool OutlineImage(IImage* image, uint32_t borderColour, uint32_t alphaThreshold, CDrawnBlocks& drawn) {
    if (image == nullptr || !HasImageModule())
        return false;
    const CPixelRows pixels(image);
    if (!drawn.Fits(pixels.GetWidth(), pixels.GetHeight()))
        drawn = AllDrawn(pixels);
    if (alphaThreshold == 0) {
        for (int y = 0; y < pixels.GetHeight(); ++y)
            drawn.ForEachDrawnRun(y, [&](int from, int to) { std::fill_n(&pixels(from, y), to - from, 0u); });
        drawn = CDrawnBlocks(pixels.GetWidth(), pixels.GetHeight());
        return true;
    }
    const bool borderShows = IsInside(borderColour, alphaThreshold);
    CDrawnBlocks outlined = drawn;
    ForEachOutsidePixel(pixels, alphaThreshold, drawn, [&](int x, int y, bool near) {
        if (near && borderShows) {
            pixels(x, y) = borderColour;
            outlined.Mark(x, y);
        } else if (drawn.IsDrawn(x / BLOCK_SIDE, y / BLOCK_SIDE) && pixels(x, y) != 0) {
            pixels(x, y) = 0;
        }
    });
    drawn = std::move(outlined);
    return true;
}

CRefPtr<IImage> CreateShadowImage(IImage* image, int dx, int dy, uint32_t shadowColour, uint32_t fillColour,
                                  uint32_t alphaThreshold) {
    const CPixelRows source(image);
    CRefPtr<IImage> shadow = MakeFilled(source, fillColour);
    if (!shadow)
        return nullptr;
    const CPixelRows target(shadow);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            if (IsInside(source(x, y), alphaThreshold) && IsInPicture(source, x, y, dx, dy) &&
                !IsInside(source(x + dx, y + dy), alphaThreshold))
                target(x + dx, y + dy) = shadowColour;
    return shadow;
}

SEmbossSteps GetEmbossSteps(int offset) {
    const int half = offset / 2;
    const int away = offset % 2 == 0 ? 0 : (offset > 0 ? 1 : -1);
    return {half + away, -half};
}

CRefPtr<IImage> CreateEmbossImage(IImage* image, int dx, int dy, int filterSize, uint32_t alphaThreshold) {
    if (filterSize < 1 || filterSize > MAX_EMBOSS_FILTER_SIZE)
        return nullptr;
    // The window must have a centre pixel; minimap.xml may give any size.
    const int size = filterSize % 2 == 0 ? filterSize + 1 : filterSize;
    const CPixelRows source(image);
    CRefPtr<IImage> mask = MakeImage(source.GetWidth(), source.GetHeight());
    if (!mask)
        return nullptr;
    const CPixelRows blurred(mask);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            blurred(x, y) = IsInside(source(x, y), alphaThreshold) ? MASK_INSIDE : MASK_OUTSIDE;
    if (!ApplyBoxFilter(mask, size))
        return nullptr;
    CRefPtr<IImage> emboss = MakeImage(source.GetWidth(), source.GetHeight());
    if (!emboss)
        return nullptr;
    const SEmbossSteps stepX = GetEmbossSteps(dx);
    const SEmbossSteps stepY = GetEmbossSteps(dy);
    const CPixelRows target(emboss);
    for (int y = 0; y < target.GetHeight(); ++y)
        for (int x = 0; x < target.GetWidth(); ++x)
            target(x, y) = EmbossLevel(MaskAt(blurred, x, y, stepX.forward, stepY.forward),
                                       MaskAt(blurred, x, y, stepX.backward, stepY.backward));
    return emboss;
}
