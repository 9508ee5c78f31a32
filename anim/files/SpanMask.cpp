/*
 * Tests points against rows of sorted span boundaries and moves such masks through a chunk saver.
 * Reading fills local vectors, checks them against each other and only then swaps them in. The row
 * starts are not stored: they are running sums of the row counts, rebuilt after a successful read,
 * and the hit test relies on them matching the counts.
 */
#include "anim/files/SpanMask.h"

#include <cstddef>

#include "base/ChunkArrays.h"

namespace {

constexpr ChunkID CHUNK_MASK_VALUE_COUNT = 1;
constexpr ChunkID CHUNK_MASK_ROW_COUNT = 2;
constexpr ChunkID CHUNK_MASK_VALUES = 3;
constexpr ChunkID CHUNK_MASK_ROW_COUNTS = 4;

// Summed in 64 bits, so the total cannot wrap round and match the value count by accident.
int64_t SumOf(const std::vector<uint8_t>& counts) {
    int64_t sum = 0;
    for (uint8_t count : counts)
        sum += count;
    return sum;
}

}  // namespace

bool SSpanMask::Hit(int16_t column, int16_t row) const {
    if (row < 0 || row >= GetRowCount())
        return false;
    const auto start = static_cast<size_t>(vRowStarts[static_cast<size_t>(row)]);
    const int count = vRowCounts[static_cast<size_t>(row)];
    // With the values 2, 5, 9, 12, column 7 stops at 9 (index 2, even) and is outside; column 10
    // stops at 12 (index 3, odd) and is inside.
    for (int i = 0; i < count; ++i) {
        // The stored bits are taken as signed to compare with a signed column: 0xFFFF counts as
        // -1.
        const auto value = static_cast<int16_t>(vValues[start + static_cast<size_t>(i)]);
        if (value == column)
            return true;
        // Past the column: inside a span when an odd value closes it.
        if (value > column)
            return i % 2 == 1;
    }
    return false;
}

bool SSpanMask::Read(IStructureSaver* saver) {
    std::vector<uint16_t> values;
    std::vector<uint8_t> rowCounts;
    if (!ReadCountedRecords(saver, CHUNK_MASK_VALUE_COUNT, CHUNK_MASK_VALUES, values) ||
        !ReadCountedRecords(saver, CHUNK_MASK_ROW_COUNT, CHUNK_MASK_ROW_COUNTS, rowCounts) ||
        SumOf(rowCounts) != static_cast<int64_t>(values.size()))
        return false;
    vValues.swap(values);
    vRowCounts.swap(rowCounts);
    RebuildRowStarts();
    return true;
}

void SSpanMask::Write(IStructureSaver* saver) {
    auto valueCount = static_cast<int32_t>(vValues.size());
    auto rowCount = static_cast<int32_t>(vRowCounts.size());
    saver->DataChunk(CHUNK_MASK_VALUE_COUNT, &valueCount, sizeof(valueCount));
    saver->DataChunk(CHUNK_MASK_ROW_COUNT, &rowCount, sizeof(rowCount));
    WriteRecordBytes(saver, CHUNK_MASK_VALUES, vValues);
    WriteRecordBytes(saver, CHUNK_MASK_ROW_COUNTS, vRowCounts);
}

void SSpanMask::RebuildRowStarts() {
    vRowStarts.resize(vRowCounts.size());
    int32_t start = 0;
    for (size_t row = 0; row < vRowCounts.size(); ++row) {
        // Counts 2, 0, 4 give starts 0, 2, 2; an empty row shares its start with the next one,
        // which does no harm as its count stops the search.
        vRowStarts[row] = start;
        start += vRowCounts[row];
    }
}
