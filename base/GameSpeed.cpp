/*
 * Looks a speed name up in a small table of codes, positive for faster and negative for slower
 * speeds.
 */
#include "base/GameSpeed.h"

#include <string_view>

namespace {

struct SSpeedName {
    std::string_view name;
    int code;
};

constexpr SSpeedName SPEEDS[] = {{"VeryFast", 4}, {"Fast", 2}, {"Slow", -2}, {"VerySlow", -4}};

}  // namespace

int SpeedCodeFromName(const char* name) {
    for (const SSpeedName& speed : SPEEDS) {
        if (speed.name == name)
            return speed.code;
    }
    return 0;
}
