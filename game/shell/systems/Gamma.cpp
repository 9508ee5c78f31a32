/*
 * Turns the player's brightness, contrast and gamma options into a ramp for the graphics engine.
 * ApplyGamma reads the options through GammaOption and passes them to BuildGammaRamp, or passes
 * three zeros when the window is inactive. It also switches the main loop's pause and the cursor
 * to match.
 */
#include <algorithm>
#include <cmath>

#include "base/KavioBinding.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/systems/GameSystems.h"
#include "gfx/IGFX.h"
#include "kavio/IOptionSystem.h"
#include "outside/scene/ICursor.h"

namespace {

// The pause reason of a window that lost the focus.
constexpr int PAUSE_INACTIVE = 1;

constexpr int RAMP_SIZE = 256;
constexpr float RAMP_TOP = 65280;
// An option's neutral value on its 0 to 100 scale.
constexpr float NEUTRAL_OPTION = 50;

// The option on the -0.5 to 0.5 scale of the ramp. An option that is not
// there counts as neutral rather than as 0, which would be the darkest ramp.
float GammaOption(IOptionSystem* options, const char* name) {
    _variant_t value;
    if (options == nullptr || !options->GetValue(name, &value))
        return 0;
    if (value.vt != VT_R4)
        value.ChangeType(VT_R4);
    // Examples: 75 gives (75 - 50) · 0.02 = 0.5 and then 0.25; 100 gives 0.5. Values outside 0 to
    // 100 are clamped to the ends.
    return std::clamp((value.fltVal - NEUTRAL_OPTION) * 0.02f, -1.0f, 1.0f) * 0.5f;
}

void PauseMainLoop(bool pause) {
    if (auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP))
        mainLoop->Pause(pause, PAUSE_INACTIVE);
}

void EnableCursor(bool enable) {
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->Enable(enable);
}

}  // namespace

bool ApplyGamma(bool active) {
    if (!AreGameSystemsRunning())
        return false;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (active) {
        PauseMainLoop(false);
        auto* options = FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM);
        BuildGammaRamp(GammaOption(options, "GFX.Gamma.Brightness"),
                       GammaOption(options, "GFX.Gamma.Contrast"), GammaOption(options, "GFX.Gamma.Gamma"),
                       gfx, true, true);
        EnableCursor(true);
    } else {
        PauseMainLoop(true);
        BuildGammaRamp(0, 0, 0, gfx, true, true);
        EnableCursor(false);
    }
    return true;
}

void BuildGammaRamp(float brightness, float contrast, float gamma, IGFX* gfx, bool calibrate, bool store) {
    // Contrast turns the line about its middle: 0.25 gives slope 2 and offset -0.5, -0.25 gives
    // slope 0.5 and offset 0.25, and a level of 0.5 stays 0.5 in both.
    float slope = std::fabs(contrast) * 4 + 1;
    if (contrast < 0)
        slope = 1 / slope;
    const float offset = (1 - slope) * 0.5f;
    // Gamma 0.5 gives the power 1 / 3.5, which lifts the middle levels; -0.5 gives 1 / 0.75, which
    // lowers them.
    float power = 1;
    if (gamma > 0)
        power = 1 / (gamma * 5 + 1);
    else if (gamma < 0)
        power = 1 / (gamma * 0.5f + 1);
    D3DGAMMARAMP ramp = {};
    for (int i = 0; i < RAMP_SIZE; ++i) {
        float level = std::pow(static_cast<float>(i) / (RAMP_SIZE - 1), power) * slope + offset;
        level = std::min(level, 1.0f);
        // The level is raised to 0 before brightness is added, so brightness also lifts levels
        // that contrast pushed below black.
        level = std::min(brightness + std::max(level, 0.0f), 1.0f);
        const auto entry = static_cast<WORD>(std::max(level, 0.0f) * RAMP_TOP);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
    if (gfx == nullptr)
        return;
    if (store)
        gfx->SetGamma(brightness, contrast, gamma);
    gfx->SetGammaRamp(&ramp, calibrate);
}
