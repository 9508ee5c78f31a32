/*
 * Backs a picture with one block of pixels whose length Count derives from the two sides, so that
 * allocation, filling and copying all agree on it. A side of 0 or less gives a picture without a
 * block, for which Count is 0 and the pixel pointer stays null. CopyFrom settles every refusal
 * before it writes the first row, so a refused copy leaves the picture as it was.
 */
#include "outside/image/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

CImage::CImage(int width, int height, int textureFormat)
    : nWidth(width), nHeight(height), nTextureFormat(textureFormat) {
    // calloc hands a large block over as zero pages, which are not resident
    // until they are written; a value-initialised vector would write them all.
    if (Count() == 0)
        return;
    pPixels.reset(static_cast<uint32_t*>(std::calloc(Count(), sizeof(uint32_t))));
    if (!pPixels)
        throw std::bad_alloc();
}

size_t CImage::Count() const {
    return nWidth > 0 && nHeight > 0 ? static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) : 0;
}

void CImage::Fill(uint32_t colour) { std::fill_n(pPixels.get(), Count(), colour); }

IImage* CImage::Duplicate() {
    auto* copy = new CImage(nWidth, nHeight, nTextureFormat);
    if (Count() > 0)
        std::memcpy(copy->pPixels.get(), pPixels.get(), Count() * sizeof(uint32_t));
    return copy;
}

bool CImage::CopyFrom(IImage* source, int x, int y, int flags) {
    if (source == nullptr || flags != 0 || x < 0 || y < 0)
        return false;
    const int sourceWidth = source->GetWidth();
    const int sourceHeight = source->GetHeight();
    // Subtracting the offset avoids the overflow that x + sourceWidth could reach: 100 pixels wide
    // with x = 90 admits a source up to 10 wide.
    if (sourceWidth < 0 || sourceHeight < 0 || sourceWidth > nWidth - x || sourceHeight > nHeight - y)
        return false;
    const uint32_t* from = source->GetPixels();
    // A source without pixels counts as copied only when it is empty.
    if (from == nullptr)
        return sourceWidth == 0 || sourceHeight == 0;
    // memmove: the source may be this image itself.
    for (int row = 0; row < sourceHeight; ++row) {
        std::memmove(pPixels.get() + static_cast<size_t>(y + row) * static_cast<size_t>(nWidth) + x,
                     from + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth),
                     static_cast<size_t>(sourceWidth) * sizeof(uint32_t));
    }
    return true;
}
