#pragma once
// Row-by-row access to the pixels of a picture of the image module: row i
// of the accessor is the first pixel of the picture's row i (rows of width
// 32-bit pixels, the first row first). The minimap code reads and writes
// pictures through it beside the shade range of the heights.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "outside/image/IImage.h"

class CImageAccessor {
public:
    // Holds a reference to the image and points the rows into its pixels;
    // null, or an image without pixels, leaves no rows.
    void Attach(IImage* image);

    IImage* GetImage() const { return pImage; }
    size_t GetRowCount() const { return vRows.size(); }
    // The first pixel of a row; 0 <= row < GetRowCount().
    uint32_t* operator[](size_t row) const { return vRows[row]; }

private:
    CRefPtr<IImage> pImage;
    std::vector<uint32_t*> vRows;
};
