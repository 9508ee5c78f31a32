#pragma once
// The per-pixel hit shape of a sprite, row by row: each row holds ascending
// boundary values of spans (values 0 and 1 bound the first span, 2 and 3 the
// second...), both ends inside the span. All rows' values lie in one array;
// where each row's values begin is rebuilt from the rows' counts.
//
// Saved form: chunk 1 value count, chunk 2 row count, chunk 3 the values
// (16 bits each), chunk 4 the rows' counts (8 bits each); chunks 3 and 4 are
// written also when empty.

#include <cstdint>
#include <vector>

#include "kavio/IStructureSaver.h"

class SSpanMask {
public:
    int GetValueCount() const { return static_cast<int>(vValues.size()); }
    int GetRowCount() const { return static_cast<int>(vRowCounts.size()); }

    // Whether (column, row) lies inside a span; false for a row outside the
    // mask. Only the row's own values are read.
    bool Hit(int16_t column, int16_t row) const;

    // Reading: false, with the mask as it was, when a count is below 0 or
    // past the bytes of its chunk, or the rows' counts do not add up to the
    // value count.
    bool Read(IStructureSaver* saver);
    void Write(IStructureSaver* saver);

    bool operator==(const SSpanMask&) const = default;

private:
    void RebuildRowStarts();

    std::vector<uint16_t> vValues;
    std::vector<int32_t> vRowStarts;
    std::vector<uint8_t> vRowCounts;
};
