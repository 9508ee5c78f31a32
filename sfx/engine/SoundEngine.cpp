#include "sfx/engine/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IGlobalVars.h"
#include "outside/scene/IScene.h"
#include "sfx/engine/PlayVisitor.h"
#include "sfx/engine/StreamLock.h"
#include "sfx/sounds/BaseSound.h"

namespace {

constexpr float LOWEST_VERSION = 3.5f;
// A melody queued after the last one ended waits this long before it plays.
constexpr uint32_t QUEUED_MELODY_DELAY = 15000;
// The common base library's 32·√2, by which the listener distance is scaled.
constexpr float TILE_DIAGONAL = 32.0f * 1.4142135f;
constexpr int DRIVER_CAPS_A3D = 2;

// A 0.0-1.0 volume as 0-255.
uint8_t VolumeByte(float volume) {
    if (!(volume > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(volume, 1.0f) * 255.0f);
}

// A setting given in percent, as 0-255.
uint8_t PercentVolume(float percent) {
    const float scaled = percent * 2.55f;
    return static_cast<uint8_t>(std::clamp(std::isnan(scaled) ? 0.0f : scaled, 0.0f, 255.0f));
}

float SettingFloat(const char* name, float missing) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* text = vars != nullptr ? vars->GetVar(name) : nullptr;
    return text != nullptr ? ParseFloat(text) : missing;
}

int PanValue(float pan) { return static_cast<int>(pan * 127.0f + 128.0f); }

}  // namespace

CSoundEngine::CSoundEngine() { NoteLive(this, true); }

CSoundEngine::~CSoundEngine() {
    NoteLive(this, false);
    if (bStarted)
        Stop();
    oFadeOff.Clear();
}

void CSoundEngine::ClearContents() {
    if (bStarted)
        Stop();
    oFadeOff.Clear();
    vDrivers.clear();
    const CStreamLock lock;
    CloseStream();
    nLastRealTime = UINT32_MAX;
    oCurrentMelody = {};
    oQueuedMelody = {};
    nStreamChannel = -1;
    nStreamEndTime = UINT32_MAX;
    fListenerDistance = 0;
    bStarted = false;
    bSFXEnabled = true;
    bStreamsEnabled = true;
    bOutputActive = false;
    bAllPaused = false;
    bStreamPaused = false;
    nSFXMasterVolume = 255;
    nStreamMasterVolume = 255;
    fStreamVolume = 1.0f;
    bStreamPlaying = false;
    sDataFolder.clear();
}

// The sound library hands out no platform handle.
int CSoundEngine::GetNativeHandle(int /*kind*/) { return 0; }

bool CSoundEngine::Start(HWND window, int driver, int outputType, int mixRate, int channels) {
    if (FSOUND_GetVersion() < LOWEST_VERSION) {
        DebugTrace("Error : You are using the wrong DLL version!\n");
        return false;
    }
    FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
    const int count = std::max(FSOUND_GetNumDrivers(), 0);
    vDrivers.assign(static_cast<size_t>(count), {});
    for (int i = 0; i < count; ++i) {
        const char* name = FSOUND_GetDriverName(i);
        unsigned int caps = 0;
        FSOUND_GetDriverCaps(i, &caps);
        SDriver& record = vDrivers[static_cast<size_t>(i)];
        record.name = name != nullptr ? name : "";
        for (int bit = 0; bit < 4; ++bit)
            record.flags[bit] = (caps & (1u << bit)) != 0;
    }
    FSOUND_SetDriver(driver);

    bOutputActive = true;
    int output = FSOUND_OUTPUT_DSOUND;
    switch (outputType) {
        case FSOUND_OUTPUT_WINMM:
            DebugTrace("FSOUND_OUTPUT_WINMM\n");
            output = FSOUND_OUTPUT_WINMM;
            break;
        case FSOUND_OUTPUT_DSOUND:
            DebugTrace("FSOUND_OUTPUT_DSOUND\n");
            break;
        case FSOUND_OUTPUT_A3D: {
            const bool a3d =
                driver >= 0 && driver < count && vDrivers[static_cast<size_t>(driver)].flags[DRIVER_CAPS_A3D];
            DebugTrace(a3d ? "FSOUND_OUTPUT_A3D\n" : "FSOUND_OUTPUT_DSOUND(1)\n");
            output = a3d ? FSOUND_OUTPUT_A3D : FSOUND_OUTPUT_DSOUND;
            break;
        }
        default:
            // No sound, and any type the library does not know.
            DebugTrace("FSOUND_OUTPUT_NOSOUND\n");
            output = FSOUND_OUTPUT_NOSOUND;
            bOutputActive = false;
            break;
    }
    FSOUND_SetOutput(output);
    FSOUND_SetHWND(window);
    // Without a device the game goes on silent: the program does not check
    // the answer, and IsStarted and the switches tell that nothing plays.
    if (!FSOUND_Init(mixRate, channels, 1)) {
        DebugTrace("NFMSound::Start():error!\n");
        bOutputActive = false;
        return true;
    }
    ReadSettings();
    oFadeOff.Init();
    bStarted = true;
    return true;
}

