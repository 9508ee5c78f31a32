#pragma once
// A five-bone tank for the skeleton and animation tests, and the points its
// bones must carry, worked out bone by bone without the module's matrix code.
// Only matrices handed to the module (the placement, effectors) are made by
// it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "anim/IMatrixEffector.h"
#include "anim/maths/Transforms.h"
#include "base/RefCount.h"
#include "tests/anim/PointTransforms.h"
#include "tests/support/MeshAnimationFiles.h"

// Points carried through a chain of bones gather rounding on the way.
inline constexpr float CHAIN_TOLERANCE = 1e-4f;
inline const CVec3 PROBES[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5f}};

inline const CVec3 X_AXIS = {1, 0, 0};
inline const CVec3 Y_AXIS = {0, 1, 0};
inline const CVec3 Z_AXIS = {0, 0, 1};

inline CQuat About(const CVec3& axis, float angle) {
    const float half = angle * 0.5f;
    return {axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half)};
}

// A transform of a bone: turned by the rotation, then moved by the position.
struct STransform {
    CQuat rotation = {0, 0, 0, 1};
    CVec3 position = {};

    CVec3 operator()(const CVec3& p) const {
        const CVec3 turned = Sandwich(rotation, p);
        return {turned.x + position.x, turned.y + position.y, turned.z + position.z};
    }
};

inline CMatrix4 MatrixOf(const STransform& transform) {
    return NAnimMaths::RotationMatrix(transform.rotation, transform.position);
}

using PointStep = std::function<CVec3(const CVec3&)>;
// A bone's own steps, innermost first, by bone index.
using OwnSteps = std::function<std::vector<PointStep>(int)>;

// The point carried from the bone out to the world: the bone's own steps
// first, then its parent's, last the placement.
inline CVec3 Carry(const std::vector<PointStep>& innermostFirst, CVec3 p) {
    for (const PointStep& step : innermostFirst)
        p = step(p);
    return p;
}

inline void ExpectCarries(const CMatrix4& matrix, const std::vector<PointStep>& innermostFirst) {
    for (const CVec3& probe : PROBES) {
        SCOPED_TRACE(::testing::Message()
                     << "probe (" << probe.x << ", " << probe.y << ", " << probe.z << ")");
        ExpectVecNear(Apply(matrix, probe), Carry(innermostFirst, probe), CHAIN_TOLERANCE);
    }
}

// The object's placement: a quarter turn about Y, then 10 along X.
inline const STransform PLACEMENT = {About(Y_AXIS, 1.5707964f), {10, 0, 0}};
inline CMatrix4 Placement() { return MatrixOf(PLACEMENT); }

// Hull (the root) over Turret and Gun, Spare under Gun, Loose in the data
// but reached by no node. Tracks differ from indices, so that keys picked by
// index instead of track show.
inline constexpr int SPARE = 0;
inline constexpr int TURRET = 1;
inline constexpr int HULL = 2;
inline constexpr int GUN = 3;
inline constexpr int LOOSE = 4;
inline constexpr int BONES = 5;
inline constexpr const char* NAMES[] = {"Spare", "Turret", "Hull", "Gun", "Loose"};
inline constexpr int TRACK[] = {1, 2, 3, 4, 0};
inline const STransform REST[] = {
    {About(X_AXIS, 0.5f), {0, 1, 0}},
    {About(X_AXIS, 0.25f), {0, 0, 1}},
    {About(Z_AXIS, 1.5707964f), {1, 2, 3}},
    {{0, 0, 0, 1}, {2, 0, 0}},
    {{0, 0, 0, 1}, {5, 5, 5}},
};
// -1 for the root, -2 for a bone no node carries.
inline constexpr int PARENT[] = {GUN, HULL, -1, HULL, -2};

inline SBoneOnFile TankBone(int index, std::vector<int32_t> children) {
    SBoneOnFile bone;
    bone.name = NAMES[index];
    bone.trackIndex = TRACK[index];
    bone.rotation = REST[index].rotation;
    bone.position = REST[index].position;
    bone.children = std::move(children);
    return bone;
}

