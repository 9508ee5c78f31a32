/*
 * Makes the minimap's pictures in three steps: StackMiniMapLayers merges the decorated layers into
 * one image, FinishMiniMapPicture fits that image to an output, and WriteMiniMapPicture saves it.
 * IsStackOfAnySize tells whether one stack can serve outputs of different sizes. A stack made with
 * lastUse is built in the decorated layers themselves, so no other stack can be made from them
 * afterwards.
 */
#include "game/mapgen/minimap/Composition.h"

#include <algorithm>
#include <cstdint>

#include "base/KavioBinding.h"
#include "base/TGAHeader.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/images/Filters.h"
#include "game/mapgen/images/ImageWriters.h"
#include "game/mapgen/minimap/Decoration.h"
#include "game/mapgen/records/RecordLoader.h"
#include "outside/image/IImageProcessor.h"

namespace {

constexpr const char* NOISE_EXTENSION = ".tga";
// Noise is tiled over a layer, two pixels a tile; no layer is larger than
// the largest map's, so a noise picture past it is refused unread.
constexpr int64_t MAX_NOISE_SIDE = int64_t{2} * PATCH_TILES * MAX_MAP_PATCHES;
constexpr int64_t MAX_NOISE_PIXELS = MAX_NOISE_SIDE * MAX_NOISE_SIDE;

// A side scaled by part / whole, the product first; 0 when it does not fit.
int ScaleSide(int side, int part, int whole) {
    // For a noise side of 64, a layer 256 wide and an output 512 wide this gives 64 * 256 / 512 =
    // 32, so the noise is back at about 64 once the stack is enlarged to the output. Dividing
    // first would give 256 / 512 = 0.
    const int64_t scaled = int64_t{side} * part / whole;
    return scaled > 0 && scaled <= MAX_IMAGE_SIZE ? static_cast<int>(scaled) : 0;
}

// False only when a resize or the modulation fails; a missing noise picture
// leaves the copy as it is.
bool ApplyNoise(IImageProcessor* images, IImage* copy, const SMiniMapLayer& layer,
                const std::string& seasonFolder, const SIntPoint& outputSize, uint32_t threshold) {
    if (layer.NoiseImage.empty())
        return true;
    const CRefPtr<IDataStream> stream = OpenRMRecordStream(seasonFolder + layer.NoiseImage + NOISE_EXTENSION);
    CRefPtr<IImage> noise =
        stream && TGAPictureFits(stream, MAX_NOISE_PIXELS) ? images->LoadTGA(stream) : nullptr;
    if (!noise)
        return true;
    // Noise that already has the layer's size is used unscaled, whatever the size of the output.
    if (layer.ScaleNoise &&
        (noise->GetWidth() != copy->GetWidth() || noise->GetHeight() != copy->GetHeight())) {
        noise = images->ScaleImage(noise, ScaleSide(noise->GetWidth(), copy->GetWidth(), outputSize.x),
                                   ScaleSide(noise->GetHeight(), copy->GetHeight(), outputSize.y),
                                   layer.ScaleMethod);
        if (!noise)
            return false;
    }
    return ModulateImage(copy, noise, threshold);
}

}  // namespace

bool IsStackOfAnySize(const SRMMiniMapCreateParameter& parameters) {
    // Scaled noise is the one thing in the stack that depends on the output's size. A layer with
    // ScaleNoise but no picture does not count, since ApplyNoise returns before it scales
    // anything.
    return std::none_of(parameters.Layers.begin(), parameters.Layers.end(), [](const SMiniMapLayer& layer) {
        return !layer.NoiseImage.empty() && layer.ScaleNoise;
    });
}

CRefPtr<IImage> StackMiniMapLayers(const SDecoratedLayers& decorated,
                                   const SRMMiniMapCreateParameter& parameters,
                                   const std::string& seasonFolder, const SIntPoint& outputSize,
                                   bool lastUse) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    // ScaleSide divides by the output's sides, so they must be above zero before any noise is
    // applied.
    if (images == nullptr || outputSize.x <= 0 || outputSize.y <= 0)
        return nullptr;
    const uint32_t threshold = GetAlphaThreshold(parameters);
    // A layer is copied only when the stack changes it and it is stacked
    // again: the terrain, on which the others are stacked, and a layer that
    // takes noise.
    CMiniMapLayers copies;
    for (size_t i = 0; i < copies.size(); ++i) {
        const bool changed =
            i == static_cast<size_t>(MINIMAP_LAYER_TERRAIN) || !parameters.Layers[i].NoiseImage.empty();
        // Layers that are not duplicated share their image with `decorated`, so a change to them
        // here would show in every later stack.
        if (changed && !lastUse)
            copies[i] = decorated.layers[i]->Duplicate();
        else
            copies[i] = decorated.layers[i];
        if (!copies[i] ||
            !ApplyNoise(images, copies[i], parameters.Layers[i], seasonFolder, outputSize, threshold))
            return nullptr;
    }
    CRefPtr<IImage> picture = copies[MINIMAP_LAYER_TERRAIN];
    // The terrain lies at the bottom and lower indices go on top of it. Each layer's emboss and
    // shadow are modulated into the picture right after the layer itself, so the layers stacked
    // later cover them; applied at the end, they would mark those layers too.
    for (int i = MINIMAP_LAYER_TERRAIN; i >= 0; --i) {
        const size_t layer = static_cast<size_t>(i);
        // The terrain is already the picture, so it is not copied onto itself, but its emboss and
        // shadow still apply.
        if (i < MINIMAP_LAYER_TERRAIN &&
            !CopyOpaquePixels(picture, copies[layer], threshold, decorated.drawn[layer]))
            return nullptr;
        if (decorated.embosses[layer] && !ModulateImage(picture, decorated.embosses[layer], threshold))
            return nullptr;
        if (decorated.shadows[layer] && !ModulateImage(picture, decorated.shadows[layer], threshold))
            return nullptr;
    }
    return picture;
}

CRefPtr<IImage> FinishMiniMapPicture(IImage* stack, const SRMMiniMapCreateParameter& parameters,
                                     const SRMImageCreateParameter& output) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (images == nullptr || stack == nullptr || output.Size.x <= 0 || output.Size.y <= 0)
        return nullptr;
    // When neither a resize nor a colour correction is needed, the result is the stack itself and
    // not a copy. A caller that still needs the stack for another output must not change the
    // returned picture.
    CRefPtr<IImage> picture = stack;
    if (picture->GetWidth() != output.Size.x || picture->GetHeight() != output.Size.y)
        picture = images->ScaleImage(picture, output.Size.x, output.Size.y,
                                     parameters.Layers[MINIMAP_LAYER_TERRAIN].ScaleMethod);
    // A failed resize skips the correction and is returned as null.
    if (picture && output.ColorCorrection)
        picture = images->CorrectColors(picture, output.Brightness, output.Contrast, output.Gamma);
    return picture;
}

bool WriteMiniMapPicture(IImage* picture, const SRMImageCreateParameter& output) {
    // The three formats, compressed DXT1, 16-bit R5G6B5 and 32-bit A8R8G8B8, are for the three DDS
    // files of one output.
    if (output.DDSFormat)
        return SaveImageDDS(picture, output.FileName, TEXTURE_FORMAT_DXT1, TEXTURE_FORMAT_R5G6B5,
                            TEXTURE_FORMAT_A8R8G8B8);
    return SaveImageTGA(picture, output.FileName);
}
