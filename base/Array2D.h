#pragma once
// A two-dimensional grid of elements: size x columns by size y rows, the rows
// one after another in one block, so element (x, y) lies at y * size x + x.
// The terrain's patches, tile words and altitude vertices are kept this way
// (the map checksum walks the block in that order), and so are the key
// tables of mesh animations, a row per track.

#include <cstddef>
#include <vector>

template <class T>
class CTArray2D {
public:
    int GetSizeX() const { return nSizeX; }
    int GetSizeY() const { return nSizeY; }
    bool IsEmpty() const { return vElements.empty(); }

    // Frees the block and makes a new one of the sizes, every element from
    // `fill`. Sizes below 0 count as 0.
    void SetSizes(int sizeX, int sizeY, const T& fill = T{}) {
        nSizeX = sizeX > 0 ? sizeX : 0;
        nSizeY = sizeY > 0 ? sizeY : 0;
        std::vector<T> elements(static_cast<size_t>(nSizeX) * static_cast<size_t>(nSizeY), fill);
        vElements.swap(elements);
    }
    // Frees the block; both sizes become 0.
    void Clear() {
        std::vector<T>().swap(vElements);
        nSizeX = 0;
        nSizeY = 0;
    }

    // Column x of row y; 0 <= x < size x, 0 <= y < size y.
    T& operator()(int x, int y) { return vElements[Index(x, y)]; }
    const T& operator()(int x, int y) const { return vElements[Index(x, y)]; }
    // The whole block, size x * size y elements in row order.
    T* Data() { return vElements.data(); }
    const T* Data() const { return vElements.data(); }
    size_t Count() const { return vElements.size(); }

    bool operator==(const CTArray2D&) const = default;

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(nSizeX) + static_cast<size_t>(x);
    }

    std::vector<T> vElements;
    int nSizeX = 0;
    int nSizeY = 0;
};
