#pragma once
// The filters that change a picture in place: the integer-kernel
// convolution that blurs the emboss masks, the noise and shade modulation of
// the minimap's layers, and the alpha-masked copy that stacks them. A pixel
// is inside when its alpha is at least the threshold.

#include <cstdint>

#include "base/Array2D.h"
#include "game/mapgen/images/DrawnBlocks.h"
#include "outside/image/IImage.h"

// Convolves the picture's colours with the kernel (weight (i, j) at offset
// (i - width/2, j - height/2), no mirroring) and divides by the weights'
// sum taken unsigned; edge windows repeat the border pixels outwards and
// alpha is kept. The answer of the picture's CopyFrom that writes the result
// back; false, with nothing changed, for an even or empty kernel, a zero
// sum, or without the image module.
bool ApplyFilter(IImage* image, const CTArray2D<int32_t>& kernel);

// The widest box whose sums of 255s fit 32 bits.
constexpr int MAX_BOX_FILTER_SIZE = 4095;

// The same as ApplyFilter with a size by size kernel of ones, in place, in
// time that does not grow with the size: running sums along the rows, then
// down the columns. False, with nothing changed, for an even size or one
// outside 1 to MAX_BOX_FILTER_SIZE, or without the image module.
bool ApplyBoxFilter(IImage* image, int size);

// Multiplies each colour of the inside pixels by the tiled noise picture
// over its mean for that channel, limited to 255; a channel whose mean is 0
// is kept. False, with nothing changed, for a noise picture without pixels.
bool ModulateImage(IImage* image, IImage* noise, uint32_t alphaThreshold);

// Copies every pixel that is inside in the source over the destination's
// pixel at its position. False, with nothing changed, when the source is
// smaller than the destination either way.
bool CopyOpaquePixels(IImage* destination, IImage* source, uint32_t alphaThreshold);
// The same, reading only the source's drawn blocks when 0 is not inside
// (blocks of another size than the source's count as drawn all over).
bool CopyOpaquePixels(IImage* destination, IImage* source, uint32_t alphaThreshold,
                      const CDrawnBlocks& drawn);
