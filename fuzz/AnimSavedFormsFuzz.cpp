// Reads arbitrary bytes as the saved form of one class of the animation
// module, the class chosen by the first byte among all that the module's
// factory registers, and writes the object back through the real saver, so
// that wild counts and records show under the sanitizers. A restored sprite
// animation or complex sprite then plays, draws and hit-tests whatever file
// it came back with, at every direction and at times around its length; a
// restored mesh animation or skeleton computes its bones, moves and stops
// them; a restored effector updates.
// Whatever else the reader makes from a stream's object table is held only
// by the restored object and goes with it.

#include <cstddef>
#include <cstdint>

#include "anim/IAnimationVisitor.h"
#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"
#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "anim/mesh/MeshAnimation.h"
#include "anim/sprites/ComplexSprite.h"
#include "anim/sprites/SpriteAnimation.h"
#include "fuzz/ModuleClasses.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

class CReadingVisitor : public IAnimationVisitor {
public:
    int VisitComplexSprite(const SSpritesPack::SSprite* sprite) override {
        return static_cast<int>(sprite->parts.size()) + sprite->shape.mask.GetRowCount();
    }
    int VisitSprite(const SSpriteFrame* frame) override { return frame->pixels.x1 + frame->pixels.y2; }
};

// Times around a length that may be anything the file holds.
int32_t Wrapped(int64_t time) { return static_cast<int32_t>(time); }

void Play(ISpriteAnimation* animation) {
    CReadingVisitor visitor;
    CVec2 offset = {};
    const int animations[] = {animation->GetAnimation(), 0, 1, 2};
    for (const int number : animations) {
        animation->SetAnimation(number);
        const int64_t length = animation->GetLength(number);
        for (const unsigned int direction : {0u, 8191u, 16384u, 40000u, 65535u}) {
            animation->SetDirection(direction);
            for (const int64_t elapsed : {int64_t{0}, length - 1, length, length * 3 + 7, -length}) {
                animation->SetTime({1, Wrapped(elapsed), 1.0f, 0.0f});
                const SSpriteFrame* frame = animation->GetFrame();
                animation->HitTest({0.0f, 0.0f}, {static_cast<float>(frame->pixels.x1), 0.0f}, &offset);
                animation->IsCenterInRect({0.0f, 0.0f}, {-50.0f, -50.0f, 50.0f, 50.0f});
                animation->Visit(&visitor);
            }
        }
        animation->SetFrameIndex(Wrapped(int64_t{animation->GetFrameIndex()} + 1));
        animation->GetFrame();
        animation->GetAnimationFactor();
    }
}

// Computes, moves and stops the bones of whatever came back, names them and
// updates its effectors.
void Play(CMeshAnimation* animation) {
    const CMatrix4 root = NAnimMaths::RotationMatrix({0.0f, 0.0f, 0.6f, 0.8f}, {1.0f, 2.0f, 3.0f});
    for (const uint32_t time : {0u, 300u, 1000u}) {
        animation->Update(time);
        animation->CalcMatrices(root);
    }
    CMatrix4 rootMatrix;
    animation->CalcRootMatrix(root, rootMatrix);
    for (int bone = -2; bone < 4; ++bone) {
        animation->MoveBone(bone, 1000, 1100, 1600, 0.5f);
        animation->GetEffector(4, bone);
    }
    animation->StopBones(1300, -1);
    animation->SetAnimation(animation->GetAnimation());
    animation->SetAnimation(1);
    animation->Update(1400);
    animation->CalcMatrices(root);
    const char* names[4] = {};
    animation->GetBoneNames(names);
    animation->GetListedBoneNames(names);
    animation->RemoveEffector(4, -2);
    animation->RemoveEffector(0, -1);
}

void Play(CMeshSkeleton* skeleton) {
    CMatrix4 output[8];
    CMatrixStack& stack = GetBoneStack();
    stack.SetLevel(1, NAnimMaths::IDENTITY_MATRIX);
    stack.SetTop(1);
    SBonePose pose;
    pose.currentTime = 500;
    skeleton->CalcMatrices(pose, stack, output);
    skeleton->ForEachIndexedNode([](SBoneNode& node) {
        AdvanceMoves(node, 700);
        TruncateMoves(node, 700);
    });
    stack.SetTop(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    // The reader's line for every object table would drown the fuzzer's own.
    static const CDebugOutputCapture quiet([](const char*) {});
    CRefPtr<IRefCount> object = ReadAndWriteBack(data, size);
    const int classID = CommonFactoryWithModule()->GetObjectTypeID(object);
    if (classID == CLASS_ID_SPRITE_ANIMATION)
        Play(static_cast<CSpriteAnimation*>(object.Get()));
    else if (classID == CLASS_ID_COMPLEX_SPRITE)
        Play(static_cast<CComplexSprite*>(object.Get()));
    else if (classID == CLASS_ID_MESH_ANIMATION)
        Play(static_cast<CMeshAnimation*>(object.Get()));
    else if (classID == CLASS_ID_MESH_SKELETON)
        Play(static_cast<CMeshSkeleton*>(object.Get()));
    else if (classID == CLASS_ID_MATRIX_EFFECTOR_JOGGING || classID == CLASS_ID_MATRIX_EFFECTOR_LEVELING)
        static_cast<IMatrixEffector*>(object.Get())->Update(5000);
    if (classID == CLASS_ID_MATRIX_EFFECTOR_LEVELING)
        static_cast<CMatrixEffectorLeveling*>(object.Get())->SetNormal({0.6f, 0.0f, 0.8f}, 6000);
    return 0;
}
