#pragma once
// The image module's pictures: a plain pixel array, and the texture format
// that ConvertImage tagged it with for SaveDDS (0 for none). A new picture is
// black; its pixels come from the system as zero pages, so that a large
// picture costs memory only where it is written.

#include <cstdlib>
#include <memory>

#include "outside/image/IImage.h"

class CImage : public CTRefCount<IImage> {
public:
    CImage(int width, int height, int textureFormat = 0);

    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Fill(uint32_t colour) override;
    // Null for a picture without pixels.
    uint32_t* GetPixels() override { return pPixels.get(); }
    IImage* Duplicate() override;
    bool CopyFrom(IImage* source, int x, int y, int flags) override;

    int GetTextureFormat() const { return nTextureFormat; }

private:
    int nWidth;
    int nHeight;
    int nTextureFormat;
    struct SFree {
        void operator()(uint32_t* pixels) const { std::free(pixels); }
    };
    std::unique_ptr<uint32_t[], SFree> pPixels;

    size_t Count() const;
};
