#pragma once
// The render states and stage states that GL keeps as its own state rather
// than as program code: blending, depth, stencil, culling, fill mode,
// colour writes, and each stage's texture with its filters and address
// modes. Every draw sets them all, so nothing leaks from Clear or from an
// earlier draw.

#include "platform/d3d8/gl/device/DrawTarget.h"
#include "platform/d3d8/gl/device/StateBlock.h"

// False, with GL partly set, for values GL has no match for.
bool ApplyOutputStates(const SStateBlock& state, const SDrawTarget& target);

// Binds each used stage's texture to the texture unit of its number with
// the stage's sampling. False for filters and address modes GL has no
// match for.
bool ApplyStageTextures(const SStateBlock& state, DWORD stageCount);
