#include "game/database/stats/Array2D.h"

#include <algorithm>

#include "game/database/stats/ByteBuffer.h"
#include "kavio/IDataTree.h"

namespace {

// Whether each of the items 1 to sizeY holds a row of sizeX bytes. The grid
// is sized by the data that is there: sizes that no text backs would have a
// small record take any memory it names.
bool RowsHoldGrid(IDataTree* tree, int sizeX, int sizeY) {
    for (int y = 1; y <= sizeY; ++y)
        if (!tree->StartContainerElement(y) || tree->GetStringLength() / 2 < sizeX)
            return false;
    return true;
}

void ReadGrid(IDataTree* tree, const char* name, CArray2D& grid) {
    const int count = tree->CountContainerElements(name);
    if (count < 2 || !tree->StartContainerElement(0))
        return;
    int sizeX = 0, sizeY = 0;
    tree->DataChunkInt("size_x", &sizeX);
    tree->DataChunkInt("size_y", &sizeY);
    if (sizeX < 0 || sizeY < 0 || sizeY > count - 1 || !RowsHoldGrid(tree, sizeX, sizeY))
        return;
    grid.SetSizes(sizeX, sizeY);
    for (int y = 0; y < sizeY; ++y)
        if (tree->StartContainerElement(y + 1))
            tree->DataChunkRaw(grid.Row(y), sizeX);
}

void WriteGrid(IDataTree* tree, CArray2D& grid) {
    int sizeX = grid.GetSizeX(), sizeY = grid.GetSizeY();
    if (!tree->StartContainerElement(0))
        return;
    tree->DataChunkInt("size_x", &sizeX);
    tree->DataChunkInt("size_y", &sizeY);
    for (int y = 0; y < sizeY; ++y)
        if (tree->StartContainerElement(y + 1))
            tree->DataChunkRaw(grid.Row(y), sizeX);
}

}  // namespace

void CArray2D::SetSizes(int sizeX, int sizeY) {
    nSizeX = std::max(sizeX, 0);
    nSizeY = std::max(sizeY, 0);
    vCells.assign(static_cast<size_t>(nSizeX) * static_cast<size_t>(nSizeY), 0);
}

void CArray2D::AddTo(CByteBuffer& buffer) const { buffer.AddBytes(vCells.data(), vCells.size()); }

void SerializeGrid(IDataTree* tree, const char* name, CArray2D& grid) {
    if (!tree->StartContainerChunk(name))
        return;
    if (tree->IsReading())
        ReadGrid(tree, name, grid);
    else
        WriteGrid(tree, grid);
    tree->FinishContainerChunk();
}
