/*
 * Reads a picture's size through its row table and gets new pictures from the registered image
 * processor.
 */
#include "game/mapgen/images/PixelRows.h"

#include "base/KavioBinding.h"
#include "outside/image/IImageProcessor.h"

CPixelRows::CPixelRows(IImage* image) {
    oAccessor.Attach(image);
    // Leaving here keeps both sizes at 0 and avoids asking a null picture for its width.
    if (oAccessor.GetRowCount() == 0)
        return;
    nWidth = image->GetWidth();
    nHeight = static_cast<int>(oAccessor.GetRowCount());
}

CRefPtr<IImage> MakeImage(int width, int height) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (images == nullptr)
        return nullptr;
    return images->CreateImage(width, height);
}

bool HasImageModule() { return FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR) != nullptr; }
