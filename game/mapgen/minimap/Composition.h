#pragma once
// One output picture of the minimap: copies of the decorated layers, each
// modulated by its noise picture, stacked from the terrain up with their
// embosses and shadows, resized and colour-corrected, then written as one
// TGA file or three DDS files below the main storage.

#include <string>

#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"

// The decorated layers and the shadow and emboss images beside them (null
// where a layer has none).
struct SDecoratedLayers {
    CMiniMapLayers layers;
    CMiniMapLayers shadows;
    CMiniMapLayers embosses;
};

// The picture for `output`, or null when a filter, resize or correction
// gives no image. Noise pictures are "<seasonFolder><NoiseImage>.tga"; a
// layer whose noise picture does not load is used without noise.
CRefPtr<IImage> ComposeMiniMapPicture(const SDecoratedLayers& decorated,
                                      const SRMMiniMapCreateParameter& parameters,
                                      const std::string& seasonFolder, const SRMImageCreateParameter& output);

// Writes the picture as the output's DDSFormat asks; false when it was not
// written whole.
bool WriteMiniMapPicture(IImage* picture, const SRMImageCreateParameter& output);
