#pragma once
// The outline pictures the minimap draws around and under its layers: a
// border round the inside pixels, a shadow cast by them, and a relief lit
// from one side. Each is a new picture of the source's size; a pixel is
// inside when its alpha is at least the threshold; the new picture comes
// back held, the caller's reference its only one. All give null without the
// image module or when it refuses the picture.

#include <cstdint>

#include "base/RefCount.h"
#include "game/mapgen/images/DrawnBlocks.h"
#include "outside/image/IImage.h"

// The fill colour, with the border colour on every pixel that is not inside
// but has an inside pixel among its eight neighbours.
CRefPtr<IImage> CreateBorderImage(IImage* image, uint32_t borderColour, uint32_t fillColour,
                                  uint32_t alphaThreshold);

// In place, what ComposeImages ({CreateBorderImage (image, borderColour, 0,
// alphaThreshold), image}, alphaThreshold) makes, without the two new
// pictures: inside pixels stay, the border goes round them, every other
// pixel becomes 0 (all of them with a threshold of 0, at which the border
// picture's 0 counts as inside). Only the blocks near drawn ones are
// visited, and `drawn` comes back with the border's blocks marked too;
// blocks of another size than the image's count as drawn all over. False,
// with nothing changed, without the image module.
bool OutlineImage(IImage* image, uint32_t borderColour, uint32_t alphaThreshold, CDrawnBlocks& drawn);

// The fill colour, with the shadow colour at (x + dx, y + dy) for every
// inside pixel (x, y) whose target lies in the picture and is not inside.
CRefPtr<IImage> CreateShadowImage(IImage* image, int dx, int dy, uint32_t shadowColour, uint32_t fillColour,
                                  uint32_t alphaThreshold);

// Grey levels from 64 to 191 (127 on flat ground): the inside mask, blurred
// with a square box of `filterSize` (an even size taken as the next odd
// one), compared half a step forward along (dx, dy) and half a step back.
// Null as well for a filter size below 1 or above 255.
CRefPtr<IImage> CreateEmbossImage(IImage* image, int dx, int dy, int filterSize, uint32_t alphaThreshold);

// The two mask positions compared by the emboss, relative to a pixel: the
// half offset rounded away from zero forward, and truncated back.
struct SEmbossSteps {
    int forward;
    int backward;
};
SEmbossSteps GetEmbossSteps(int offset);
