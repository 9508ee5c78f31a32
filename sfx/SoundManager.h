#pragma once
// The sound manager: sounds made from sample files shared by name. It keeps
// one table of samples for 2D sounds and one for 3D sounds; a name is only
// registered when first asked for and its file loads at the first play, so
// a name used for both kinds has a sample, and a load, in each table. The
// tables travel in saved games (2D under chunk 109, then 3D under 110) and
// are cleared with the other managers.

#include "base/share/BasicShare.h"
#include "sfx/ISFX.h"
#include "sfx/ISoundManager.h"
#include "sfx/sounds/SoundSample.h"

constexpr int CLASS_ID_SOUND_MANAGER = 0x10090003;

using CSoundShare = CBasicShare<CSoundSample, CLASS_ID_SOUND_SAMPLE>;

class CSoundManager : public CTRefCount<ISoundManager> {
public:
    static constexpr ChunkID CHUNK_2D_SAMPLES = 109;
    static constexpr ChunkID CHUNK_3D_SAMPLES = 110;

    // Both tables; reading takes the engine from the registry again.
    int Serialize(IStructureSaver* saver) override;
    // Publishes the extension and holds the registered engine.
    bool Init() override;
    void SetSerialMode(int mode) override;
    void SetReloadMode(int mode) override;
    // SHARED_CLEAR_UNREFERENCED: drops the samples only a table holds and
    // answers the 3D table's count alone. SHARED_CLEAR_ALL: empties both
    // tables (samples sounds still hold are emptied too) and answers 0.
    int Clear(int mode, int frame, int bytes) override;
    ISound* Create2DSound(const char* name) override;
    ISound* Create3DSound(const char* name) override;
    // By the sound's class, the key of its sample in that class's table.
    const char* GetSoundName(ISound* sound) override;

protected:
    void ClearContents() override;

private:
    CSoundShare oShare2D{CHUNK_2D_SAMPLES, ".wav"};
    CSoundShare oShare3D{CHUNK_3D_SAMPLES, ".wav"};
    COwnerPtr<ISFX> pEngine;
};
