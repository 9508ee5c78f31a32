#include "ui/masks/UIMask.h"

#include <utility>

#include "base/KavioBinding.h"
#include "base/TGAHeader.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"

namespace {

constexpr int ALPHA_SHIFT = 24;
// A mask lies texel for texel over its window's texture, and the engine
// takes textures of at most 8192 a side where the device names no limit:
// the texels of a mask past that square lie under no window.
constexpr int64_t MAX_MASK_SIDE = 8192;
constexpr int64_t MAX_MASK_PIXELS = MAX_MASK_SIDE * MAX_MASK_SIDE;

std::string FileName(const std::string& name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* extension = vars != nullptr ? vars->GetVar(MASK_EXTENSION_VARIABLE) : nullptr;
    return name + (extension != nullptr ? extension : "");
}

}  // namespace

void CUIMask::SwapData(ISharedResource* other) {
    auto* mask = dynamic_cast<CUIMask*>(other);
    if (mask == nullptr || mask == this)
        return;
    std::swap(vBytes, mask->vBytes);
    std::swap(nWidth, mask->nWidth);
    std::swap(nHeight, mask->nHeight);
}

bool CUIMask::Load(int /*flag*/) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (storage == nullptr || images == nullptr)
        return false;
    CRefPtr<IDataStream> stream = storage->OpenStream(FileName(sName).c_str(), STREAM_ACCESS_READ);
    CRefPtr<IImage> picture =
        stream && TGAPictureFits(stream, MAX_MASK_PIXELS) ? images->LoadTGA(stream) : nullptr;
    if (!picture)
        return false;
    const int width = picture->GetWidth();
    const int height = picture->GetHeight();
    const uint32_t* pixels = picture->GetPixels();
    // Sizes from a file: a picture of no pixels, or more than memory holds,
    // is refused and the mask keeps what it had.
    const int64_t count = static_cast<int64_t>(width) * height;
    if (width <= 0 || height <= 0 || pixels == nullptr || static_cast<uint64_t>(count) > vBytes.max_size())
        return false;
    if (width != nWidth || height != nHeight) {
        vBytes.assign(static_cast<size_t>(count), 0);
        nWidth = width;
        nHeight = height;
    }
    for (size_t i = 0; i < vBytes.size(); ++i)
        vBytes[i] = static_cast<uint8_t>(pixels[i] >> ALPHA_SHIFT);
    return true;
}

const SMaskPixels* CUIMask::GetMaskData() {
    oPixels = {vBytes.empty() ? nullptr : vBytes.data(), nWidth, nHeight};
    return &oPixels;
}

void CUIMask::ClearContents() {
    sName.clear();
    vBytes = {};
    nWidth = 0;
    nHeight = 0;
}
