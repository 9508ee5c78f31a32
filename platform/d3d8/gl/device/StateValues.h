#pragma once
// Direct3D's values of render states that both the initial state and drawing
// read, under names of our own so that they never meet the Direct3D names of
// the same values.

#include "platform/win32/Types.h"

constexpr DWORD CULL_COUNTER_CLOCKWISE = 3;
constexpr DWORD COMPARE_ALWAYS = 8;
