#pragma once
// The screen's gamma ramp from the player's brightness, contrast and gamma
// settings, each already mapped to [-1, 1] around the neutral 0.

#include <array>
#include <cstdint>

constexpr int GAMMA_RAMP_ENTRIES = 256;
// The brightest entry: full scale of the high byte, not of the whole word.
constexpr float GAMMA_RAMP_TOP = 65280.0f;

struct SGammaCurve {
    float brightness = 0;  // the settings as the graphics engine stores them,
    float contrast = 0;    // each clamped and halved into [-0.5, 0.5]
    float gamma = 0;
    std::array<uint16_t, GAMMA_RAMP_ENTRIES> entries{};  // one channel; all three are equal
};

SGammaCurve ComputeGammaCurve(float brightness, float contrast, float gamma);
