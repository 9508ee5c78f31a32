/*
 * Computes a rocking rotation from sums of cosine waves. SetUp splits the caller's 18 floats into
 * three groups, and Update evaluates the first two at the seconds since the start time, turning
 * them into half angles, two quaternions and finally the matrix. The waves and the start time are
 * the only inputs to that matrix, so it does not depend on how often Update runs.
 */
#include "anim/mesh/MatrixEffectorJogging.h"

#include <cmath>

#include "anim/maths/Transforms.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_JOGGING_MATRIX = 1;
constexpr ChunkID CHUNK_JOGGING_START_TIME = 2;
constexpr ChunkID CHUNK_JOGGING_SPARE = 3;
constexpr ChunkID CHUNK_JOGGING_WAVES_X = 4;
constexpr ChunkID CHUNK_JOGGING_WAVES_Y = 5;
constexpr ChunkID CHUNK_JOGGING_WAVES_3 = 6;
// Inside each group of waves.
constexpr ChunkID CHUNK_PERIOD_1 = 1;
constexpr ChunkID CHUNK_PERIOD_2 = 2;
constexpr ChunkID CHUNK_AMPLITUDE_1 = 3;
constexpr ChunkID CHUNK_AMPLITUDE_2 = 4;
constexpr ChunkID CHUNK_PHASE_1 = 5;
constexpr ChunkID CHUNK_PHASE_2 = 6;

constexpr float SECONDS_PER_MS = 0.001f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr int WAVES_FLOATS = 6;

// Degrees. Saved matrices hold these sums, so the order of the terms stays.
float WavesAngle(const SJoggingWaves& waves, float t) {
    // Both periods are divisors, so one zero period silences the whole group, including the wave
    // whose period is set.
    if (waves.period1 == 0.0f || waves.period2 == 0.0f)
        return 0.0f;
    // Periods are in seconds and phases in radians. With period 2, amplitude 10 and phase 0, a
    // wave gives 10 degrees at t = 0 and -10 at t = 1.
    return waves.amplitude2 * std::cos(t / waves.period2 * NAnimMaths::FULL_TURN + waves.phase2) +
           waves.amplitude1 * std::cos(t / waves.period1 * NAnimMaths::FULL_TURN + waves.phase1);
}

SJoggingWaves WavesFrom(const float* values) {
    return SJoggingWaves{values[0], values[1], values[2], values[3], values[4], values[5]};
}

void SerializeWaves(IStructureSaver* saver, ChunkID id, SJoggingWaves& waves) {
    if (!saver->StartChunk(id)) {
        // A missing group reads as zeros, as a missing scalar does.
        if (saver->IsReading())
            waves = {};
        // The chunk was not opened, so FinishChunk must not run for it.
        return;
    }
    saver->DataChunk(CHUNK_PERIOD_1, &waves.period1, sizeof(waves.period1));
    saver->DataChunk(CHUNK_PERIOD_2, &waves.period2, sizeof(waves.period2));
    saver->DataChunk(CHUNK_AMPLITUDE_1, &waves.amplitude1, sizeof(waves.amplitude1));
    saver->DataChunk(CHUNK_AMPLITUDE_2, &waves.amplitude2, sizeof(waves.amplitude2));
    saver->DataChunk(CHUNK_PHASE_1, &waves.phase1, sizeof(waves.phase1));
    saver->DataChunk(CHUNK_PHASE_2, &waves.phase2, sizeof(waves.phase2));
    saver->FinishChunk();
}

}  // namespace

CMatrixEffectorJogging::CMatrixEffectorJogging() : oMatrix(NAnimMaths::IDENTITY_MATRIX) {}

int CMatrixEffectorJogging::Serialize(IStructureSaver* saver) {
    // The matrix is saved although it is derived, because Update leaves it alone before the start
    // time and could not rebuild it then.
    saver->DataChunk(CHUNK_JOGGING_MATRIX, &oMatrix, sizeof(oMatrix));
    saver->DataChunk(CHUNK_JOGGING_START_TIME, &nStartTime, sizeof(nStartTime));
    saver->DataChunk(CHUNK_JOGGING_SPARE, &nSpare, sizeof(nSpare));
    SerializeWaves(saver, CHUNK_JOGGING_WAVES_X, oWavesX);
    SerializeWaves(saver, CHUNK_JOGGING_WAVES_Y, oWavesY);
    SerializeWaves(saver, CHUNK_JOGGING_WAVES_3, oWaves3);
    return 0;
}

bool CMatrixEffectorJogging::Update(uint32_t time) {
    // The subtraction below is unsigned; a time before the start would wrap round to a huge one.
    if (time < nStartTime)
        return true;
    const float t = static_cast<float>(time - nStartTime) * SECONDS_PER_MS;
    // A quaternion holds the sine and cosine of half the angle, hence the factor 0.5.
    const float halfX = WavesAngle(oWavesX, t) * RADIANS_PER_DEGREE * 0.5f;
    const float halfY = WavesAngle(oWavesY, t) * RADIANS_PER_DEGREE * 0.5f;
    // Built here rather than by AxisAngle, which scales the zero components by
    // the sine and so turns them into -0 for negative angles.
    const CQuat aboutX = {std::sin(halfX), 0.0f, 0.0f, std::cos(halfX)};
    const CQuat aboutY = {0.0f, std::sin(halfY), 0.0f, std::cos(halfY)};
    // The right-hand factor acts first, so the bone turns about X and then about Y; swapping them
    // gives another matrix.
    oMatrix = NAnimMaths::RotationMatrix(NAnimMaths::Multiply(aboutY, aboutX));
    return true;
}

void CMatrixEffectorJogging::SetStartTime(uint32_t time, int /*param*/) { nStartTime = time; }

void CMatrixEffectorJogging::SetUp(const float (&waves)[18]) {
    oWavesX = WavesFrom(waves);
    oWavesY = WavesFrom(waves + WAVES_FLOATS);
    oWaves3 = WavesFrom(waves + 2 * WAVES_FLOATS);
}

void CMatrixEffectorJogging::ClearContents() {
    oMatrix = NAnimMaths::IDENTITY_MATRIX;
    nStartTime = 0;
    nSpare = 0;
    oWavesX = {};
    oWavesY = {};
    oWaves3 = {};
}
