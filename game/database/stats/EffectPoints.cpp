/*
 * Exchanges an effect point's keys with the tree through one routine for both kinds of point.
 */
#include "game/database/stats/EffectPoints.h"

#include "game/database/TreeForms.h"

void SEffectPoint::SerializeKeys(IDataTree* tree, std::string* fireEffect) {
    SerializeVec3(tree, "Position", Position);
    SerializeChunk(tree, "Direction", Direction);
    SerializeChunk(tree, "VerticalAngle", VerticalAngle);
    // Null marks a plain point, for which the key is neither read nor written.
    if (fireEffect != nullptr)
        SerializeChunk(tree, "FireEffect", *fireEffect);
    SerializePoint(tree, "PicturePosition", PicturePosition);
    SerializeVec3(tree, "WorldPosition", WorldPosition);
}
