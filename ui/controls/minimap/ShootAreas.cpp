// The shoot areas' colours by type and their sectors' angles.

#include "ui/controls/minimap/ShootAreas.h"

#include <iterator>
#include <numbers>

namespace {

constexpr SShootAreaColours GREEN = {0xF0F0, 0xF0F0};
constexpr SShootAreaColours BLUE = {0xF00A, 0xF00A};
// By type; type 2 has none.
constexpr const SShootAreaColours* AREA_COLOURS[] = {&GREEN, &BLUE, nullptr, &GREEN};

constexpr double ANGLE_STEPS = 65536.0;

}  // namespace

const SShootAreaColours* FindShootAreaColours(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(std::size(AREA_COLOURS)))
        return nullptr;
    return AREA_COLOURS[type];
}

double SectorDirection(uint16_t angle) {
    return angle * 2 * std::numbers::pi / ANGLE_STEPS + std::numbers::pi / 2;
}
