/*
 * Stores each level's pixels in a vector of its own and answers 0 or null for a level number
 * outside the list.
 */
#include "outside/image/MultiLevelImage.h"

#include <cstddef>

uint32_t* CMultiLevelImage::AddLevel(int width, int height) {
    vLevels.push_back(
        {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))});
    // Later levels only move this vector, so the pointer stays good.
    return vLevels.back().pixels.data();
}

int CMultiLevelImage::GetLevelWidth(int level) { return HasLevel(level) ? vLevels[level].width : 0; }

int CMultiLevelImage::GetLevelHeight(int level) { return HasLevel(level) ? vLevels[level].height : 0; }

uint32_t* CMultiLevelImage::GetLevelPixels(int level) {
    return HasLevel(level) ? vLevels[level].pixels.data() : nullptr;
}
