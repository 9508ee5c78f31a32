#pragma once
// How one of the minimap's layer images is drawn: its fill and outline
// colours, drop shadow, emboss and the noise picture that modulates it. The
// minimap parameters hold one per layer.
//
// Binary: 1 Color, 2 BorderColor (4 bytes each), 3 ShadowPoint, 4 EmbossPoint
// (8 bytes each), 5 EmbossFilterSize, 6 EmbossType (4 bytes each),
// 7 NoiseImage (string), 8 ScaleNoise (1 byte), 9 ScaleMethod (4 bytes).
// XML: the colours, EmbossType and ScaleMethod as their 4 raw bytes in
// hexadecimal text, the points with "x" and "y", the rest as attributes;
// NoiseImage as an element's text.

#include <cstdint>
#include <string>

#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SMiniMapLayer {
    uint32_t Color = 0;  // 0xAARRGGBB
    uint32_t BorderColor = 0;
    SIntPoint ShadowPoint;  // (0, 0): no shadow
    SIntPoint EmbossPoint;  // (0, 0): no emboss
    int32_t EmbossFilterSize = 0;
    uint32_t EmbossType = 0;  // kept for the files; nothing draws by it
    std::string NoiseImage;   // TGA name under the season's folder, no extension; empty: none
    bool ScaleNoise = false;
    int32_t ScaleMethod = 0;  // handed to the image module's scaling

    SMiniMapLayer() = default;
    SMiniMapLayer(const SMiniMapLayer&) = default;
    SMiniMapLayer& operator=(const SMiniMapLayer&) = default;
    virtual ~SMiniMapLayer() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SMiniMapLayer&) const = default;
};
