/*
 * Blurs, modulates and stacks pictures by changing the pixels of the image passed in. The general
 * convolution builds its result in a second picture and copies it back, while the box blur gathers
 * row sums first and can then overwrite the image directly. Modulation and the masked copy share
 * the alpha test that picks inside pixels, and the copy can limit its reading to blocks known to
 * be drawn. Arguments are checked before the first pixel is written, so a refused call leaves the
 * image as it was.
 */
#include "game/mapgen/images/Filters.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/mapgen/images/PixelRows.h"

namespace {

// Worked out once per picture and shared by all its pixels. The sum is the divisor, so it must not
// be 0; the halves are the distance from the window's first cell to its centre.
struct SKernelRange {
    int halfX;
    int halfY;
    uint32_t sum;
};

// One output pixel: the window's coordinates are clamped into the picture,
// which leaves inner windows as they are and repeats the border outwards.
uint32_t FilterPixel(const CPixelRows& pixels, const CTArray2D<int32_t>& kernel, const SKernelRange& range,
                     int x, int y) {
    const int lastX = pixels.GetWidth() - 1;
    const int lastY = pixels.GetHeight() - 1;
    uint32_t result = pixels(x, y) & 0xFF000000;
    for (const int shift : COLOUR_SHIFTS) {
        // Sums wrap as 32-bit integers do, and a negative one divides as a
        // large unsigned value, which the limit then turns into 255.
        uint32_t total = 0;
        for (int j = 0; j < kernel.GetSizeY(); ++j) {
            // With halfY 1, the window of row 0 starts at row -1, which is read as row 0 again.
            const int row = std::clamp(y + j - range.halfY, 0, lastY);
            for (int i = 0; i < kernel.GetSizeX(); ++i) {
                const int column = std::clamp(x + i - range.halfX, 0, lastX);
                total += static_cast<uint32_t>(kernel(i, j)) * GetChannel(pixels(column, row), shift);
            }
        }
        // Weights 1, 2, 1 over channel values 10, 20, 30 give 80 / 4 = 20. Without the limit a
        // larger quotient would spill into the next channel's bits.
        result |= std::min(total / range.sum, 255u) << shift;
    }
    return result;
}

}  // namespace

bool ApplyFilter(IImage* image, const CTArray2D<int32_t>& kernel) {
    const int kernelX = kernel.GetSizeX();
    const int kernelY = kernel.GetSizeY();
    // Odd sides give the window a centre cell, so the result is not shifted.
    if (image == nullptr || kernelX < 1 || kernelY < 1 || kernelX % 2 == 0 || kernelY % 2 == 0)
        return false;
    SKernelRange range{kernelX / 2, kernelY / 2, 0};
    for (size_t i = 0; i < kernel.Count(); ++i)
        range.sum += static_cast<uint32_t>(kernel.Data()[i]);
    // Weights that cancel out, such as -1 and 1 among zeros, end here too, before they become a
    // division by zero.
    if (range.sum == 0)
        return false;
    const CPixelRows source(image);
    // The result needs a picture of its own: later windows still read the unfiltered values of
    // pixels already done.
    CRefPtr<IImage> filtered = MakeImage(source.GetWidth(), source.GetHeight());
    if (!filtered)
        return false;
    const CPixelRows target(filtered);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            target(x, y) = FilterPixel(source, kernel, range, x, y);
    return image->CopyFrom(filtered, 0, 0, 0);
}

bool ApplyBoxFilter(IImage* image, int size) {
    if (image == nullptr || size < 1 || size > MAX_BOX_FILTER_SIZE || size % 2 == 0 || !HasImageModule())
        return false;
    const CPixelRows pixels(image);
    const int width = pixels.GetWidth();
    const int height = pixels.GetHeight();
    const int half = size / 2;
    // At the widest size, 4095, the area times 255 is 4276101375, just below the 32-bit limit.
    const uint32_t area = static_cast<uint32_t>(size) * static_cast<uint32_t>(size);
    // Row sums of each channel over the window's width, edges repeated,
    // kept as running sums; then the same down the columns of those sums.
    constexpr size_t CHANNELS = std::size(COLOUR_SHIFTS);
    std::vector<uint32_t> rowSums(static_cast<size_t>(width) * static_cast<size_t>(height) * CHANNELS);
    // Gives the first of a pixel's adjacent channel sums, in the order of COLOUR_SHIFTS.
    auto rowSum = [&](int x, int y) {
        return &rowSums[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                        CHANNELS];
    };
    for (int y = 0; y < height; ++y) {
        uint32_t sums[CHANNELS] = {};
        // The window of column 0, built in full. With half 2 in a wide enough picture it takes
        // columns 0, 0, 0, 1 and 2.
        for (int i = -half; i <= half; ++i)
            for (size_t c = 0; c < CHANNELS; ++c)
                sums[c] += GetChannel(pixels(std::clamp(i, 0, width - 1), y), COLOUR_SHIFTS[c]);
        for (int x = 0; x < width; ++x) {
            std::copy(std::begin(sums), std::end(sums), rowSum(x, y));
            // Prepares the window of x + 1. With half 1, going from column 4 to 5 adds column 6
            // and drops column 3. The unsigned difference may wrap, but the sum comes out right.
            const uint32_t entering = pixels(std::min(x + half + 1, width - 1), y);
            const uint32_t leaving = pixels(std::max(x - half, 0), y);
            for (size_t c = 0; c < CHANNELS; ++c)
                sums[c] += GetChannel(entering, COLOUR_SHIFTS[c]) - GetChannel(leaving, COLOUR_SHIFTS[c]);
        }
    }
    // Starts only when the row sums are complete, since a window reaches rows below the current
    // one.
    for (int x = 0; x < width; ++x) {
        uint32_t sums[CHANNELS] = {};
        for (int j = -half; j <= half; ++j)
            for (size_t c = 0; c < CHANNELS; ++c)
                sums[c] += rowSum(x, std::clamp(j, 0, height - 1))[c];
        for (int y = 0; y < height; ++y) {
            uint32_t& pixel = pixels(x, y);
            uint32_t result = pixel & 0xFF000000;
            for (size_t c = 0; c < CHANNELS; ++c)
                result |= std::min(sums[c] / area, 255u) << COLOUR_SHIFTS[c];
            // Overwriting is harmless to later windows: they take their colours from rowSums, and
            // only the pixel's own alpha is read from the picture.
            pixel = result;
            const uint32_t* entering = rowSum(x, std::min(y + half + 1, height - 1));
            const uint32_t* leaving = rowSum(x, std::max(y - half, 0));
            for (size_t c = 0; c < CHANNELS; ++c)
                sums[c] += entering[c] - leaving[c];
        }
    }
    return true;
}

