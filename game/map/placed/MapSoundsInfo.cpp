/*
 * Stores the sounds placed on a map, in binary chunks or XML, as a list with one record per sound.
 * The list's methods hand the vector to shared helpers, which apply the sound's own method of the
 * same form to the elements. Each method serves both reading and writing, as the saver or tree
 * decides.
 */
#include "game/map/placed/MapSoundsInfo.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

// These number the fields within one sound; CHUNK_SOUNDS lies a level further out, so it can be 1
// as well.
constexpr ChunkID CHUNK_SOUND_NAME = 1;
constexpr ChunkID CHUNK_SOUND_POSITION = 2;
constexpr ChunkID CHUNK_SOUND_INTERVAL = 3;
constexpr ChunkID CHUNK_SOUND_INTERVAL_RANDOM = 4;
constexpr ChunkID CHUNK_SOUND_MIN_RADIUS = 5;
constexpr ChunkID CHUNK_SOUND_MAX_RADIUS = 6;
constexpr ChunkID CHUNK_SOUND_MUTE_DURING_COMBAT = 7;

constexpr ChunkID CHUNK_SOUNDS = 1;

}  // namespace

void SMapSoundInfo::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_SOUND_NAME, Sound);
    SerializeRaw12(saver, CHUNK_SOUND_POSITION, &Position);
    SerializeRaw4(saver, CHUNK_SOUND_INTERVAL, &Interval);
    SerializeRaw4(saver, CHUNK_SOUND_INTERVAL_RANDOM, &IntervalRandom);
    SerializeRaw4(saver, CHUNK_SOUND_MIN_RADIUS, &MinRadius);
    SerializeRaw4(saver, CHUNK_SOUND_MAX_RADIUS, &MaxRadius);
    // A byte, any value but 0 reading as true: a bool must hold 0 or 1 only.
    SerializeChunk(saver, CHUNK_SOUND_MUTE_DURING_COMBAT, MuteDuringCombat);
}

// Holds the same seven fields as the binary form, so a new field needs a line in both methods and
// a chunk number not yet used.
void SMapSoundInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Sound", Sound);
    SerializeTreeVec3(tree, "Position", Position);
    SerializeTreeInt(tree, "Interval", Interval);
    SerializeTreeInt(tree, "IntervalRandom", IntervalRandom);
    SerializeTreeInt(tree, "MinRadius", MinRadius);
    SerializeTreeInt(tree, "MaxRadius", MaxRadius);
    SerializeTreeBool(tree, "MuteDuringCombat", MuteDuringCombat);
}

void SMapSoundsInfo::Serialize(IStructureSaver* saver) { SerializeRecordVector(saver, CHUNK_SOUNDS, Sounds); }

void SMapSoundsInfo::SerializeTree(IDataTree* tree) { SerializeTreeRecordVector(tree, "Sounds", Sounds); }
