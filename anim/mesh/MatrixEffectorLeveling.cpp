#include "anim/mesh/MatrixEffectorLeveling.h"

#include <cmath>

#include "anim/maths/Transforms.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_LEVELING_MATRIX = 1;
constexpr ChunkID CHUNK_LEVELING_NORMAL_CODE = 2;
constexpr ChunkID CHUNK_LEVELING_NORMAL = 3;
constexpr ChunkID CHUNK_LEVELING_ANGLE_X = 4;
constexpr ChunkID CHUNK_LEVELING_ANGLE_Y = 5;
constexpr ChunkID CHUNK_LEVELING_LAST_UPDATE_TIME = 6;
constexpr ChunkID CHUNK_LEVELING_LAST_CHANGE_TIME = 7;
constexpr ChunkID CHUNK_LEVELING_ROTATION = 8;
constexpr ChunkID CHUNK_LEVELING_UPDATE_COUNT = 9;

// Codes hold 24 bits; anything above cannot come from a normal.
constexpr uint32_t NO_NORMAL_CODE = 0xFFFFFFFFu;
constexpr float CODE_SCALE = 127.0f;
// The smallest |value| a 32-bit integer cannot hold.
constexpr float INT32_LIMIT = 2147483648.0f;
// Below this the component pair has no direction to speak of.
constexpr float NEGLIGIBLE_SQUARE = 1e-8f;

// The low byte of value * 127 truncated towards zero. From 2^31 on a float's
// whole number has its low eight bits 0, so 0 is the exact answer there; NaN
// counts as 0 too.
uint32_t CodeByte(float value) {
    const float scaled = value * CODE_SCALE;
    if (!(std::fabs(scaled) < INT32_LIMIT))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// The cosine of the turn that brings the Z axis onto (side, up) in their
// plane, kept within acos's domain.
float TiltCosine(float side, float up) {
    const float s = side * side + up * up;
    float k = s < NEGLIGIBLE_SQUARE ? 0.0f : up / std::sqrt(s);
    if (k < -1.0f)
        k = -1.0f;
    else if (k > 1.0f)
        k = 1.0f;
    return k;
}

CQuat WithPositiveW(const CQuat& q) { return q.w < 0.0f ? CQuat{-q.x, -q.y, -q.z, -q.w} : q; }

}  // namespace

CMatrixEffectorLeveling::CMatrixEffectorLeveling() { CMatrixEffectorLeveling::ClearContents(); }

int CMatrixEffectorLeveling::Serialize(IStructureSaver* saver) {
    saver->DataChunk(CHUNK_LEVELING_MATRIX, &oMatrix, sizeof(oMatrix));
    saver->DataChunk(CHUNK_LEVELING_NORMAL_CODE, &nNormalCode, sizeof(nNormalCode));
    saver->DataChunk(CHUNK_LEVELING_NORMAL, &oNormal, sizeof(oNormal));
    saver->DataChunk(CHUNK_LEVELING_ANGLE_X, &fAngleX, sizeof(fAngleX));
    saver->DataChunk(CHUNK_LEVELING_ANGLE_Y, &fAngleY, sizeof(fAngleY));
    saver->DataChunk(CHUNK_LEVELING_LAST_UPDATE_TIME, &nLastUpdateTime, sizeof(nLastUpdateTime));
    saver->DataChunk(CHUNK_LEVELING_LAST_CHANGE_TIME, &nLastChangeTime, sizeof(nLastChangeTime));
    saver->DataChunk(CHUNK_LEVELING_ROTATION, &oRotation, sizeof(oRotation));
    saver->DataChunk(CHUNK_LEVELING_UPDATE_COUNT, &fUpdateCount, sizeof(fUpdateCount));
    return 0;
}

bool CMatrixEffectorLeveling::Update(uint32_t time) {
    const float halfX = fAngleX / 2.0f;
    const float halfY = fAngleY / 2.0f;
    // Built here rather than by AxisAngle, which scales the zero components by
    // the sine and so turns them into -0 for negative angles.
    const CQuat aboutX = WithPositiveW({std::sin(halfX), 0.0f, 0.0f, std::cos(halfX)});
    const CQuat aboutY = WithPositiveW({0.0f, std::sin(halfY), 0.0f, std::cos(halfY)});
    oRotation = NAnimMaths::Multiply(aboutY, aboutX);
    oMatrix = NAnimMaths::RotationMatrix(oRotation);
    fUpdateCount += 1.0f;
    nLastUpdateTime = time;
    return true;
}

void CMatrixEffectorLeveling::SetNormal(const CVec3& normal, uint32_t time) {
    if (!(normal.z > 0.0f))
        return;
    const uint32_t code = CodeByte(normal.z) << 16 | CodeByte(normal.y) << 8 | CodeByte(normal.x);
    if (code != nNormalCode) {
        fAngleX = -std::acos(TiltCosine(normal.y, normal.z)) * NAnimMaths::Sign(normal.y);
        fAngleY = std::acos(TiltCosine(normal.x, normal.z)) * NAnimMaths::Sign(normal.x);
        nLastChangeTime = time;
    }
    oNormal = normal;
    nNormalCode = code;
    fUpdateCount = 0.0f;
}

void CMatrixEffectorLeveling::ClearContents() {
    oMatrix = NAnimMaths::IDENTITY_MATRIX;
    nNormalCode = NO_NORMAL_CODE;
    oNormal = {0.0f, 0.0f, 0.0f};
    fAngleX = 0.0f;
    fAngleY = 0.0f;
    oRotation = {0.0f, 0.0f, 0.0f, 1.0f};
    fUpdateCount = 0.0f;
    nLastUpdateTime = 0;
    nLastChangeTime = 0;
}