bool ModulateImage(IImage* image, IImage* noise, uint32_t alphaThreshold) {
    if (image == nullptr || !HasImageModule())
        return false;
    const CPixelRows tiles(noise);
    // Without noise pixels the count below would be 0 and the means could not be divided out.
    if (tiles.GetWidth() < 1 || tiles.GetHeight() < 1)
        return false;
    // 64 bits, because the channel sums of a large noise picture can pass the 32-bit range.
    uint64_t sums[3] = {};
    for (int y = 0; y < tiles.GetHeight(); ++y)
        for (int x = 0; x < tiles.GetWidth(); ++x)
            for (int c = 0; c < 3; ++c)
                sums[c] += GetChannel(tiles(x, y), COLOUR_SHIFTS[c]);
    const uint64_t count = static_cast<uint64_t>(tiles.GetWidth()) * static_cast<uint64_t>(tiles.GetHeight());
    uint32_t means[3];
    for (int c = 0; c < 3; ++c)
        means[c] = static_cast<uint32_t>(sums[c] / count);
    const CPixelRows pixels(image);
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            uint32_t& pixel = pixels(x, y);
            if (!IsInside(pixel, alphaThreshold))
                continue;
            // The noise repeats from the top left corner: with tiles 64 wide, column 130 reads
            // noise column 2.
            const uint32_t tile = tiles(x % tiles.GetWidth(), y % tiles.GetHeight());
            // Starting from the pixel itself carries over its alpha and the channels skipped
            // below.
            uint32_t result = pixel;
            for (int c = 0; c < 3; ++c) {
                // Means are cut to whole numbers, so a channel averaging less than 1 is skipped as
                // well.
                if (means[c] == 0)
                    continue;
                const int shift = COLOUR_SHIFTS[c];
                // Multiplying before dividing keeps precision. With a mean of 100, noise 150 turns
                // 80 into 120, while noise 250 would turn 200 into 500 and is held at 255.
                const uint32_t value =
                    std::min(GetChannel(tile, shift) * GetChannel(pixel, shift) / means[c], 255u);
                result = (result & ~(0xFFu << shift)) | value << shift;
            }
            pixel = result;
        }
    return true;
}

bool CopyOpaquePixels(IImage* destination, IImage* source, uint32_t alphaThreshold) {
    // Default blocks are those of a 0 by 0 picture, so they fit no source that has pixels and the
    // whole picture is read.
    return CopyOpaquePixels(destination, source, alphaThreshold, CDrawnBlocks());
}

bool CopyOpaquePixels(IImage* destination, IImage* source, uint32_t alphaThreshold,
                      const CDrawnBlocks& drawn) {
    if (destination == nullptr || !HasImageModule())
        return false;
    const CPixelRows target(destination);
    const CPixelRows from(source);
    if (source == nullptr || !from.Covers(target))
        return false;
    const auto copyRun = [&](int y, int first, int last) {
        // Runs are measured on the source, which may be wider than the destination, so they are
        // cut at the destination's width.
        for (int x = first; x < std::min(last, target.GetWidth()); ++x)
            if (IsInside(from(x, y), alphaThreshold))
                target(x, y) = from(x, y);
    };
    // At a threshold of 0 the undrawn pixels are inside as well.
    const bool everywhere = alphaThreshold == 0 || !drawn.Fits(from.GetWidth(), from.GetHeight());
    for (int y = 0; y < target.GetHeight(); ++y) {
        if (everywhere)
            copyRun(y, 0, target.GetWidth());
        else
            drawn.ForEachDrawnRun(y, [&](int first, int last) { copyRun(y, first, last); });
    }
    return true;
}
