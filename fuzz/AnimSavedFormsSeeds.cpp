// Writes the starting corpus of the animation saved-forms fuzz target into
// the folder given as the only argument: every class of the animation module
// saved as a new object, and a sprite animation format and a sprites pack
// loaded from files of a memory storage, saved with their lists, and a sprite
// animation and a complex sprite showing them. The files are made by
// identifier and loaded through the shared-resource interface, as the
// animation manager would.

#include <string>

#include "anim/maths/Transforms.h"
#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "anim/mesh/MeshAnimation.h"
#include "anim/sprites/ComplexSprite.h"
#include "anim/sprites/SpriteAnimation.h"
#include "base/share/ISharedResource.h"
#include "fuzz/AnimMeshSeedFiles.h"
#include "fuzz/AnimSeedFiles.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MainMemoryStorage.h"
#include "fuzz/ModuleClasses.h"
#include "tests/support/AnimationFiles.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// A resource of the class loaded from `file`, stored under its name; null
// when it did not load.
CRefPtr<ISharedResource> Loaded(SMainMemoryStorage& storage, int classID, const char* name,
                                const Bytes& file) {
    if (!storage.Store(name, file.data(), file.size()))
        return nullptr;
    CRefPtr<ISharedResource> resource =
        static_cast<ISharedResource*>(CommonFactoryWithModule()->CreateObject(classID));
    if (!resource)
        return nullptr;
    resource->SetSharedResourceName(name);
    return resource->Load(1) ? resource : nullptr;
}

// A skeleton instance with queued moves, a mesh animation playing keys with
// both kinds of effector attached, and the effectors on their own.
bool WriteMeshSeeds(const std::string& folder, SMainMemoryStorage& storage) {
    CRefPtr<ISharedResource> skeletonData =
        Loaded(storage, CLASS_ID_MESH_SKELETON_DATA, "Tanks/T34", SkeletonFileBytes({SeedSkeleton()}));
    CRefPtr<ISharedResource> keys = Loaded(storage, CLASS_ID_MESH_ANIMATION_DATA, "Tanks/T34",
                                           MeshAnimationFileBytes(SeedMeshAnimations()));
    if (!skeletonData || !keys)
        return false;
    CRefPtr<CMeshSkeleton> skeleton = new CMeshSkeleton;
    skeleton->SetData(static_cast<SMeshSkeletonData*>(skeletonData.Get()));
    CRefPtr<CMeshAnimation> animation = new CMeshAnimation;
    animation->Bind(skeleton, static_cast<SMeshAnimationData*>(keys.Get()));
    animation->SetAnimation(0);
    animation->Start(100);
    animation->Update(250);
    animation->MoveBone(0, 250, 300, 900, 2.5f);
    animation->MoveBone(3, 250, 260, 400, -1.0f);
    animation->MoveBone(3, 250, 500, 700, 1.0f);
    CRefPtr<CMatrixEffectorJogging> jogging = new CMatrixEffectorJogging;
    const float waves[18] = {1.0f, 0.5f, 10.0f, 5.0f, 0.0f, 1.0f, 2.0f, 0.25f, 4.0f,
                             2.0f, 0.5f, 0.0f,  1,    2,    3,    4,    5,     6};
    jogging->SetUp(waves);
    jogging->SetStartTime(200, 0);
    CRefPtr<CMatrixEffectorLeveling> leveling = new CMatrixEffectorLeveling;
    leveling->SetNormal({0.0f, 0.6f, 0.8f}, 240);
    animation->AddEffector(jogging, 4, 1);
    animation->AddEffector(leveling, -1, 2);
    animation->AddEffector(leveling, -1, 2);
    animation->CalcMatrices(NAnimMaths::IDENTITY_MATRIX);
    WriteSeed(folder, "skeleton-moving", SavedModuleInput(CLASS_ID_MESH_SKELETON, skeleton));
    WriteSeed(folder, "mesh-animation-playing", SavedModuleInput(CLASS_ID_MESH_ANIMATION, animation));
    WriteSeed(folder, "jogging-running", SavedModuleInput(CLASS_ID_MATRIX_EFFECTOR_JOGGING, jogging));
    WriteSeed(folder, "leveling-tilted", SavedModuleInput(CLASS_ID_MATRIX_EFFECTOR_LEVELING, leveling));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const CDebugOutputCapture quiet([](const char*) {});
    if (!WriteNewObjectSeeds(folder))
        return 1;
    SMainMemoryStorage storage;
    CRefPtr<ISharedResource> animations = Loaded(storage, CLASS_ID_SPRITE_ANIMATION_FORMAT, "Units/Knight",
                                                 SpriteAnimationFileBytes(SeedAnimations()));
    CRefPtr<ISharedResource> sprites =
        Loaded(storage, CLASS_ID_SPRITES_PACK, "Houses/Mill", SpritesPackFileBytes(SeedSprites()));
    if (!animations || !sprites)
        return 1;
    WriteSeed(folder, "animations-loaded", SavedModuleInput(CLASS_ID_SPRITE_ANIMATION_FORMAT, animations));
    WriteSeed(folder, "sprites-loaded", SavedModuleInput(CLASS_ID_SPRITES_PACK, sprites));

    CRefPtr<CSpriteAnimation> walking = new CSpriteAnimation;
    walking->SetFormat(static_cast<SSpriteAnimationFormat*>(animations.Get()));
    walking->SetAnimation(0);
    walking->SetSpeed(0.5f);
    walking->SetDirection(16384);
    walking->SetScale(1.5f);
    walking->SetTime({100, 250, 0.5f, 0.5f});
    walking->GetFrame();
    WriteSeed(folder, "sprite-animation-playing", SavedModuleInput(CLASS_ID_SPRITE_ANIMATION, walking));
    CRefPtr<CComplexSprite> mill = new CComplexSprite;
    mill->SetPack(static_cast<SSpritesPack*>(sprites.Get()));
    mill->SetFrameIndex(1);
    mill->GetFrame();
    WriteSeed(folder, "complex-sprite-showing", SavedModuleInput(CLASS_ID_COMPLEX_SPRITE, mill));
    return WriteMeshSeeds(folder, storage) ? 0 : 1;
}
