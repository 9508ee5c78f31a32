#pragma once
// How the ground is levelled along a road. The generator reads only the
// profile picture, which becomes the road's level gradient; the other
// members travel with the record.
//
// Binary: 1 ProfileFileName (string), 2 Height, 4 MiddlePointsCount (4 bytes
// each), 3 ToUpper, 5 LevelEnds, 6 LevelPatches (1 byte each). XML: the same
// names, the flags as integers that read true when non-zero. A missing key
// or string leaves the member as it was; a missing number chunk reads as 0.

#include <cstdint>
#include <string>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element of the road level parameters in their file.
constexpr const char* LEVEL_VSO_PARAMETER_ELEMENT = "SRMLevelVSOParameter";

struct SRMLevelVSOParameter {
    std::string ProfileFileName;  // without ".tga"
    float Height = 0;
    bool ToUpper = true;
    int32_t MiddlePointsCount = 0;
    bool LevelEnds = false;
    bool LevelPatches = true;

    SRMLevelVSOParameter() = default;
    SRMLevelVSOParameter(const SRMLevelVSOParameter&) = default;
    SRMLevelVSOParameter& operator=(const SRMLevelVSOParameter&) = default;
    virtual ~SRMLevelVSOParameter() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SRMLevelVSOParameter&) const = default;
};