// Turret turns about Z; Gun slides along (2, 0, 0), so a value v moves it 2v
// along X.
inline SSkeletonOnFile Tank() {
    SBoneOnFile turret = TankBone(TURRET, {});
    turret.controlKind = BONE_CONTROL_TURNS;
    turret.controlAxis = Z_AXIS;
    SBoneOnFile gun = TankBone(GUN, {SPARE});
    gun.controlKind = 0;
    gun.controlAxis = CVec3{2, 0, 0};
    SSkeletonOnFile skeleton;
    skeleton.bones = {{TankBone(SPARE, {}), turret, TankBone(HULL, {TURRET, GUN}), gun, TankBone(LOOSE, {})}};
    skeleton.rootBone = HULL;
    skeleton.listedBones = std::vector<int32_t>{GUN, TURRET};
    return skeleton;
}

// The Turret's and the Gun's control at a value.
inline PointStep Turned(float value) { return STransform{About(Z_AXIS, value), {}}; }
inline PointStep Slid(float value) { return STransform{{0, 0, 0, 1}, {2 * value, 0, 0}}; }

// Key k of track t turns by 0.25 (k + t) about the axis and stands at
// (k + t, 0, 0).
inline constexpr int KEY_STEPS = 4;

inline SKeyTableOnFile KeyTable(const CVec3& axis, int steps = KEY_STEPS, int tracks = BONES) {
    SKeyTableOnFile table{steps, tracks, {}};
    for (int track = 0; track < tracks; ++track) {
        for (int step = 0; step < steps; ++step) {
            const auto k = static_cast<float>(step + track);
            table.keys.push_back({{k, 0, 0}, About(axis, 0.25f * k)});
        }
    }
    return table;
}

inline STransform KeyAt(const CVec3& axis, int track, float step) {
    const float k = step + static_cast<float>(track);
    return {About(axis, 0.25f * k), {k, 0, 0}};
}

// Every bone posed by its own track's keys at the step.
inline OwnSteps KeysOf(const CVec3& axis, float step) {
    return [axis, step](int bone) { return std::vector<PointStep>{KeyAt(axis, TRACK[bone], step)}; };
}

// The bone's steps out to the world, innermost first, given each bone's own.
inline std::vector<PointStep> ChainOf(int bone, const OwnSteps& own) {
    std::vector<PointStep> steps;
    for (int at = bone; at >= 0; at = PARENT[at]) {
        for (const PointStep& step : own(at))
            steps.push_back(step);
    }
    steps.push_back(PLACEMENT);
    return steps;
}

inline std::vector<PointStep> RestOf(int bone) { return {REST[bone]}; }

// The rest pose, with steps that a point of some bones meets before it.
inline OwnSteps RestWith(std::map<int, std::vector<PointStep>> before) {
    return [before = std::move(before)](int bone) {
        std::vector<PointStep> steps;
        if (const auto found = before.find(bone); found != before.end())
            steps = found->second;
        steps.push_back(REST[bone]);
        return steps;
    };
}

inline CMatrix4 Sentinel() {
    CMatrix4 matrix;
    for (float& each : matrix.m)
        each = 99.0f;
    return matrix;
}

inline bool IsSentinel(const CMatrix4& matrix) {
    for (float each : matrix.m) {
        if (each != 99.0f)
            return false;
    }
    return true;
}

// An effector with a fixed matrix and answer that counts its updates, and
// logs them in order when given a log.
class CProbeEffector : public CTRefCount<IMatrixEffector> {
public:
    explicit CProbeEffector(const CMatrix4& matrix = NAnimMaths::IDENTITY_MATRIX, bool answer = true,
                            std::vector<const IMatrixEffector*>* log = nullptr)
        : oMatrix(matrix), bAnswer(answer), pLog(log) {}

    bool Update(uint32_t time) override {
        ++nUpdates;
        nLastTime = time;
        if (pLog != nullptr)
            pLog->push_back(this);
        return bAnswer;
    }
    void SetStartTime(uint32_t /*time*/, int /*param*/) override {}
    const CMatrix4* GetMatrix() override { return &oMatrix; }

    int Updates() const { return nUpdates; }
    uint32_t LastTime() const { return nLastTime; }

private:
    CMatrix4 oMatrix;
    bool bAnswer;
    std::vector<const IMatrixEffector*>* pLog;
    int nUpdates = 0;
    uint32_t nLastTime = 0;
};
