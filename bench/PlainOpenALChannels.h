#pragma once
// The sound bench's channels driven by OpenAL alone, as a small program of
// its own would drive them: its own loopback device (stereo 16-bit), one
// buffer holding the sample and one looping source per channel on it, the
// first half relative to the listener and the rest placed in the world. The
// caller sets each source's gain and position in OpenAL's own terms and asks
// for the mix. Nothing of the sound layer is used.
//
// The device's context is the current one from Create until destruction, so
// only one such object, and no open sound layer, may live at a time.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlainOpenALChannels {
public:
    // Null, with what failed in `error`, when the loopback device, the
    // context, the buffer or a source cannot be made. `frames` are mono.
    static std::unique_ptr<CPlainOpenALChannels> Create(const std::vector<int16_t>& frames, int frequency,
                                                        int sources, std::string* error);
    ~CPlainOpenALChannels();
    CPlainOpenALChannels(const CPlainOpenALChannels&) = delete;
    CPlainOpenALChannels& operator=(const CPlainOpenALChannels&) = delete;

    // Sources below this number are relative to the listener, unweakened by
    // distance.
    int FirstPositional() const { return static_cast<int>(vSources.size()) / 2; }
    void SetSource(int source, float gain, const float* position) {
        const ALuint name = vSources[static_cast<size_t>(source)];
        alSourcef(name, AL_GAIN, gain);
        alSourcefv(name, AL_POSITION, position);
    }
    // Mixes `count` stereo frames into `frames`.
    void Render(int16_t* frames, int count) { pRender(pDevice, frames, count); }
    // The first OpenAL error raised since the last call, or AL_NO_ERROR.
    ALenum TakeError() const { return alGetError(); }

private:
    using Renderer = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

    CPlainOpenALChannels() = default;
    bool Start(const std::vector<int16_t>& frames, int frequency, int sources, std::string* error);

    ALCdevice* pDevice = nullptr;
    ALCcontext* pContext = nullptr;
    Renderer pRender = nullptr;
    ALuint nBuffer = 0;
    std::vector<ALuint> vSources;
};
