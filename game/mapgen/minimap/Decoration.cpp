/*
 * Prepares the layer images for stacking. Outlines and the terrain's shade are written into the
 * layers themselves, while shadows and embosses go into image sets of their own. The filters share
 * the threshold from GetAlphaThreshold, so they agree on which pixels count as a layer's contents.
 * They read the layers as they stand at the call, so outlines must be added first if shadows and
 * embosses are to take them in.
 */
#include "game/mapgen/minimap/Decoration.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/KavioBinding.h"
#include "game/mapgen/images/BorderShadowEmboss.h"
#include "game/mapgen/images/Filters.h"
#include "game/mapgen/images/ShadeImage.h"
#include "outside/image/IImageProcessor.h"

namespace {

// The shadow image is mid grey where the shadow falls and white elsewhere, both fully opaque; the
// composition modulates the picture with it.
constexpr uint32_t SHADOW_COLOUR = 0xFF808080;
constexpr uint32_t SHADOW_FILL = 0xFFFFFFFF;

// Layers store y growing away from row 0, the images towards it. The most
// negative int has no opposite; an offset that far misses the image either
// way, so the largest int stands in for it.
int FlipOffset(int32_t y) { return y == INT_MIN ? INT_MAX : -y; }

bool IsZero(const SIntPoint& point) { return point.x == 0 && point.y == 0; }

}  // namespace

uint32_t GetAlphaThreshold(const SRMMiniMapCreateParameter& parameters) {
    // The clamp has to come before the cast: -1 cast directly would become 4294967295, a threshold
    // that no alpha reaches.
    return static_cast<uint32_t>(std::max(parameters.MinAlpha, 0));
}

bool AddLayerOutlines(const CMiniMapLayers& layers, CMiniMapDrawn& drawn,
                      const SRMMiniMapCreateParameter& parameters) {
    const uint32_t threshold = GetAlphaThreshold(parameters);
    for (size_t i = 0; i < layers.size(); ++i) {
        const uint32_t borderColour = parameters.Layers[i].BorderColor;
        // A failure leaves the outlines of earlier layers in place, so the layers and `drawn` may
        // then be partly changed.
        if (IsDrawnColour(borderColour, parameters.MinAlpha) &&
            !OutlineImage(layers[i], borderColour, threshold, drawn[i]))
            return false;
    }
    return true;
}

bool MakeLayerShadows(const CMiniMapLayers& layers, const SRMMiniMapCreateParameter& parameters,
                      CMiniMapLayers& shadows) {
    for (size_t i = 0; i < layers.size(); ++i) {
        const SIntPoint& offset = parameters.Layers[i].ShadowPoint;
        // Only (0, 0) means no shadow; (0, 4) still makes one, with a y of -4 in the image.
        if (IsZero(offset))
            continue;
        shadows[i] = CreateShadowImage(layers[i], offset.x, FlipOffset(offset.y), SHADOW_COLOUR, SHADOW_FILL,
                                       GetAlphaThreshold(parameters));
        // A null entry is also how a layer without a shadow looks, so only the return value tells
        // the caller of a failure.
        if (!shadows[i])
            return false;
    }
    return true;
}

bool MakeLayerEmbosses(const CMiniMapLayers& layers, const SRMMiniMapCreateParameter& parameters,
                       CMiniMapLayers& embosses) {
    for (size_t i = 0; i < layers.size(); ++i) {
        const SMiniMapLayer& layer = parameters.Layers[i];
        if (IsZero(layer.EmbossPoint))
            continue;
        embosses[i] = CreateEmbossImage(layers[i], layer.EmbossPoint.x, FlipOffset(layer.EmbossPoint.y),
                                        layer.EmbossFilterSize, GetAlphaThreshold(parameters));
        if (!embosses[i])
            return false;
    }
    return true;
}

bool ShadeTerrainLayer(IImage* terrain, const CTArray2D<SAltitude>& altitudes,
                       const SRMMiniMapCreateParameter& parameters) {
    if (!parameters.ShowTerrainShades)
        return true;
    CRefPtr<IImage> shade = CreateShadeImage(altitudes, parameters.TerrainShadeRatio, true);
    if (!shade)
        return true;
    // The two sizes must agree before the modulation, or the shade would not lie over the ground
    // it was made from.
    if (shade->GetWidth() != terrain->GetWidth() || shade->GetHeight() != terrain->GetHeight()) {
        auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
        shade = images->ScaleImage(shade, terrain->GetWidth(), terrain->GetHeight(),
                                   parameters.Layers[MINIMAP_LAYER_TERRAIN].ScaleMethod);
        if (!shade)
            return false;
    }
    // The layer is changed in place, so a second call would shade it twice.
    return ModulateImage(terrain, shade, GetAlphaThreshold(parameters));
}
