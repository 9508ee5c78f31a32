/*
 * Plays a bone's queue of moves forward in time and cuts it short. AdvanceMoves consumes moves
 * from the front, carrying value and lastTime forward together, and CalcMoveRate gives each new
 * head its rate from the value just reached. TruncateMoves relies on both being current, because
 * CutMove measures the rest of a move from them.
 */
#include "anim/mesh/BoneMoves.h"

#include <algorithm>
#include <cmath>

#include "anim/files/MeshSkeletonData.h"
#include "anim/maths/Transforms.h"

namespace {

constexpr double HALF_TURN = 3.141592653589793;

// Unsigned milliseconds from `from` to `to`; none when `to` is earlier.
uint32_t Elapsed(uint32_t from, uint32_t to) { return to > from ? to - from : 0; }

}  // namespace

void AdvanceMoves(SBoneNode& node, uint32_t time) {
    time = std::max(time, node.lastTime);
    while (!node.moves.empty()) {
        SBoneMove& head = node.moves.front();
        if (head.start >= time) {
            node.lastTime = time;
            return;
        }
        if (head.end > time) {
            // Counting begins at the later of lastTime and the start: with lastTime 0, a move
            // starting at 100 and time 150, the rate is added for 50 ms.
            node.value += static_cast<float>(Elapsed(std::max(node.lastTime, head.start), time)) * head.rate;
            node.lastTime = time;
            return;
        }
        node.value = head.target;
        node.lastTime = head.end;
        node.moves.pop_front();
        if (!node.moves.empty())
            CalcMoveRate(node, node.moves.front());
    }
}

void TruncateMoves(SBoneNode& node, uint32_t time) {
    for (auto move = node.moves.begin(); move != node.moves.end(); ++move) {
        if (move->start > time || move->end < time) {
            node.moves.erase(move, node.moves.end());
            return;
        }
        // A move starting exactly at `time` has run for 0 ms, so it stays as a move without length
        // whose target is the current value.
        CutMove(*move, node.value, node.lastTime, time);
        CalcMoveRate(node, *move);
    }
}

void CutMove(SBoneMove& move, float value, uint32_t lastTime, uint32_t time) {
    const uint32_t from = std::max(move.start, lastTime);
    if (move.end > from) {
        const auto ran = static_cast<float>(Elapsed(from, time));
        const auto span = static_cast<float>(move.end - from);
        move.target = value + (move.target - value) * ran / span;
    }
    move.end = time;
}

void CalcMoveRate(const SBoneNode& node, SBoneMove& move) {
    float change = move.target - node.value;
    // A change of 4 radians becomes 4 - 6.2832, about -2.2832, so the bone turns backwards; the
    // target itself is left as it is.
    if (node.kind == BONE_CONTROL_TURNS && std::fabs(static_cast<double>(change)) > HALF_TURN)
        change = NAnimMaths::Sign(change) * (std::fabs(change) - NAnimMaths::FULL_TURN);
    // A move that takes no time never runs: it completes once its start has
    // passed.
    move.rate = move.end > move.start ? change / static_cast<float>(move.end - move.start) : 0.0f;
}
