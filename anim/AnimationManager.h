#pragma once
// The animation manager: every animation file is loaded once per name into
// one of four tables and shared by the animation objects made from it. A
// sprite name is looked up as a sprite animation file first and as a
// sprites pack next; a mesh name as a skeleton file and a mesh animation
// file. Each table publishes its file extension as a global variable at
// Init, travels in saved games under a chunk of its own and is cleared with
// the other managers.

#include "anim/IAnimationManager.h"
#include "anim/files/MeshAnimationData.h"
#include "anim/files/MeshSkeletonData.h"
#include "anim/files/SpriteAnimationFormat.h"
#include "anim/files/SpritesPack.h"
#include "base/share/BasicShare.h"

using CSpriteAnimationShare = CBasicShare<SSpriteAnimationFormat, CLASS_ID_SPRITE_ANIMATION_FORMAT>;
using CComplexSpriteShare = CBasicShare<SSpritesPack, CLASS_ID_SPRITES_PACK>;
using CMeshSkeletonShare = CBasicShare<SMeshSkeletonData, CLASS_ID_MESH_SKELETON_DATA>;
using CMeshAnimationShare = CBasicShare<SMeshAnimationData, CLASS_ID_MESH_ANIMATION_DATA>;

class CAnimationManager : public CTRefCount<IAnimationManager> {
public:
    static constexpr ChunkID CHUNK_SPRITE_ANIMATIONS = 101;
    static constexpr ChunkID CHUNK_MESH_SKELETONS = 102;
    static constexpr ChunkID CHUNK_MESH_ANIMATIONS = 103;
    static constexpr ChunkID CHUNK_SPRITES_PACKS = 114;

    // The tables by their chunks in ascending order; returns 0.
    int Serialize(IStructureSaver* saver) override;
    // Without global variables nothing is published; true all the same.
    bool Init() override;
    void SetSerialMode(int mode) override;
    void SetReloadMode(int mode) override;
    // SHARED_CLEAR_UNREFERENCED drops the files only a table holds; any other
    // mode empties every table, and files still held elsewhere become
    // invalid. Returns how many files all tables dropped.
    int Clear(int mode, int frame, int bytes) override;
    ISpriteAnimation* CreateSpriteAnimation(const char* name) override;
    IMeshAnimation* CreateMeshAnimation(const char* name) override;

    // The tables as they stand, for tools and checks.
    const CSpriteAnimationShare& GetSpriteAnimationShare() const { return oSpriteAnimations; }
    const CComplexSpriteShare& GetComplexSpriteShare() const { return oSpritesPacks; }
    const CMeshSkeletonShare& GetMeshSkeletonShare() const { return oMeshSkeletons; }
    const CMeshAnimationShare& GetMeshAnimationShare() const { return oMeshAnimations; }

protected:
    // Empty tables in the modes of a new manager.
    void ClearContents() override;

private:
    CSpriteAnimationShare oSpriteAnimations{CHUNK_SPRITE_ANIMATIONS, ""};
    CComplexSpriteShare oSpritesPacks{CHUNK_SPRITES_PACKS, ""};
    CMeshSkeletonShare oMeshSkeletons{CHUNK_MESH_SKELETONS, ""};
    CMeshAnimationShare oMeshAnimations{CHUNK_MESH_ANIMATIONS, ""};
};
