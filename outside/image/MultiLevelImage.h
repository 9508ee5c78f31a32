#pragma once
// The image module's textures: the levels LoadTexture decoded, largest first.

#include <vector>

#include "outside/image/IMultiLevelImage.h"

class CMultiLevelImage : public CTRefCount<IMultiLevelImage> {
public:
    // Adds the next smaller level and returns its width * height pixels.
    uint32_t* AddLevel(int width, int height);

    int GetLevelCount() override { return static_cast<int>(vLevels.size()); }
    int GetLevelWidth(int level) override;
    int GetLevelHeight(int level) override;
    uint32_t* GetLevelPixels(int level) override;

private:
    struct SLevel {
        int width;
        int height;
        std::vector<uint32_t> pixels;
    };

    bool HasLevel(int level) const { return level >= 0 && level < static_cast<int>(vLevels.size()); }

    std::vector<SLevel> vLevels;
};
