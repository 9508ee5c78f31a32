#pragma once
// Pixel arithmetic shared by sprite animations and complex sprites.

#include <cstdint>

#include "base/Rect.h"
#include "base/Vectors.h"

// Truncated toward zero to a frame's 16-bit pixel coordinate; values beyond
// it stop at its ends, and a NaN gives 0.
int16_t TruncateToPixel(float value);

CTRect<float> ToFloatRect(const CTRect<int16_t>& pixels);

// Whether the centre of `bounds`, placed at `position`, lies in `rectangle`,
// edges included.
bool IsCentreInside(const CTRect<float>& bounds, const CVec2& position, const CTRect<float>& rectangle);

// Passes `hit` on; on a hit, `offset` (when given) becomes position - point.
bool ReportHit(bool hit, const CVec2& position, const CVec2& point, CVec2* offset);
