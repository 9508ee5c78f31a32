/*
 * Turns the upper edge of a picture's dark area into a list of height samples and interpolates
 * between them. CreateFromImage takes one sample from each column and then has Normalize shift and
 * stretch them to start at 0, with HRange rewritten to match. GetValue treats the samples as
 * evenly spaced over Range. Both serializers carry the same three fields and do not normalize.
 */
#include "game/mapgen/heights/VAGradient.h"

#include <cmath>
#include <cstdint>

#include "game/map/heights/ImageAccessor.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_HEIGHTS = 1;
constexpr ChunkID CHUNK_RANGE = 2;
constexpr ChunkID CHUNK_HRANGE = 3;

constexpr uint32_t DARK_BELOW = 128;
// Closer than this to a sample's position is the sample itself.
constexpr float SAMPLE_TOLERANCE = 1e-12f;

// All three colour bytes must be dark, so a pure red pixel does not count; the top byte is
// ignored.
bool IsDark(uint32_t pixel) {
    const uint32_t blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
    return blue < DARK_BELOW && green < DARK_BELOW && red < DARK_BELOW;
}

// The row of the column's first dark pixel, or -1.
int FirstDarkRow(const CImageAccessor& pixels, int column) {
    for (size_t y = 0; y < pixels.GetRowCount(); ++y)
        if (IsDark(pixels[y][column]))
            return static_cast<int>(y);
    return -1;
}

}  // namespace

int SVAGradient::SerializeTree(IDataTree* tree) {
    SerializeTreeFloatVector(tree, "Heights", Heights);
    SerializeTreeVec2(tree, "Range", Range);
    SerializeTreeVec2(tree, "HRange", HRange);
    return 0;
}

int SVAGradient::Serialize(IStructureSaver* saver) {
    SerializeRawVector(saver, CHUNK_HEIGHTS, Heights);
    SerializeRaw8(saver, CHUNK_RANGE, &Range);
    SerializeRaw8(saver, CHUNK_HRANGE, &HRange);
    return 0;
}

bool SVAGradient::CreateFromImage(IImage* image, const CVec2& range, const CVec2& hRange) {
    Heights.clear();
    CImageAccessor pixels;
    pixels.Attach(image);
    Range = range;
    HRange = hRange;
    // A picture without rows still has its columns, each without a dark pixel.
    const int width = image != nullptr ? image->GetWidth() : 0;
    const int height = static_cast<int>(pixels.GetRowCount());
    for (int x = 0; x < width; ++x) {
        // Row 0 stands for HRange.y and the bottom row for HRange.x: with 5 rows and an HRange of
        // 0 to 8, row 1 gives 3 · 8 / 4 = 6. A picture of one row is handled apart, as height − 1
        // would be a zero divisor.
        const int y = FirstDarkRow(pixels, x);
        if (y < 0)
            Heights.push_back(HRange.x);
        else if (height == 1)
            Heights.push_back(HRange.y);
        else
            Heights.push_back(static_cast<float>(height - y - 1) * (HRange.y - HRange.x) /
                                  static_cast<float>(height - 1) +
                              HRange.x);
    }
    Normalize();
    return true;
}

// Stretches the samples over the full width of HRange: 2, 4, 6 with a range of 0 to 8 have the
// factor 8 / 4 = 2 and become 0, 4, 8.
void SVAGradient::Normalize() {
    const float width = HRange.y - HRange.x;
    float min = Heights.empty() ? 0 : Heights[0];
    float max = min;
    for (size_t i = 1; i < Heights.size(); ++i) {
        if (Heights[i] < min)
            min = Heights[i];
        else if (Heights[i] > max)
            max = Heights[i];
    }
    // Equal samples, or none, have no spread to divide by; they become 0 and their common height
    // is lost.
    if (max == min) {
        Heights.assign(Heights.size(), 0.0f);
        HRange = {0, 0};
        return;
    }
    const float factor = width / (max - min);
    for (float& sample : Heights)
        sample = (sample - min) * factor;
    // Computed just as the highest sample was, so both carry the same rounding.
    HRange = {0, (max - min) * factor};
}

float SVAGradient::GetValue(float x) const {
    const size_t count = Heights.size();
    if (count < 2)
        return count == 0 ? 0.0f : Heights[0];
    if (x >= Range.y)
        return Heights.back();
    // Samples 0, 4, 8 over a Range of 0 to 10 lie 5 apart. For x = 7 the pair starts at sample 1,
    // and the result is 4 + 4 · 2 / 5 = 5.6.
    const float step = (Range.y - Range.x) / static_cast<float>(count - 1);
    const float inverseStep = 1.0f / step;
    const float d = x - Range.x;
    const float cells = d * inverseStep;
    // Truncated toward zero and kept on a pair of samples; the comparisons
    // also catch what no int can hold.
    const size_t last = count - 2;
    // The index stops at count − 2, so that e + 1 is still a sample.
    size_t e = 0;
    if (cells >= static_cast<float>(last))
        e = last;
    else if (cells >= 1.0f)
        e = static_cast<size_t>(cells);
    const float f = static_cast<float>(e) * step;
    if (std::fabs(x - f) <= SAMPLE_TOLERANCE)
        return Heights[e];
    return Heights[e] + (Heights[e + 1] - Heights[e]) * (d - f) * inverseStep;
}
