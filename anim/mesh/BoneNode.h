#pragma once
// The changeable half of one bone of a mesh: its control value (an angle
// about the bone's control axis, or a distance along it) and the queue of
// timed moves that change it, and the nodes of the bone's children.

#include <cstdint>
#include <list>
#include <vector>

struct SBoneMove {
    // Milliseconds.
    uint32_t start = 0;
    uint32_t end = 1;
    // The value at the end.
    float target = 0.0f;
    // Value units per millisecond while the move runs; set when the move
    // becomes the head of its queue.
    float rate = 0.0f;
};

struct SBoneNode {
    // The bone's index in the skeleton data.
    int32_t bone = 0;
    // The bone's control kind: BONE_CONTROL_TURNS turns, the others slide.
    int32_t kind = 0;
    // The time in milliseconds up to which the value is current.
    uint32_t lastTime = 0;
    // 0: the bone adds no transform of its own.
    float value = 0.0f;
    // Ordered by time, not overlapping; the first is the head.
    std::list<SBoneMove> moves;
    std::vector<SBoneNode> children;
};
