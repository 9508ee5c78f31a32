#pragma once
// The numbered render-state presets: callers switch the pipeline with one
// number instead of setting Direct3D states one by one. The engine builds the
// table once in Init and sends a preset's states straight to the device each
// time it is applied, without comparing them with the states already set.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d8/D3D8.h"

struct SRenderStatePreset {
    // Sent first, in this order.
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> renderStates;
    // Indexed by stage, as long as the highest stage used + 1; sent stage by
    // stage after the render states, each list in its order.
    std::vector<std::vector<std::pair<D3DTEXTURESTAGESTATETYPE, DWORD>>> stageStates;
};

using RenderStatePresetTable = std::unordered_map<int32_t, SRenderStatePreset>;

// Appends every preset's states to the lists already in `presets`, so a
// second build repeats each state once more. The global variable "overdraw"
// is read here, once: while it is set, presets 110 and 113 leave the stencil
// buffer to the overdraw display.
void BuildRenderStatePresets(RenderStatePresetTable& presets);
