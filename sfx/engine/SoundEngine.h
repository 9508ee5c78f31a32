#pragma once
// The sound engine: sound effects on free channels of the sound library and
// one streamed melody at a time, with the master volumes and switches the
// player's options set. It keeps which sound plays on which channel, from
// both sides, so that a sound can be updated, stopped or asked about later
// and finished channels are swept away. The constructor does no sound work:
// the factory makes and drops one engine when it registers the class.
//
// Music: the melody that plays and one queued melody. A change of melody
// cuts over at once or fades the current one out on the fade worker
// (CStreamFadeOff), whose end starts the queued one; the library loops a
// looped melody itself, and when a melody ends by itself the queued one
// follows. The library's
// stream thread reports the end, and the fade worker lowers the volume, so
// the stream state is shared by three threads under the module's stream
// lock (StreamLock.h); the channel tables and everything else belong to the
// main thread. A melody may take, on any of the three, the channel of a
// sound that ended; the main thread drops that sound's booking before it
// acts on a booked channel.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RefCount.h"
#include "platform/fmod/fmod.h"
#include "sfx/ISFX.h"
#include "sfx/ISound.h"
#include "sfx/engine/StreamFadeOff.h"

class IStructureSaver;

constexpr int CLASS_ID_SFX = 0x10090001;

class CSoundEngine : public CTRefCount<ISFX> {
public:
    // The melody now playing or queued; an empty name is none.
    struct SMelodyInfo {
        virtual ~SMelodyInfo() = default;
        virtual int Serialize(IStructureSaver* saver);

        std::string name;
        bool looped = false;
    };

    // A sound device's entry as the library lists it.
    struct SDriver {
        std::string name;
        bool flags[4] = {};
    };

    CSoundEngine();
    ~CSoundEngine() override;

    int GetNativeHandle(int kind) override;
    int Serialize(IStructureSaver* saver) override;
    bool IsStarted() override { return bStarted; }
    bool Start(HWND window, int driver, int outputType, int mixRate, int channels) override;
    void Stop() override;
    void EnableSFX(bool on) override;
    void EnableStreams(bool on) override;
    bool IsSFXEnabled() override { return bSFXEnabled && bOutputActive; }
    bool IsStreamsEnabled() override { return bStreamsEnabled && bOutputActive; }
    void SetDistanceFactor(float factor) override;
    void SetRolloffFactor(float factor) override;
    void SetSFXMasterVolume(float volume) override;
    int GetSFXMasterVolume() override { return nSFXMasterVolume; }
    void SetStreamMasterVolume(float volume) override;
    // A name that is absolute, has a drive or a ".." part plays nothing, as
    // a missing file. A melody started at once while a fade runs ends the
    // fade first; one asked for with a fade while a fade runs only replaces
    // the queued melody.
    void PlayStream(const char* melody, bool looped, int fadeMs) override;
    // With a fade (above 0) while a melody plays, the fade worker stops it;
    // otherwise it stops at once. Either way the queued melody follows. A
    // fade under way ends first, at once.
    void StopStream(int fadeMs) override;
    bool IsStreamPlaying() override;
    void SetStreamVolume(float volume) override;
    float GetStreamVolume() override;
    int PlaySound(ISound* sound, bool looped, unsigned int startPosition) override;
    void UpdateSound(ISound* sound) override;
    void StopSoundByKey(ISound* sound) override;
    int StopChannel(int channel) override;
    void Update() override;
    bool PauseAll(bool pause) override;
    bool PauseStream(bool pause) override;
    bool IsPaused() override { return bAllPaused; }
    bool IsPlaying(ISound* sound) override;
    unsigned int GetPosition(ISound* sound) override;
    void SetPosition(ISound* sound, unsigned int position) override;

    // Behind the interface: the engine's own.
    virtual int GetStreamMasterVolume();

    // The play visitor's side: starts the sound's sample on a free channel,
    // placed at `position` when there is one, and books it.
    int StartSound(ISound* sound, const CVec3* position);

    // What the tests look at.
    const std::vector<SDriver>& GetDrivers() const { return vDrivers; }
    float GetListenerDistance() const { return fListenerDistance; }
    size_t CountSoundChannels() const { return mSoundChannels.size(); }
    size_t CountChannelSounds() const { return mChannelSounds.size(); }
    CStreamFadeOff& GetFadeOff() { return oFadeOff; }
    // The melodies, under the stream lock.
    SMelodyInfo GetCurrentMelody();
    SMelodyInfo GetQueuedMelody();
    uint32_t GetStreamEndTime();

protected:
    void ClearContents() override;

private:
    // Music; each of these expects the stream lock held.
    // Opens the melody and plays it from its start at stream volume 1.0.
    void StartMelody(const SMelodyInfo& melody);
    // Null when neither file opens or the name leaves the data folder.
    FSOUND_STREAM* OpenMelody(const std::string& name, unsigned int mode) const;
    // Plays the open stream from its start on a free channel; false when
    // none is free.
    bool PlayOpenStream();
    void CloseStream();
    // What follows a melody's end: the queued melody, the same one again
    // when looped, or silence from the last real time on.
    void EndStream();
    // False when nothing is queued or streams are off.
    bool PlayQueuedMelody();
    void SendStreamVolume();
    // The data folder, read on the main thread for the threads that start
    // melodies too.
    void ReadDataFolder();
    // The library's end callback; `engine` is the engine that opened the
    // stream, which may have gone meanwhile.
    static signed char OnStreamEnd(FSOUND_STREAM* stream, void* buffer, int length, void* engine);
    // The engines alive, which the end callback checks its engine against.
    static void NoteLive(CSoundEngine* engine, bool live);
    // Stops every channel of the channel table and empties both tables.
    void StopAllSounds();
    void ForgetChannel(int channel);
    // Under the stream lock: whether the melody plays on the channel, and
    // the booking of an ended sound on the melody's channel dropped.
    bool IsMelodyChannel(int channel) const;
    void ForgetMelodyChannel();
    void ReadSettings();
    // Limited to 0.0-1.0; a value that is not a number gives 0.
    static float UnitVolume(float volume);

    std::vector<SDriver> vDrivers;
    uint32_t nLastRealTime = UINT32_MAX;
    SMelodyInfo oCurrentMelody;
    SMelodyInfo oQueuedMelody;
    FSOUND_STREAM* pStream = nullptr;
    int nStreamChannel = -1;
    uint32_t nStreamEndTime = UINT32_MAX;
    std::unordered_map<ISound*, int> mSoundChannels;
    std::unordered_map<int, CRefPtr<ISound>> mChannelSounds;
    float fListenerDistance = 0;
    std::array<uint8_t, 12> vReserved = {};
    bool bStarted = false;
    bool bSFXEnabled = true;
    bool bStreamsEnabled = true;
    bool bOutputActive = false;
    bool bAllPaused = false;
    bool bStreamPaused = false;
    uint8_t nSFXMasterVolume = 255;
    uint8_t nStreamMasterVolume = 255;
    float fStreamVolume = 1.0f;
    bool bStreamPlaying = false;
    CStreamFadeOff oFadeOff;
    std::string sDataFolder;
};
