#pragma once
// How a bone's queued moves change its control value as time passes. Time
// passes for a bone only when these run: before anything reads or edits its
// value. A time earlier than the bone's last time counts as no time passed.

#include <cstdint>

#include "anim/mesh/BoneNode.h"

// Runs the queue up to `time`: finished moves set the value to their targets
// exactly and leave the queue, the running one adds its rate for the time it
// ran.
void AdvanceMoves(SBoneNode& node, uint32_t time);

// Freezes the bone at the value it has at `time`: the move running then ends
// there, every later move goes. Run after AdvanceMoves to the same time.
void TruncateMoves(SBoneNode& node, uint32_t time);

// Shortens the move to end at `time` with the value it would have reached
// then, from `value` at `lastTime`. A move with nothing left to run keeps its
// target.
void CutMove(SBoneMove& move, float value, uint32_t lastTime, uint32_t time);

// The rate of the move that has just become the head, from the node's value:
// a turning bone takes the shorter way round, a move that takes no time has
// none.
void CalcMoveRate(const SBoneNode& node, SBoneMove& move);
