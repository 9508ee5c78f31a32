#pragma once
// Where a picture made black has been drawn on, by square blocks: every pixel
// of a block that is not marked is still 0. A filter for which 0 is not
// inside passes such a block over unread, which matters for the minimap's
// large and mostly empty layers: their memory is taken only where it is
// touched, and reading touches it as writing does.

#include <cstdint>
#include <vector>

class CDrawnBlocks {
public:
    static constexpr int BLOCK_SIDE = 32;

    CDrawnBlocks() = default;
    // No block of a picture of that size is drawn.
    CDrawnBlocks(int width, int height);

    // Whether the blocks are those of a picture of that size.
    bool Fits(int width, int height) const { return width == nWidth && height == nHeight; }

    void MarkAll();
    // Marks the blocks under columns from..to (both included) of row y;
    // nothing for columns or a row outside the picture.
    void MarkRow(int y, int from, int to);
    void Mark(int x, int y) { MarkRow(y, x, x); }

    // Block (blockX, blockY), counted in blocks; false outside the picture.
    bool IsDrawn(int blockX, int blockY) const;
    // Whether the block or one of its eight neighbours is drawn.
    bool IsNearDrawn(int blockX, int blockY) const;
    // Blocks a row and a column of the picture.
    int GetColumns() const { return nColumns; }
    int GetRows() const { return nRows; }

    // Calls visit(from, to) for each run of columns of pixel row y that
    // lies in drawn blocks, `to` excluded.
    template <class Visit>
    void ForEachDrawnRun(int y, Visit visit) const {
        const int blockY = y / BLOCK_SIDE;
        for (int blockX = 0; blockX < nColumns;) {
            if (!IsDrawn(blockX, blockY)) {
                ++blockX;
                continue;
            }
            const int from = blockX * BLOCK_SIDE;
            while (blockX < nColumns && IsDrawn(blockX, blockY))
                ++blockX;
            visit(from, blockX * BLOCK_SIDE < nWidth ? blockX * BLOCK_SIDE : nWidth);
        }
    }

private:
    int nWidth = 0;
    int nHeight = 0;
    int nColumns = 0;
    int nRows = 0;
    std::vector<uint8_t> vDrawn;
};
