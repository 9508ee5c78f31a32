/*
 * Turns a name into a sprite or mesh animation object by fetching shared file data from four
 * tables and attaching it to a newly made object. The tables are asked first, so an object is made
 * only once the data it cannot do without is there. Saving, mode changes and clearing are passed
 * on to the tables one after another.
 */
#include "anim/AnimationManager.h"

#include "anim/mesh/MeshAnimation.h"
#include "anim/mesh/MeshSkeleton.h"
#include "anim/sprites/ComplexSprite.h"
#include "anim/sprites/SpriteAnimation.h"
#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr char SPRITE_ANIMATION_EXTENSION[] = "SharedResource.Sprite.Animation.Ext";
constexpr char SPRITES_PACK_EXTENSION[] = "SharedResource.ComplexSprite.Animation.Ext";
// The mesh resources spell out this name and the next when they open their files, so a change here
// has to be made there too.
constexpr char MESH_SKELETON_EXTENSION[] = "SharedResource.Mesh.Skeleton.Ext";
constexpr char MESH_ANIMATION_EXTENSION[] = "SharedResource.Mesh.Animation.Ext";

// A new object of the class by the common factory, count 0; null when none
// of class T comes.
template <class T>
T* CreateCommon(int classID) {
    IRefCount* made = CreateCommonObject<IRefCount>(classID);
    auto* object = dynamic_cast<T*>(made);
    if (object == nullptr && made != nullptr) {
        // Another module's class under the identifier: let it go.
        made->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        // The count started at 0, so this pairs with the reference just taken and is what lets the
        // object go.
        made->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    }
    return object;
}

}  // namespace

int CAnimationManager::Serialize(IStructureSaver* saver) {
    oSpriteAnimations.Serialize(saver);
    oMeshSkeletons.Serialize(saver);
    oMeshAnimations.Serialize(saver);
    // The packs go last because their chunk is 114, after 101 to 103; the other methods take them
    // second.
    oSpritesPacks.Serialize(saver);
    return 0;
}

bool CAnimationManager::Init() {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        vars->SetVar(SPRITE_ANIMATION_EXTENSION, oSpriteAnimations.GetFileExtension().c_str());
        vars->SetVar(SPRITES_PACK_EXTENSION, oSpritesPacks.GetFileExtension().c_str());
        vars->SetVar(MESH_SKELETON_EXTENSION, oMeshSkeletons.GetFileExtension().c_str());
        vars->SetVar(MESH_ANIMATION_EXTENSION, oMeshAnimations.GetFileExtension().c_str());
    }
    return true;
}

void CAnimationManager::SetSerialMode(int mode) {
    oSpriteAnimations.SetSerialMode(mode);
    oSpritesPacks.SetSerialMode(mode);
    oMeshSkeletons.SetSerialMode(mode);
    oMeshAnimations.SetSerialMode(mode);
}

void CAnimationManager::SetReloadMode(int mode) {
    oSpriteAnimations.SetReloadMode(mode);
    oSpritesPacks.SetReloadMode(mode);
    oMeshSkeletons.SetReloadMode(mode);
    oMeshAnimations.SetReloadMode(mode);
}

int CAnimationManager::Clear(int mode, int /*frame*/, int /*bytes*/) {
    if (mode == SHARED_CLEAR_UNREFERENCED) {
        // The counts add up over the tables: 2 sprite files, 0 packs, 1 skeleton and 3 mesh
        // animations give 6.
        int dropped = oSpriteAnimations.ClearUnreferenced();
        dropped += oSpritesPacks.ClearUnreferenced();
        dropped += oMeshSkeletons.ClearUnreferenced();
        return dropped + oMeshAnimations.ClearUnreferenced();
    }
    int dropped = oSpriteAnimations.ClearAll();
    dropped += oSpritesPacks.ClearAll();
    dropped += oMeshSkeletons.ClearAll();
    return dropped + oMeshAnimations.ClearAll();
}

ISpriteAnimation* CAnimationManager::CreateSpriteAnimation(const char* name) {
    if (name == nullptr)
        return nullptr;
    if (SSpriteAnimationFormat* format = oSpriteAnimations.Get(name)) {
        auto* animation = new CSpriteAnimation;
        animation->SetFormat(format);
        return animation;
    }
    // Reached only when no sprite animation file came, so a pack sharing its name with such a file
    // stays hidden behind it.
    if (SSpritesPack* pack = oSpritesPacks.Get(name)) {
        auto* sprite = new CComplexSprite;
        sprite->SetPack(pack);
        // Set after the pack, since the index picks one of that pack's sprites.
        sprite->SetFrameIndex(0);
        return sprite;
    }
    return nullptr;
}

IMeshAnimation* CAnimationManager::CreateMeshAnimation(const char* name) {
    // A null name skips the table and ends like a failed lookup.
    SMeshSkeletonData* skeletonData = name != nullptr ? oMeshSkeletons.Get(name) : nullptr;
    if (skeletonData == nullptr)
        return nullptr;
    // May be null without harm to the result: the skeleton alone is enough, and the null is handed
    // on to Bind.
    SMeshAnimationData* animationData = oMeshAnimations.Get(name);
    // Held here only until the mesh animation holds it, which then is its
    // one holder; without a mesh animation it goes with this reference.
    CRefPtr<CMeshSkeleton> skeleton = CreateCommon<CMeshSkeleton>(CLASS_ID_MESH_SKELETON);
    if (!skeleton)
        return nullptr;
    // The shared data goes in before Bind, so the mesh animation receives a skeleton that already
    // has its bones.
    skeleton->SetData(skeletonData);
    auto* animation = CreateCommon<CMeshAnimation>(CLASS_ID_MESH_ANIMATION);
    if (animation != nullptr)
        animation->Bind(skeleton, animationData);
    return animation;
}

void CAnimationManager::ClearContents() {
    oSpriteAnimations.ClearAll();
    oSpritesPacks.ClearAll();
    oMeshSkeletons.ClearAll();
    oMeshAnimations.ClearAll();
    // The modes are set back as well, so that a choice made earlier does not outlive the clearing.
    SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
    SetReloadMode(SHARE_RELOAD_NEVER);
}
