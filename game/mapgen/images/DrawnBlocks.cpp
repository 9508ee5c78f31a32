/*
 * Keeps one byte for each block of a picture, row after row, so that filters can pass over blocks
 * nothing was drawn on. Marking and lookup share the index blockY * nColumns + blockX, and the
 * neighbour test leans on the lookup's answer of false beyond the edges.
 */
#include "game/mapgen/images/DrawnBlocks.h"

#include <algorithm>
#include <cstddef>

namespace {

// Rounds up so that a partly covered last block counts: 32 pixels give 1 block, 33 give (33 + 31)
// / 32 = 2.
int BlocksOver(int pixels) {
    return pixels > 0 ? (pixels + CDrawnBlocks::BLOCK_SIDE - 1) / CDrawnBlocks::BLOCK_SIDE : 0;
}

}  // namespace

CDrawnBlocks::CDrawnBlocks(int width, int height)
    : nWidth(std::max(width, 0)),
      nHeight(std::max(height, 0)),
      nColumns(BlocksOver(width)),
      nRows(BlocksOver(height)),
      vDrawn(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0) {}

void CDrawnBlocks::MarkAll() { std::fill(vDrawn.begin(), vDrawn.end(), 1); }

void CDrawnBlocks::MarkRow(int y, int from, int to) {
    // Marks beyond the blocks would lie outside the picture.
    if (from > to || from < 0 || y < 0 || y / BLOCK_SIDE >= nRows || to / BLOCK_SIDE >= nColumns)
        return;
    const size_t row = static_cast<size_t>(y / BLOCK_SIDE) * static_cast<size_t>(nColumns);
    // The end of the fill is exclusive, hence the + 1: columns 30 to 70 mark blocks 0, 1 and 2.
    std::fill(vDrawn.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(from / BLOCK_SIDE)),
              vDrawn.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(to / BLOCK_SIDE) + 1),
              1);
}

bool CDrawnBlocks::IsDrawn(int blockX, int blockY) const {
    if (blockX < 0 || blockY < 0 || blockX >= nColumns || blockY >= nRows)
        return false;
    return vDrawn[static_cast<size_t>(blockY) * static_cast<size_t>(nColumns) +
                  static_cast<size_t>(blockX)] != 0;
}

bool CDrawnBlocks::IsNearDrawn(int blockX, int blockY) const {
    for (int y = blockY - 1; y <= blockY + 1; ++y)
        for (int x = blockX - 1; x <= blockX + 1; ++x)
            if (IsDrawn(x, y))
                return true;
    return false;
}
