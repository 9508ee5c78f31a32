/*
 * Merges the layers pixel by pixel into a new picture after checking them all, so a missing or too
 * small layer is refused before anything is allocated for the result.
 */
#include "game/mapgen/images/ComposeImages.h"

#include "game/mapgen/images/PixelRows.h"

CRefPtr<IImage> ComposeImages(const std::vector<IImage*>& layers, uint32_t alphaThreshold) {
    if (layers.empty())
        return nullptr;
    std::vector<CPixelRows> rows;
    rows.reserve(layers.size());
    for (IImage* layer : layers) {
        rows.emplace_back(layer);
        if (layer == nullptr || !rows.back().Covers(rows.front()))
            return nullptr;
    }
    const CPixelRows& first = rows.front();
    CRefPtr<IImage> composed = MakeImage(first.GetWidth(), first.GetHeight());
    // A new picture is black: only the pixels some layer covers are written.
    if (!composed)
        return nullptr;
    const CPixelRows target(composed);
    for (int y = 0; y < target.GetHeight(); ++y)
        for (int x = 0; x < target.GetWidth(); ++x)
            for (const auto& layer : rows)
                if (IsInside(layer(x, y), alphaThreshold)) {
                    target(x, y) = layer(x, y);
                    // Later layers lie underneath, so the search ends at the first hit. With a
                    // threshold of 0 every pixel is inside and the first layer hides the rest.
                    break;
                }
    return composed;
}
