/*
 * Passes the settings through a structure saver as numbered chunks and multiplies their two times
 * by the speed's factor.
 */
#include "game/multiplayer/staging/GameCreationRecords.h"

#include "base/GameSpeed.h"
#include "kavio/serial/ValueForms.h"

namespace {

// Data written under one numbering does not match another, so these must stay fixed.
constexpr ChunkID CHUNK_FLAG_SCORE_LIMIT = 1;
constexpr ChunkID CHUNK_KILL_SCORE_LIMIT = 2;
constexpr ChunkID CHUNK_TIME_TO_CAPTURE = 3;
constexpr ChunkID CHUNK_TIME_LIMIT = 4;
constexpr ChunkID CHUNK_GAME_SPEED = 5;

// How many times as fast as normal the game runs at the speed.
double SpeedFactor(int speed) { return speed >= 0 ? speed + 1.0 : 1.0 / (1.0 - speed); }

}  // namespace

void SGameSettings::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_FLAG_SCORE_LIMIT, flagScoreLimit);
    SerializeChunk(saver, CHUNK_KILL_SCORE_LIMIT, killScoreLimit);
    SerializeChunk(saver, CHUNK_TIME_TO_CAPTURE, timeToCapture);
    SerializeChunk(saver, CHUNK_TIME_LIMIT, timeLimit);
    SerializeChunk(saver, CHUNK_GAME_SPEED, gameSpeed);
}

// Scales in place, so a second call would scale the times again.
void ScaleTimesToGameSpeed(SGameSettings* settings) {
    const double factor = SpeedFactor(SpeedCodeFromName(settings->gameSpeed.c_str()));
    // Speed code -1 gives factor 0.5, so a limit of 15 becomes 7: the cast drops the fraction.
    settings->timeLimit = static_cast<int>(settings->timeLimit * factor);
    settings->timeToCapture = static_cast<int>(settings->timeToCapture * factor);
}
