#pragma once
// A picture in memory: rows of 32-bit pixels, row 0 first, no gaps between
// rows, each pixel 0xAARRGGBB (bytes blue, green, red, alpha). The graphics
// engine copies the screen into one; the image processor makes, converts and
// writes them.

#include <cstdint>

#include "base/RefCount.h"

class IImage : public IRefCount {
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Sets every pixel to the colour.
    virtual void Fill(uint32_t colour) = 0;
    // GetWidth() * GetHeight() writable pixels, owned by the image and valid
    // while it lives.
    virtual uint32_t* GetPixels() = 0;
    // A new independent copy (reference count 0).
    virtual IImage* Duplicate() = 0;
    // Copies the source's pixels with its top left corner at (x, y). False,
    // with nothing changed, when the source does not fit there whole or the
    // flags are not 0 (no copy mode is defined beside the plain one).
    virtual bool CopyFrom(IImage* source, int x, int y, int flags) = 0;
};
