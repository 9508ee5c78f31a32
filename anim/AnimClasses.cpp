/*
 * Pairs each class identifier of the animation module with a function that makes a new object of
 * that class, and hands the pairs out as a read-only view. The module's factory walks the view in
 * order and registers each pair, so a new class becomes available through that factory by gaining
 * a row here.
 */
#include "anim/AnimClasses.h"

#include "anim/AnimationManager.h"
#include "anim/files/MeshAnimationData.h"
#include "anim/files/MeshSkeletonData.h"
#include "anim/files/SpriteAnimationFormat.h"
#include "anim/files/SpritesPack.h"
#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "anim/mesh/MeshAnimation.h"
#include "anim/mesh/MeshSkeleton.h"
#include "anim/sprites/ComplexSprite.h"
#include "anim/sprites/SpriteAnimation.h"

namespace {

template <class T>
IRefCount* Create() {
    // The cast happens while T is still known, which lets creators of unrelated classes share one
    // function type.
    return static_cast<IRefCount*>(new T);
}

// Each creator runs once as the module loads, before any singleton exists.
// The sprite kinds come before the mesh kinds, out of numeric order.
constexpr SAnimClass ANIM_CLASSES[] = {
    {CLASS_ID_ANIMATION_MANAGER, Create<CAnimationManager>},
    {CLASS_ID_SPRITE_ANIMATION, Create<CSpriteAnimation>},
    {CLASS_ID_SPRITE_ANIMATION_FORMAT, Create<SSpriteAnimationFormat>},
    {CLASS_ID_COMPLEX_SPRITE, Create<CComplexSprite>},
    {CLASS_ID_SPRITES_PACK, Create<SSpritesPack>},
    {CLASS_ID_MESH_ANIMATION, Create<CMeshAnimation>},
    {CLASS_ID_MESH_SKELETON, Create<CMeshSkeleton>},
    {CLASS_ID_MESH_SKELETON_DATA, Create<SMeshSkeletonData>},
    {CLASS_ID_MESH_ANIMATION_DATA, Create<SMeshAnimationData>},
    {CLASS_ID_MATRIX_EFFECTOR_JOGGING, Create<CMatrixEffectorJogging>},
    {CLASS_ID_MATRIX_EFFECTOR_LEVELING, Create<CMatrixEffectorLeveling>},
};

}  // namespace

// The view refers to a constant array of static storage, so it does not dangle after the call.
std::span<const SAnimClass> GetAnimClasses() { return ANIM_CLASSES; }
