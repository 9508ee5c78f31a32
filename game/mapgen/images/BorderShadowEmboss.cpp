#include "game/mapgen/images/BorderShadowEmboss.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/mapgen/images/Filters.h"
#include "game/mapgen/images/PixelRows.h"

namespace {

constexpr uint32_t MASK_INSIDE = 0xFF000000;
constexpr uint32_t MASK_OUTSIDE = 0xFFFFFFFF;
// minimap.xml may give any size; a box much wider than a minimap would only
// repeat its edges.
constexpr int MAX_EMBOSS_FILTER_SIZE = 255;

// Marks the columns of row y whose pixel is inside, column x at x + 1.
void MarkInsideColumns(const CPixelRows& pixels, int y, uint32_t alphaThreshold,
                       std::vector<uint8_t>& inside) {
    for (int x = 0; x < pixels.GetWidth(); ++x)
        inside[static_cast<size_t>(x) + 1] = IsInside(pixels(x, y), alphaThreshold) ? 1 : 0;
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
    const int width = source.GetWidth();
    // The inside marks of the rows above, at and below y, one column of
    // padding at each end: each row is tested once, not by all its
    // neighbours. A pixel that is not inside has an inside neighbour
    // exactly when its 3 by 3 window holds an inside pixel.
    const size_t padded = static_cast<size_t>(width) + 2;
    std::vector<uint8_t> above(padded, 0);
    std::vector<uint8_t> at(padded, 0);
    std::vector<uint8_t> below(padded, 0);
    if (source.GetHeight() > 0)
        MarkInsideColumns(source, 0, alphaThreshold, below);
    for (int y = 0; y < source.GetHeight(); ++y) {
        above.swap(at);
        at.swap(below);
        if (y + 1 < source.GetHeight())
            MarkInsideColumns(source, y + 1, alphaThreshold, below);
        else
            std::fill(below.begin(), below.end(), 0);
        for (int x = 0; x < width; ++x) {
            const size_t column = static_cast<size_t>(x) + 1;
            if (at[column] != 0)
                continue;
            const int near = above[column - 1] | above[column] | above[column + 1] | at[column - 1] |
                             at[column + 1] | below[column - 1] | below[column] | below[column + 1];
            if (near != 0)
                target(x, y) = borderColour;
        }
    }
    return border;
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
