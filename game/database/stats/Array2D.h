#pragma once
// A two-dimensional grid of bytes, row after row: the passability and
// visibility masks of objects. In XML it is a container whose item 0 holds
// the numbers "size_x" and "size_y" and whose items 1 to size_y each hold
// one row as hexadecimal text.

#include <cstddef>
#include <cstdint>
#include <vector>

class CByteBuffer;
class IDataTree;

class CArray2D {
public:
    // A zero-filled grid of the sizes; negative sizes give an empty grid.
    void SetSizes(int sizeX, int sizeY);
    int GetSizeX() const { return nSizeX; }
    int GetSizeY() const { return nSizeY; }
    // Row y, 0 <= y < GetSizeY().
    uint8_t* Row(int y) { return vCells.data() + static_cast<size_t>(y) * static_cast<size_t>(nSizeX); }
    const uint8_t* Row(int y) const {
        return vCells.data() + static_cast<size_t>(y) * static_cast<size_t>(nSizeX);
    }
    // Appends the bytes row by row.
    void AddTo(CByteBuffer& buffer) const;

private:
    std::vector<uint8_t> vCells;
    int nSizeX = 0;
    int nSizeY = 0;
};

// Reading makes the grid anew in the size read. A container of fewer than
// two items, or sizes its rows do not fill (negative, more rows than items,
// a row shorter than size_x bytes), leaves the grid as it was.
void SerializeGrid(IDataTree* tree, const char* name, CArray2D& grid);
