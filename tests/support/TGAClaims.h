#pragma once
// Checks that a use of TGA pictures refuses, before decoding, a run-length
// file whose few bytes claim more pixels than the use takes: the refusal is
// said on the debugger with the sizes, and the heap holds no more than a few
// times the file while the use runs (in the sanitizer's builds, which count
// it).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "outside/image/IImageProcessor.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/TGAFiles.h"

// One past a use's square of `side` in width, one in height, and the largest
// picture any file may claim.
struct STGAClaim {
    int width;
    int height;
};
inline std::vector<STGAClaim> ClaimsPastSide(int side) {
    return {{side + 1, side}, {side, side + 1}, {MAX_IMAGE_SIZE, MAX_IMAGE_SIZE}};
}

// `place(file)` puts the file where the use finds it; `use()` runs the use.
// `slack` is the heap the use takes beside the file.
template <class Place, class Use>
void ExpectClaimsRefusedUndecoded(int side, uint8_t grey, int64_t slack, Place place, Use use) {
    for (const STGAClaim& claim : ClaimsPastSide(side)) {
        const std::string sizes = std::to_string(claim.width) + " x " + std::to_string(claim.height);
        SCOPED_TRACE(sizes);
        const Bytes file = RunLengthGreyTGA(claim.width, claim.height, grey);
        place(file);
        const CDebugOutputCapture debug;
        const CHeapMeter meter;
        use();
        EXPECT_NE(debug.Text().find(sizes + " pixels refused"), std::string::npos) << debug.Text();
        if (CHeapMeter::IsAvailable()) {
            EXPECT_LT(meter.Peak(), 3 * static_cast<int64_t>(file.size()) + slack);
        }
    }
}
