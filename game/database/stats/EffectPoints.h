#pragma once
// The points on an object's picture from which effects are thrown: directed
// explosions, and fire and smoke points, which add the effect's name.
// Buildings and bridges read them under the same keys; each converts them to
// the game's units in its own way. Angles are in degrees in the files.

#include <string>

#include "base/Vectors.h"

class IDataTree;

struct SEffectPoint {
    CVec3 Position = {0.0f, 0.0f, 0.0f};
    float Direction = 0.0f;
    float VerticalAngle = 78.0f;
    CVec2 PicturePosition = {0.0f, 0.0f};
    CVec3 WorldPosition = {0.0f, 0.0f, 0.0f};

    void SerializeTree(IDataTree* tree) { SerializeKeys(tree, nullptr); }

protected:
    // With a fire effect, its key comes between the angles and the positions.
    void SerializeKeys(IDataTree* tree, std::string* fireEffect);
};

struct SFireEffectPoint : public SEffectPoint {
    std::string FireEffect;

    void SerializeTree(IDataTree* tree) { SerializeKeys(tree, &FireEffect); }
};
