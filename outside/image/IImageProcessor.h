#pragma once
// The image module's service (singleton 0x10070002): makes images and
// writes them as files. Screenshots and movie frames go through it.

#include "base/RefCount.h"

class IDataStream;
class IImage;

constexpr int IMAGE_MODULE_ID = 0x10070001;
constexpr int CLASS_ID_IMAGE_PROCESSOR = 0x10070002;
constexpr int SINGLETON_IMAGE_PROCESSOR = 0x10070002;

class IImageProcessor : public IRefCount {
public:
    // Writes the image to the stream as an uncompressed 32-bit TGA; false
    // when the stream took less than all of it.
    virtual bool SaveTGA(IDataStream* stream, IImage* image) = 0;
    // A new black image (reference count 0); null for a size below 1.
    virtual IImage* CreateImage(int sizeX, int sizeY) = 0;
};
