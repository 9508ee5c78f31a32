#pragma once
// The image module's pictures: a plain pixel array, and the texture format
// that ConvertImage tagged it with for SaveDDS (0 for none).

#include <vector>

#include "outside/image/IImage.h"

class CImage : public CTRefCount<IImage> {
public:
    CImage(int width, int height, int textureFormat = 0);

    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Fill(uint32_t colour) override;
    uint32_t* GetPixels() override { return vPixels.data(); }
    IImage* Duplicate() override;
    bool CopyFrom(IImage* source, int x, int y, int flags) override;

    int GetTextureFormat() const { return nTextureFormat; }

private:
    int nWidth;
    int nHeight;
    int nTextureFormat;
    std::vector<uint32_t> vPixels;
};