void CSoundEngine::ReadSettings() {
    fListenerDistance = SettingFloat("Sound.Listener.Distance", 0.0f) * TILE_DIAGONAL * 0.5f;
    nSFXMasterVolume = PercentVolume(SettingFloat("Sound.SFXVolume", 100.0f));
    const uint8_t music = PercentVolume(SettingFloat("Sound.MusicVolume", 100.0f));
    const CStreamLock lock;
    nStreamMasterVolume = music;
}

void CSoundEngine::Stop() {
    {
        const CStreamLock lock;
        oCurrentMelody.name.clear();
        oQueuedMelody.name.clear();
    }
    // Without the lock: the worker's last act, stopping the melody, takes it.
    oFadeOff.Stop();
    vDrivers.clear();
    {
        const CStreamLock lock;
        CloseStream();
    }
    mSoundChannels.clear();
    mChannelSounds.clear();
    FSOUND_Close();
}

void CSoundEngine::EnableSFX(bool on) {
    bSFXEnabled = on;
    EnableStreams(bStreamsEnabled);
}

void CSoundEngine::EnableStreams(bool on) {
    const CStreamLock lock;
    bStreamsEnabled = on;
    if (!bSFXEnabled)
        StopAllSounds();
    if (!bStreamsEnabled)
        CloseStream();
}

void CSoundEngine::StopAllSounds() {
    ForgetMelodyChannel();
    for (const auto& [channel, sound] : mChannelSounds) {
        if (FSOUND_IsPlaying(channel))
            FSOUND_StopSound(channel);
    }
    mSoundChannels.clear();
    mChannelSounds.clear();
}

void CSoundEngine::SetDistanceFactor(float factor) { FSOUND_3D_Listener_SetDistanceFactor(factor); }

void CSoundEngine::SetRolloffFactor(float factor) { FSOUND_3D_Listener_SetRolloffFactor(factor); }

// Channels that already play keep their volume until UpdateSound.
void CSoundEngine::SetSFXMasterVolume(float volume) { nSFXMasterVolume = VolumeByte(volume); }

int CSoundEngine::PlaySound(ISound* sound, bool looped, unsigned int startPosition) {
    if (sound == nullptr || !bSFXEnabled)
        return -1;
    PlayVisitor().SetEngine(this);
    auto* base = dynamic_cast<CBaseSound*>(sound);
    CSoundSample* sample = base != nullptr ? base->GetSample() : nullptr;
    if (sample == nullptr)
        return -1;
    sample->SetLooped(looped);
    const int channel = sound->Accept(&PlayVisitor());
    if (startPosition != 0)
        FSOUND_SetCurrentPosition(channel, startPosition);
    FSOUND_SetPaused(channel, 0);
    return channel;
}

int CSoundEngine::StartSound(ISound* sound, const CVec3* position) {
    auto* base = dynamic_cast<CBaseSound*>(sound);
    CSoundSample* sample = base != nullptr ? base->GetSample() : nullptr;
    if (sample == nullptr)
        return -1;
    sample->Load(0);
    if (sample->GetFMODSample() == nullptr)
        return -1;
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample->GetFMODSample(), nullptr, 1);
    if (position != nullptr) {
        const float place[] = {position->x, position->y, position->z};
        FSOUND_3D_SetAttributes(channel, place, nullptr);
    }
    if (channel == -1) {
        DebugTrace("Sound error %d\n", FSOUND_GetError());
        base->SetChannel(-1);
        return -1;
    }
    const float volume = sound->GetVolume();
    FSOUND_SetVolume(channel, volume < 0 ? nSFXMasterVolume : static_cast<int>(nSFXMasterVolume * volume));
    FSOUND_SetPan(channel, PanValue(sound->GetPan()));
    // The library hands a channel out again once its sound has ended: an
    // older booking of it is stale, and acting on it would reach this sound.
    ForgetChannel(channel);
    mSoundChannels.emplace(sound, channel);
    mChannelSounds[channel] = sound;
    base->SetChannel(channel);
    return channel;
}

