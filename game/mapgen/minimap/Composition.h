#pragma once
// The output pictures of the minimap: copies of the decorated layers, each
// modulated by its noise picture, stacked from the terrain up with their
// embosses and shadows, then for each output resized and colour-corrected
// and written as one TGA file or three DDS files below the main storage.

#include <string>

#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"

// The decorated layers, where they are drawn, and the shadow and emboss
// images beside them (null where a layer has none).
struct SDecoratedLayers {
    CMiniMapLayers layers;
    CMiniMapDrawn drawn;
    CMiniMapLayers shadows;
    CMiniMapLayers embosses;
};

// Whether the stack is the same for outputs of every size: no layer's noise
// is scaled to its output. The outputs then share one stack.
bool IsStackOfAnySize(const SRMMiniMapCreateParameter& parameters);

// The layers stacked for an output of that size, at the layers' size, or
// null when a filter or a noise resize gives no image. Noise pictures are
// "<seasonFolder><NoiseImage>.tga"; a layer whose noise picture does not
// load is used without noise. The layers the stack changes (the terrain,
// and those that take noise) are copied first, unless this is their last
// use: then they are changed in place, and the terrain layer becomes the
// stack.
CRefPtr<IImage> StackMiniMapLayers(const SDecoratedLayers& decorated,
                                   const SRMMiniMapCreateParameter& parameters,
                                   const std::string& seasonFolder, const SIntPoint& outputSize,
                                   bool lastUse);

// The picture for `output`: the stack resized and colour-corrected as the
// output asks (a new picture where either is done; the stack is not
// changed), or null when either gives no image.
CRefPtr<IImage> FinishMiniMapPicture(IImage* stack, const SRMMiniMapCreateParameter& parameters,
                                     const SRMImageCreateParameter& output);

// Writes the picture as the output's DDSFormat asks; false when it was not
// written whole.
bool WriteMiniMapPicture(IImage* picture, const SRMImageCreateParameter& output);
