#include "game/map/heights/ImageAccessor.h"

void CImageAccessor::Attach(IImage* image) {
    pImage = image;
    // The rows of an earlier image would point into pixels that may be gone.
    vRows.clear();
    if (image == nullptr)
        return;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    uint32_t* pixels = image->GetPixels();
    if (pixels == nullptr || width < 0 || height <= 0)
        return;
    vRows.resize(static_cast<size_t>(height));
    for (size_t row = 0; row < vRows.size(); ++row)
        vRows[row] = pixels + row * static_cast<size_t>(width);
}
