#pragma once
// A height profile: samples at equal steps over a range of positions. The
// generator makes one from a profile picture, then sweeps it round a centre
// into height patterns (SVAPattern).
//
// Binary: chunk 1 the samples (inside it, chunk 1 their count and chunk 2
// their floats, left out when there are none), chunk 2 Range, chunk 3 HRange
// (8 bytes each, x then y). XML: "Heights" a container of items each holding
// one sample as "data", "Range" and "HRange" each with "x" and "y".

#include <vector>

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "outside/image/IImage.h"

struct SVAGradient {
    std::vector<float> Heights;  // samples from Range.x to Range.y
    CVec2 Range{0, 0};           // first and last sample's position
    CVec2 HRange{0, 0};          // lowest and highest height the samples span

    SVAGradient() = default;
    SVAGradient(const SVAGradient&) = default;
    SVAGradient& operator=(const SVAGradient&) = default;
    virtual ~SVAGradient() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    // One sample per column of the picture: the height of the column's first
    // dark pixel (blue, green and red each below 128) counted from the
    // bottom row, scaled into `hRange`; HRange.x for a column without one.
    // Then normalised. The picture is held while it is read; null gives no
    // samples. Always true.
    bool CreateFromImage(IImage* image, const CVec2& range, const CVec2& hRange);
    // Moves the lowest sample to 0 and stretches the samples so that they
    // span HRange's former width, which becomes (0, width). Samples that are
    // all equal, or none, make a flat profile: every sample 0, HRange (0, 0).
    void Normalize();
    // The profile at position x, interpolated between the two samples round
    // it. A position at or past Range.y gives the last sample; one sample
    // gives that sample, none gives 0.
    float GetValue(float x) const;
};
