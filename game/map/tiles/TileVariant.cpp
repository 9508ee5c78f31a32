/*
 * Turns one random draw into a choice among variant ranges.
 */
#include "game/map/tiles/TileVariant.h"

#include "platform/crt/Rand.h"

const STileIndexDesc* ChooseTileVariant(const std::vector<STileIndexDesc>& variants) {
    if (variants.empty())
        return nullptr;
    const int draw = NCrt::rand() % 10000;
    const auto place = static_cast<float>(draw * 0.01);
    for (const STileIndexDesc& variant : variants) {
        // Ranges 0..50 and 50..100 both hold draw 5000; the earlier one wins.
        if (variant.start <= place && place <= variant.end)
            return &variant;
    }
    return &variants.front();
}
