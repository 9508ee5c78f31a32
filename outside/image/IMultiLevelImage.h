#pragma once
// A texture as a file stores it: a chain of levels, level 0 the largest, each
// level laid out as an IImage's pixels (rows of 0xAARRGGBB, row 0 first).

#include <cstdint>

#include "base/RefCount.h"

class IMultiLevelImage : public IRefCount {
public:
    // At least 1 for an image the processor made.
    virtual int GetLevelCount() = 0;
    // 0 for a level that is not there.
    virtual int GetLevelWidth(int level) = 0;
    virtual int GetLevelHeight(int level) = 0;
    // Width * height writable pixels of the level, owned by the image; null
    // for a level that is not there.
    virtual uint32_t* GetLevelPixels(int level) = 0;
};
