#pragma once
// The image stand-in's pictures: plain pixel arrays.

#include <vector>

#include "outside/image/IImage.h"

class CImage : public CTRefCount<IImage> {
public:
    CImage(int sizeX, int sizeY);

    int GetSizeX() override { return nSizeX; }
    int GetSizeY() override { return nSizeY; }
    uint32_t* GetPixels() override { return vPixels.data(); }

private:
    int nSizeX;
    int nSizeY;
    std::vector<uint32_t> vPixels;
};
