#pragma once
// A skinned mesh's animation (class 0x10020005): the selected animation of
// the shared key tables played from a start time at a speed, with a skeleton
// of its own for the moves and effectors, computing one matrix per bone.
//
// Saved form: chunk 1 animation index, chunk 2 start time, chunk 3 current
// time, chunk 4 speed, chunk 5 the matrices (chunk 1 count, chunk 2 the
// floats), chunk 6 the skeleton and chunk 7 the key tables as object
// references, chunk 8 the effector lists (one chunk 1 per bone, holding one
// chunk 1 per entry: chunk 1 the effector as an object reference, chunk 2
// the identifier).

#include <cstdint>
#include <vector>

#include "anim/IMeshAnimation.h"
#include "anim/files/MeshAnimationData.h"
#include "anim/mesh/EffectorEntry.h"
#include "anim/mesh/MeshSkeleton.h"
#include "base/RefCount.h"

constexpr int CLASS_ID_MESH_ANIMATION = 0x10020005;

class CMeshAnimation : public CTRefCount<IMeshAnimation>, public IMeshAnimationEdit {
public:
    // The skeleton and the key tables (null for none) of a new animation; the
    // matrices and effector lists get one entry per bone of the skeleton.
    void Bind(CMeshSkeleton* skeleton, SMeshAnimationData* data);

    int Serialize(IStructureSaver* saver) override;

    // Nothing to visit: the renderer reads the matrices.
    int Visit(IAnimationVisitor* /*visitor*/) override { return 0; }
    void Update(uint32_t time) override { nCurrentTime = time; }
    void Start(uint32_t time) override { nStartTime = time; }
    void SetSpeed(float speed) override { fSpeed = speed; }
    // Another animation that exists starts at speed 1; selecting the current
    // one again keeps the speed.
    bool SetAnimation(int animation) override;
    int GetAnimation() override { return nAnimation; }
    int GetLength(int /*animation*/) override { return 1; }

    int GetNumMatrices() override { return static_cast<int>(vMatrices.size()); }
    const CMatrix4* CalcMatrices(const CMatrix4& root) override;
    void CalcRootMatrix(const CMatrix4& root, CMatrix4& output) override;
    const CMatrix4* GetMatrices() override { return vMatrices.empty() ? nullptr : vMatrices.data(); }
    void MoveBone(int bone, uint32_t now, uint32_t start, uint32_t end, float target) override;
    void StopBones(uint32_t time, int bone) override;
    void AddEffector(IMatrixEffector* effector, int identifier, int bone) override;
    void RemoveEffector(int identifier, int bone) override;
    IMatrixEffector* GetEffector(int identifier, int bone) override;

    void GetBoneNames(std::span<const char*> names) override;
    int GetNumListedBones() override;
    const int* GetListedBones() override;
    void GetListedBoneNames(std::span<const char*> names) override;

protected:
    // The current time stays.
    void ClearContents() override;

private:
    // The key table of the animation, looked up in the data as it is now;
    // null when the data has none of that index.
    const CKeyTable* FindKeys(int animation) const;
    // Drops the selected animation when the data no longer has it.
    const CKeyTable* ResolveKeys();
    void Compute(const CMatrix4& root, CMatrix4* rootOutput);
    // One effector list per bone and one matrix each, as the skeleton data
    // has bones now.
    void FitBones();
    const SMeshSkeletonData* SkeletonData() const;
    // The effector list of a bone a node carries, or null.
    CEffectorList* EffectorsOf(int bone);
    // The bone index MESH_BONE_ROOT names, or -1.
    int RootBone() const;

    CRefPtr<SMeshAnimationData> pData;
    int nAnimation = -1;
    std::vector<CMatrix4> vMatrices;
    uint32_t nStartTime = 0;
    uint32_t nCurrentTime = 0;
    float fSpeed = 1.0f;
    std::vector<CEffectorList> vEffectors;
    CRefPtr<CMeshSkeleton> pSkeleton;
};
