#pragma once
// A picture in memory: rows of 32-bit pixels, top row first, each pixel
// 0xAARRGGBB. The graphics engine copies the screen into one; the image
// processor writes it as a file.

#include <cstdint>

#include "base/RefCount.h"

class IImage : public IRefCount {
public:
    virtual int GetSizeX() = 0;
    virtual int GetSizeY() = 0;
    // GetSizeX() * GetSizeY() pixels, owned by the image.
    virtual uint32_t* GetPixels() = 0;
};
