#pragma once
// Well-formed sprite animation and sprites-pack contents for the seed
// programs of the animation targets: animations with frames and directions
// whose numbers also name frames the list lacks, and sprites with parts and
// span masks, transposed and not, one of them far from its position with
// mask values past the signed 16-bit range.

#include <cstdint>
#include <vector>

#include "tests/support/AnimationFiles.h"

namespace NAnimSeedFiles {

using SPart = SSpritesPack::SPart;

inline SSpriteFrame Frame(int16_t left, int16_t top, int16_t size, float u) {
    SSpriteFrame frame;
    frame.texture = {u, 0.0f, u + 0.25f, 0.5f};
    frame.pixels = {left, top, static_cast<int16_t>(left + size), static_cast<int16_t>(top + size)};
    frame.handedOn1 = u * 2.0f;
    frame.handedOn2 = -1.0f;
    return frame;
}

// Four frames, two directions, one of which names frames 4, -1 and 32767,
// which the list lacks.
inline SAnimationOnFile Walking() {
    SAnimationOnFile walking;
    walking.animation.frames = {Frame(-16, -32, 32, 0.0f), Frame(-16, -32, 32, 0.25f),
                                Frame(-16, -32, 32, 0.5f), Frame(-16, -32, 32, 0.75f)};
    walking.animation.directions = {{0, 1, 2, 3}, {3, 4, -1, 32767, 0}};
    walking.animation.frameTime = 80;
    walking.animation.factor = 1.5f;
    walking.animation.looped = true;
    return walking;
}

// Eight directions of one frame each, and a direction with no numbers.
inline SAnimationOnFile Standing() {
    SAnimationOnFile standing;
    standing.animation.frames = {Frame(-8, -8, 16, 0.0f)};
    standing.animation.directions = {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {}};
    standing.animation.frameTime = 1000;
    return standing;
}

// No frames at all, but numbers all the same.
inline SAnimationOnFile Empty() {
    SAnimationOnFile empty;
    empty.animation.directions = {{0, 1}};
    empty.animation.factor = -0.5f;
    return empty;
}

inline SPart Part(float x, float y, float size, float candidate1, float candidate2) {
    SPart part;
    part.x = x;
    part.y = y;
    part.size = size;
    part.handedOn = {1, 2, 3, 4};
    part.anchorCandidate1 = candidate1;
    part.anchorCandidate2 = candidate2;
    return part;
}

// A 20 x 4 mask whose row 2 holds two spans.
inline SSpriteOnFile House(bool transposed) {
    SSpriteOnFile house;
    house.parts = {Part(-8.0f, -8.0f, 16.0f, -3.0f, -5.0f), Part(8.0f, 0.0f, 16.0f, -20.0f, 0.0f)};
    house.transposed = transposed;
    house.maskValues = {2, 5, 9, 12};
    house.maskRowCounts = {0, 0, 4, 0};
    house.bounds = {0.0f, 0.0f, 19.0f, 19.0f};
    house.handedOn = {0xCAFE, 7};
    return house;
}

// Every row spanned, around the sprite's position.
inline SSpriteOnFile Tree() {
    SSpriteOnFile tree;
    tree.parts = {Part(-1.0f, -1.0f, 2.0f, 1.0f, 2.0f)};
    tree.maskValues = {0, 3, 1, 1, 4, 6, 0, 6};
    tree.maskRowCounts = {2, 4, 2};
    tree.bounds = {-1.0f, -1.0f, 6.0f, 1.0f};
    return tree;
}

// A mask with values past the 16-bit signed range and a bounding rectangle
// far from the sprite's position.
inline SSpriteOnFile Far() {
    SSpriteOnFile far;
    far.maskValues = {0, 40000, 65535, 65535};
    far.maskRowCounts = {2, 2};
    far.bounds = {30000.0f, -40000.0f, 70000.0f, -39998.0f};
    far.transposed = true;
    return far;
}

}  // namespace NAnimSeedFiles

inline std::vector<SAnimationOnFile> SeedAnimations() {
    using namespace NAnimSeedFiles;
    return {Walking(), Standing(), Empty()};
}

inline std::vector<SSpriteOnFile> SeedSprites() {
    using namespace NAnimSeedFiles;
    return {House(false), House(true), Tree(), Far()};
}
