#pragma once
// A road or river kind that a template offers with a weight: the stripe
// description's file name (without ".xml"), the width to draw it with and
// its opacity.
//
// Binary: 1 Desc (string), 2 Width, 3 Opacity (4 bytes each). XML: "Desc"
// as an element's text, "Width" and "Opacity" as attributes.

#include <string>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// Two tiles of 32·√2 world units, in single precision.
constexpr float DEFAULT_VSO_WIDTH = 2.0f * 32.0f * 1.4142135f;

struct SRMVSODesc {
    std::string Desc;
    float Width = DEFAULT_VSO_WIDTH;
    float Opacity = 1.0f;

    SRMVSODesc() = default;
    SRMVSODesc(const SRMVSODesc&) = default;
    SRMVSODesc& operator=(const SRMVSODesc&) = default;
    virtual ~SRMVSODesc() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SRMVSODesc&) const = default;
};
