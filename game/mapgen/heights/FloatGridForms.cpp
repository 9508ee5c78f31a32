/*
 * Stores and loads a grid of floats, either as binary chunks or as items of a data tree. Each
 * public function opens the grid's chunk or container, picks the reading or writing helper by the
 * mode and closes it again, so the helpers rely on it being open. Loading takes the sizes first,
 * weighs them against the data present, and only then copies elements straight into the grid's
 * memory.
 */
#include "game/mapgen/heights/FloatGridForms.h"

#include <cstdint>

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_SIZE_X = 1;
constexpr ChunkID CHUNK_SIZE_Y = 2;
constexpr ChunkID CHUNK_ELEMENTS = 3;

constexpr int FLOAT_BYTES = static_cast<int>(sizeof(float));

// The limit also keeps the byte counts below within an int: 4096 · 4096 · 4 is 67,108,864.
bool FitsSide(int side) { return side >= 0 && side <= MAX_FLOAT_GRID_SIDE; }

// Both sides fit, so the product stays far inside an int.
int RowBytes(const CTArray2D<float>& grid) { return grid.GetSizeX() * FLOAT_BYTES; }

void ReadFloatGrid(IStructureSaver* saver, CTArray2D<float>& grid) {
    int32_t sizeX = 0, sizeY = 0;
    SerializeRaw4(saver, CHUNK_SIZE_X, &sizeX);
    SerializeRaw4(saver, CHUNK_SIZE_Y, &sizeY);
    if (!FitsSide(sizeX) || !FitsSide(sizeY)) {
        grid.Clear();
        return;
    }
    const int length = sizeX * sizeY * FLOAT_BYTES;
    // A 3 by 2 grid needs 24 bytes. A shorter chunk empties the grid, while a longer one is
    // accepted and only the needed bytes are asked for.
    if (length > 0 && length > saver->GetChunkLength(CHUNK_ELEMENTS)) {
        grid.Clear();
        return;
    }
    if (sizeX != grid.GetSizeX() || sizeY != grid.GetSizeY())
        grid.SetSizes(sizeX, sizeY);
    if (length > 0)
        saver->DataChunk(CHUNK_ELEMENTS, grid.Data(), length);
}

void WriteFloatGrid(IStructureSaver* saver, CTArray2D<float>& grid) {
    int32_t sizeX = grid.GetSizeX(), sizeY = grid.GetSizeY();
    SerializeRaw4(saver, CHUNK_SIZE_X, &sizeX);
    SerializeRaw4(saver, CHUNK_SIZE_Y, &sizeY);
    if (grid.Count() > 0)
        saver->DataChunk(CHUNK_ELEMENTS, grid.Data(), static_cast<int>(grid.Count()) * FLOAT_BYTES);
}

float* Row(CTArray2D<float>& grid, int y) { return grid.Data() + static_cast<size_t>(y) * grid.GetSizeX(); }

void ReadTreeFloatGrid(IDataTree* tree, int items, CTArray2D<float>& grid) {
    grid.Clear();
    int sizeX = 0, sizeY = 0;
    if (tree->StartContainerElement(0)) {
        SerializeTreeInt(tree, "size_x", sizeX);
        SerializeTreeInt(tree, "size_y", sizeY);
    }
    if (!FitsSide(sizeX) || !FitsSide(sizeY) || (sizeX == 0 && sizeY == 0))
        return;
    // Two hexadecimal digits a byte.
    const int rowBytes = sizeX * FLOAT_BYTES;
    // Besides testing the length, this moves the tree to the row's item, which is why the copying
    // loop calls it again right before reading. A row of 3 floats takes 12 bytes, so 24 digits.
    const auto isWholeRow = [&](int y) {
        return tree->StartContainerElement(y + 1) && tree->GetStringLength() == rowBytes * 2;
    };
    // A missing or damaged row stays 0, but the grid takes no more memory
    // than the text of its whole rows: at least half of them must be there.
    int wholeRows = 0;
    // Item 0 holds the sizes, so a container of n items has at most n − 1 rows.
    for (int y = 0; y < sizeY && y + 1 < items; ++y)
        wholeRows += isWholeRow(y) ? 1 : 0;
    // Of five rows, two whole ones are too few (4 < 5) and three are enough (6 ≥ 5). On refusal
    // the grid stays empty, as it was cleared at the start.
    if (2 * wholeRows < sizeY)
        return;
    grid.SetSizes(sizeX, sizeY);
    for (int y = 0; y < sizeY && y + 1 < items; ++y)
        if (isWholeRow(y))
            tree->DataChunkRaw(Row(grid, y), rowBytes);
}

void WriteTreeFloatGrid(IDataTree* tree, CTArray2D<float>& grid) {
    int sizeX = grid.GetSizeX(), sizeY = grid.GetSizeY();
    if (tree->StartContainerElement(0)) {
        SerializeTreeInt(tree, "size_x", sizeX);
        SerializeTreeInt(tree, "size_y", sizeY);
    }
    for (int y = 0; y < sizeY; ++y)
        if (tree->StartContainerElement(y + 1))
            tree->DataChunkRaw(Row(grid, y), RowBytes(grid));
}

}  // namespace

void SerializeFloatGrid(IStructureSaver* saver, ChunkID chunk, CTArray2D<float>& grid) {
    if (!saver->StartChunk(chunk))
        return;
    if (saver->IsReading())
        ReadFloatGrid(saver, grid);
    else
        WriteFloatGrid(saver, grid);
    saver->FinishChunk();
}

void SerializeTreeFloatGrid(IDataTree* tree, const char* name, CTArray2D<float>& grid) {
    if (!tree->StartContainerChunk(name))
        return;
    if (!tree->IsReading()) {
        WriteTreeFloatGrid(tree, grid);
    } else {
        const int items = tree->CountContainerElements(name);
        if (items >= 2)
            ReadTreeFloatGrid(tree, items, grid);
    }
    tree->FinishContainerChunk();
}
