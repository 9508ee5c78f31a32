// The fog of war: the picture arrives in pieces of whole map rows, bottom
// row first, and is shown once it is complete.

#include <climits>

#include "ui/controls/minimap/LockedTexture.h"
#include "ui/controls/minimap/UIMiniMap.h"

bool CUIMiniMap::UpdateWarFog(const unsigned char* cells, int count) {
    if (!IsMapActive() || count <= 0 || cells == nullptr)
        return false;
    const int64_t cellCount = int64_t{nMapWidth} * nMapHeight;
    if (nFogProgress < cellCount) {
        CLockedTexture pixels(pFogTexture);
        // One that could not be emptied when it was made is emptied at the
        // first chance, so that the rows that never came show no stray pixels.
        if (!oFogFill.texture && pixels.HasPixels()) {
            pixels.Fill(vPalette[0]);
            oFogFill.texture = true;
        }
        // Map row 0 lies at the picture's bottom; the texture's rows run
        // downward from its top.
        const int64_t firstRow = int64_t{nMapHeight} - nFogProgress / nMapWidth - 1;
        const int rows = count / nMapWidth;
        for (int row = 0; row < rows; ++row) {
            const int64_t textureRow = firstRow - row;
            if (textureRow < 0 || textureRow >= pixels.Height())
                continue;
            const unsigned char* rowCells = cells + static_cast<int64_t>(row) * nMapWidth;
            for (int column = 0; column < nMapWidth; ++column) {
                // An index past the palette has no colour: the cell keeps its own.
                if (rowCells[column] < PALETTE_SIZE)
                    pixels.Set(column, textureRow, vPalette[rowCells[column]]);
            }
        }
        const int64_t progress = int64_t{nFogProgress} + count;
        nFogProgress = progress > INT_MAX ? INT_MAX : static_cast<int>(progress);
    }
    if (nFogProgress < cellCount)
        return false;
    bFogDirty = true;
    nFogProgress = 0;
    return true;
}
