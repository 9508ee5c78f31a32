#pragma once
// A skinned mesh's animation for one object on screen: the selected
// key-framed animation played from a start time at a speed, timed turns and
// slides of single bones, matrix effectors attached to bones, and the bone
// matrices the renderer draws the mesh with. Made by the animation manager
// with a skeleton of its own.

#include <cstdint>
#include <span>

#include "anim/IAnimation.h"
#include "anim/IMatrixEffector.h"
#include "base/Vectors.h"

// Bone numbers the bone operations take besides a bone's index.
constexpr int MESH_BONE_ALL = -1;
constexpr int MESH_BONE_ROOT = -2;
// The identifier of effectors that may occur more than once on a bone.
constexpr int EFFECTOR_ANONYMOUS = -1;

class IMeshAnimation : public IAnimation {
public:
    // The number of bone matrices.
    virtual int GetNumMatrices() = 0;
    // Every bone's matrix under the root matrix (the object's placement);
    // answers the first of them, null without bones.
    virtual const CMatrix4* CalcMatrices(const CMatrix4& root) = 0;
    // The root bone's matrix alone into `output`; the others stay.
    virtual void CalcRootMatrix(const CMatrix4& root, CMatrix4& output) = 0;
    // The matrices as last computed.
    virtual const CMatrix4* GetMatrices() = 0;
    // From `start` to `end` (milliseconds) the bone's control value goes to
    // `target`, replacing whatever was planned from `start` on; `now` is the
    // present time. MESH_BONE_ALL and bones without a node do nothing.
    virtual void MoveBone(int bone, uint32_t now, uint32_t start, uint32_t end, float target) = 0;
    // The bone, or every bone (MESH_BONE_ALL), holds the value it has at the
    // time.
    virtual void StopBones(uint32_t time, int bone) = 0;
    // Attaches the effector after the bone's others, replacing the bone's
    // entry of the same identifier; MESH_BONE_ROOT names the root bone.
    virtual void AddEffector(IMatrixEffector* effector, int identifier, int bone) = 0;
    // The bone's first entry of the identifier; MESH_BONE_ALL removes every
    // entry of every bone.
    virtual void RemoveEffector(int identifier, int bone) = 0;
    // The bone's first effector of the identifier without a reference, or
    // null.
    virtual IMatrixEffector* GetEffector(int identifier, int bone) = 0;

protected:
    ~IMeshAnimation() = default;
};

// The bones by name, for tools. The names live as long as the skeleton data.
class IMeshAnimationEdit {
public:
    // One name per bone in bone order, as far as `names` reaches.
    virtual void GetBoneNames(std::span<const char*> names) = 0;
    virtual int GetNumListedBones() = 0;
    virtual const int* GetListedBones() = 0;
    // The listed bones' names in their order, as far as `names` reaches.
    virtual void GetListedBoneNames(std::span<const char*> names) = 0;

protected:
    ~IMeshAnimationEdit() = default;
};
