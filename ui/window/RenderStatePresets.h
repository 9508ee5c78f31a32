#pragma once
// The graphics engine's render-state presets that the interface draws with
// straight through the engine.

// Text over the scene.
constexpr int TEXT_RENDER_STATE_PRESET = 3;
