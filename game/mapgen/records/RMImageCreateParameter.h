#pragma once
// One output picture of the minimap: the file it is written to, its size,
// whether it is a DDS or a TGA file, and the colour correction applied to it
// before writing. The minimap's caller passes one per picture it wants.
//
// Binary: 1 FileName (string), 2 Size (8 bytes), 3 DDSFormat,
// 4 ColorCorrection (1 byte each), 5 Brightness, 6 Contrast, 7 Gamma (4
// bytes each). XML: "FileName" as an element's text, "Size" with "x" and
// "y", the rest as attributes; a bool reads true for any non-zero value.

#include <string>

#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SRMImageCreateParameter {
    std::string FileName;
    SIntPoint Size;          // pixels
    bool DDSFormat = false;  // false: TGA
    bool ColorCorrection = false;
    float Brightness = 0;
    float Contrast = 0;
    float Gamma = 0;

    SRMImageCreateParameter() = default;
    SRMImageCreateParameter(const SRMImageCreateParameter&) = default;
    SRMImageCreateParameter& operator=(const SRMImageCreateParameter&) = default;
    virtual ~SRMImageCreateParameter() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SRMImageCreateParameter&) const = default;
};
