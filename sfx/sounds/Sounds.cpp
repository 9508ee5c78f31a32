// The 2D and 3D sounds.

#include "kavio/IStructureSaver.h"
#include "sfx/engine/SFXVisitor.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"

namespace {

// The base part is a chunk of its own, so the ids SerializeBase uses inside it do not clash with
// these. Ids 2 and 3 mean different things in the two classes.
constexpr ChunkID CHUNK_BASE = 1;
constexpr ChunkID CHUNK_2D_VOLUME = 2;
constexpr ChunkID CHUNK_2D_PAN = 3;
constexpr ChunkID CHUNK_3D_POSITION = 2;
constexpr ChunkID CHUNK_3D_FLAG = 3;
constexpr ChunkID CHUNK_3D_VALUE = 4;
constexpr ChunkID CHUNK_3D_SECOND_VECTOR = 5;

// Positions are saved as raw bytes, so a change of this size would change the saved form.
static_assert(sizeof(CVec3) == 12, "a vector is saved as three floats");

}  // namespace

int CSound2D::Accept(ISFXVisitor* visitor) { return visitor != nullptr ? visitor->Visit2D(this) : -1; }

void CSound2D::GetPosition(CVec3* position) {
    if (position != nullptr)
        *position = {};
}

// The same calls save and load: the saver's direction decides whether the fields are read from or
// written to.
int CSound2D::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_BASE)) {
        SerializeBase(saver);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_2D_VOLUME, &fVolume, sizeof(fVolume));
    saver->DataChunk(CHUNK_2D_PAN, &fPan, sizeof(fPan));
    return 0;
}

void CSound2D::ClearContents() {
    CBaseSound::ClearContents();
    fVolume = 1.0f;
    fPan = 0.0f;
}

int CSound3D::Accept(ISFXVisitor* visitor) {
    // The visitor gets the address of the kept position, already in the library's axis order, not
    // a copy.
    return visitor != nullptr ? visitor->Visit3D(this, &oPosition) : -1;
}

void CSound3D::SetPosition(const CVec3* position) {
    if (position == nullptr)
        return;
    // Swaps y and z: the game's (1, 2, 3) is kept as (1, 3, 2).
    const CVec3 place = {position->x, position->z, position->y};
    CSoundSample* sample = GetSample();
    const int channel = GetChannel();
    // A channel restored from a saved game, or taken since by another
    // sound, is not this sound's any more.
    if (HasOwnChannel() && sample != nullptr && FSOUND_IsPlaying(channel) != 0) {
        sample->Load(0);
        // FMOD reads three floats starting at x; the null velocity leaves the channel's velocity
        // as it was.
        if (FSOUND_GetCurrentSample(channel) == sample->GetFMODSample())
            FSOUND_3D_SetAttributes(channel, &place.x, nullptr);
    }
    oPosition = place;
}

void CSound3D::GetPosition(CVec3* position) {
    // The axes are not swapped back, so setting (1, 2, 3) and then asking gives (1, 3, 2).
    if (position != nullptr)
        *position = oPosition;
}

int CSound3D::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_BASE)) {
        SerializeBase(saver);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_3D_POSITION, &oPosition, sizeof(oPosition));
    // The flag travels as one byte, whatever the size of a bool. After a read, a value other than
    // 0 counts as true; after a write, the assignment below changes nothing.
    uint8_t flag = bFlag ? 1 : 0;
    saver->DataChunk(CHUNK_3D_FLAG, &flag, sizeof(flag));
    bFlag = flag != 0;
    saver->DataChunk(CHUNK_3D_VALUE, &nValue, sizeof(nValue));
    saver->DataChunk(CHUNK_3D_SECOND_VECTOR, &oSecondVector, sizeof(oSecondVector));
    return 0;
}

void CSound3D::ClearContents() {
    CBaseSound::ClearContents();
    oPosition = {};
    bFlag = false;
    nValue = 0;
    oSecondVector = {};
}
