/*
 * Computes a display gamma ramp from brightness, contrast and gamma settings. Each is limited to
 * -1 to 1 and halved, then gamma bends the curve, contrast steepens it and brightness shifts it.
 */
#include "kavio/options/GammaRamp.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

// How far the contrast steepens the curve, and how much the gamma bends it;
// positive settings act harder than negative ones.
constexpr float CONTRAST_GAIN = 4.0f;
constexpr float GAMMA_GAIN_UP = 5.0f;
constexpr float GAMMA_GAIN_DOWN = 0.5f;

}  // namespace

SGammaCurve ComputeGammaCurve(float brightness, float contrast, float gamma) {
    SGammaCurve curve;
    curve.brightness = Clamp(brightness, -1.0f, 1.0f) / 2.0f;
    curve.contrast = Clamp(contrast, -1.0f, 1.0f) / 2.0f;
    curve.gamma = Clamp(gamma, -1.0f, 1.0f) / 2.0f;

    // Contrast 1 is halved to 0.5 and gives slope 3; contrast -1 gives 1/3.
    float slope = std::fabs(curve.contrast) * CONTRAST_GAIN + 1.0f;
    if (curve.contrast < 0)
        slope = 1.0f / slope;
    // Keeps the middle fixed: slope 3 gives offset -1, and 3 * 0.5 - 1 = 0.5.
    const float offset = (1.0f - slope) * 0.5f;
    float power = 1.0f;
    // Gamma 1 gives 1 / 3.5, about 0.29, which lifts the midtones; gamma -1 gives 1 / 0.75, about
    // 1.33, which darkens them.
    if (curve.gamma > 0)
        power = 1.0f / (curve.gamma * GAMMA_GAIN_UP + 1.0f);
    else if (curve.gamma < 0)
        power = 1.0f / (curve.gamma * GAMMA_GAIN_DOWN + 1.0f);

    for (int i = 0; i < GAMMA_RAMP_ENTRIES; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(GAMMA_RAMP_ENTRIES - 1);
        // Limited before brightness is added, so the shift starts from a value within 0 to 1.
        float y = Clamp(slope * std::pow(x, power) + offset, 0.0f, 1.0f);
        y = Clamp(y + curve.brightness, 0.0f, 1.0f);
        curve.entries[static_cast<size_t>(i)] = static_cast<uint16_t>(y * GAMMA_RAMP_TOP);
    }
    return curve;
}
