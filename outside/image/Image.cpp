#include "outside/image/Image.h"

#include <cstddef>

CImage::CImage(int sizeX, int sizeY)
    : nSizeX(sizeX), nSizeY(sizeY), vPixels(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY)) {}
