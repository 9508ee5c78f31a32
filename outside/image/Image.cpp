#include "outside/image/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

CImage::CImage(int width, int height, int textureFormat)
    : nWidth(width),
      nHeight(height),
      nTextureFormat(textureFormat),
      vPixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

void CImage::Fill(uint32_t colour) { std::fill(vPixels.begin(), vPixels.end(), colour); }

IImage* CImage::Duplicate() {
    auto* copy = new CImage(nWidth, nHeight, nTextureFormat);
    copy->vPixels = vPixels;
    return copy;
}

bool CImage::CopyFrom(IImage* source, int x, int y, int flags) {
    if (source == nullptr || flags != 0 || x < 0 || y < 0)
        return false;
    const int sourceWidth = source->GetWidth();
    const int sourceHeight = source->GetHeight();
    if (sourceWidth < 0 || sourceHeight < 0 || sourceWidth > nWidth - x || sourceHeight > nHeight - y)
        return false;
    const uint32_t* from = source->GetPixels();
    if (from == nullptr)
        return sourceWidth == 0 || sourceHeight == 0;
    // memmove: the source may be this image itself.
    for (int row = 0; row < sourceHeight; ++row) {
        std::memmove(vPixels.data() + static_cast<size_t>(y + row) * static_cast<size_t>(nWidth) + x,
                     from + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth),
                     static_cast<size_t>(sourceWidth) * sizeof(uint32_t));
    }
    return true;
}
