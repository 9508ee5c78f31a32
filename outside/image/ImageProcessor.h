#pragma once
// The image module's stand-in: images in memory, written as TGA files.

#include "outside/image/IImageProcessor.h"

class CImageProcessor : public CTRefCount<IImageProcessor> {
public:
    bool SaveTGA(IDataStream* stream, IImage* image) override;
    IImage* CreateImage(int sizeX, int sizeY) override;
};