void CSoundEngine::UpdateSound(ISound* sound) {
    const CStreamLock lock;
    ForgetMelodyChannel();
    const auto found = mSoundChannels.find(sound);
    if (found == mSoundChannels.end())
        return;
    const int channel = found->second;
    FSOUND_SetPan(channel, std::clamp(PanValue(sound->GetPan()), 0, 255));
    const float volume = sound->GetVolume();
    const int level = volume < 0 ? nSFXMasterVolume : static_cast<int>(nSFXMasterVolume * volume);
    FSOUND_SetVolume(channel, std::clamp(level, 0, 255));
}

void CSoundEngine::StopSoundByKey(ISound* sound) {
    const auto found = mSoundChannels.find(sound);
    if (found != mSoundChannels.end())
        StopChannel(found->second);
}

int CSoundEngine::StopChannel(int channel) {
    if (channel == -1)
        return -1;
    const CStreamLock lock;
    ForgetMelodyChannel();
    // A number kept from a sound that ended may be the melody's channel now.
    if (mChannelSounds.contains(channel) || !IsMelodyChannel(channel))
        FSOUND_StopSound(channel);
    ForgetChannel(channel);
    return 0;
}

bool CSoundEngine::IsMelodyChannel(int channel) const {
    return bStreamPlaying && channel != -1 && channel == nStreamChannel;
}

// A melody takes a free channel on any of three threads, which leave the
// channel tables alone: the booking of the sound that ended there goes
// here, before the main thread acts on a booked channel. A sound that took
// the channel from a melody that has just ended keeps its booking.
void CSoundEngine::ForgetMelodyChannel() {
    if (IsMelodyChannel(nStreamChannel) && mChannelSounds.contains(nStreamChannel) &&
        FSOUND_GetCurrentSample(nStreamChannel) == nullptr)
        ForgetChannel(nStreamChannel);
}

// The sound's own entry goes first: the channel's entry holds its reference.
void CSoundEngine::ForgetChannel(int channel) {
    const auto found = mChannelSounds.find(channel);
    if (found == mChannelSounds.end())
        return;
    mSoundChannels.erase(found->second.Get());
    mChannelSounds.erase(found);
}

bool CSoundEngine::IsPlaying(ISound* sound) {
    const CStreamLock lock;
    ForgetMelodyChannel();
    return sound != nullptr && mSoundChannels.contains(sound);
}

unsigned int CSoundEngine::GetPosition(ISound* sound) {
    const CStreamLock lock;
    ForgetMelodyChannel();
    const auto found = mSoundChannels.find(sound);
    return found != mSoundChannels.end() ? FSOUND_GetCurrentPosition(found->second) : 0;
}

void CSoundEngine::SetPosition(ISound* sound, unsigned int position) {
    const CStreamLock lock;
    ForgetMelodyChannel();
    const auto found = mSoundChannels.find(sound);
    if (found != mSoundChannels.end())
        FSOUND_SetCurrentPosition(found->second, position);
}

void CSoundEngine::Update() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    const CStreamLock lock;
    const uint32_t now = timer != nullptr ? timer->GetRealTime() : nLastRealTime;
    nLastRealTime = now;
    if (nStreamEndTime != UINT32_MAX && nStreamEndTime < now && now - nStreamEndTime > QUEUED_MELODY_DELAY) {
        ReadDataFolder();
        PlayQueuedMelody();
    }
    ForgetMelodyChannel();

    const int count = FSOUND_GetChannelsPlaying();
    auto* scene = FindSingleton<IScene>(SINGLETON_SCENE);
    if (IDebugInfo* info = scene != nullptr ? scene->GetDebugInfo() : nullptr)
        info->SetValue("SFX: num channels:", FormatString("%d", count).c_str());
    // A sound that ended leaves the library's count at once, so the count
    // alone would keep the last sounds booked until others play.
    if (mChannelSounds.empty() || bAllPaused)
        return;

    // Sounds their owners let go of are stopped; channels that ended are
    // forgotten.
    std::vector<int> ended;
    for (const auto& [channel, sound] : mChannelSounds) {
        if (!sound->IsValid())
            FSOUND_StopSound(channel);
        if (!FSOUND_IsPlaying(channel)) {
            ended.push_back(channel);
            FSOUND_StopSound(channel);
        }
    }
    for (const int channel : ended)
        ForgetChannel(channel);
}

bool CSoundEngine::PauseAll(bool pause) {
    if (pause == bAllPaused)
        return pause;
    // The melody's channel, which changes on the library's stream thread
    // when a melody ends, is booked for no sound once the stale booking is
    // gone: every booked channel is a sound's.
    const CStreamLock lock;
    ForgetMelodyChannel();
    for (const auto& [channel, sound] : mChannelSounds)
        FSOUND_SetPaused(channel, pause ? 1 : 0);
    bAllPaused = pause;
    return pause;
}
