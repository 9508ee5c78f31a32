/*
 * Opens an OpenAL loopback device, which mixes on request into the caller's memory, and sets one
 * looping source per channel playing on a single shared mono buffer. Create runs Start, which goes
 * from device to context to buffer to sources and stops at the first failure. The destructor
 * undoes whatever part of that was reached, in reverse.
 */
#include "bench/PlainOpenALChannels.h"

#include <AL/alext.h>

#include <cfloat>

std::unique_ptr<CPlainOpenALChannels> CPlainOpenALChannels::Create(const std::vector<int16_t>& frames,
                                                                   int frequency, int sources,
                                                                   std::string* error) {
    std::unique_ptr<CPlainOpenALChannels> channels(new CPlainOpenALChannels);
    // On failure the unique_ptr destroys the half-started object, so the destructor has to cope
    // with any member still null, zero or empty.
    if (!channels->Start(frames, frequency, sources, error))
        return nullptr;
    return channels;
}

bool CPlainOpenALChannels::Start(const std::vector<int16_t>& frames, int frequency, int sources,
                                 std::string* error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        *error = "OpenAL has no loopback device";
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    pDevice = open != nullptr ? open(nullptr) : nullptr;
    if (pDevice == nullptr) {
        *error = "the loopback device does not open";
        return false;
    }
    pRender = reinterpret_cast<Renderer>(alcGetProcAddress(pDevice, "alcRenderSamplesSOFT"));
    // Pairs of key and value, ended by 0. Stereo shorts match the int16_t frames that Render
    // writes.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_MONO_SOURCES,
                                 sources,
                                 ALC_STEREO_SOURCES,
                                 sources,
                                 0};
    pContext = alcCreateContext(pDevice, attributes);
    if (pRender == nullptr || pContext == nullptr || alcMakeContextCurrent(pContext) != ALC_TRUE) {
        *error = "the loopback device takes no context";
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGenBuffers(1, &nBuffer);
    alBufferData(nBuffer, AL_FORMAT_MONO16, frames.data(),
                 static_cast<ALsizei>(frames.size() * sizeof(int16_t)), frequency);
    // Sized before the loop below because FirstPositional halves this size: with 5 sources, 0 and
    // 1 are relative and 2 to 4 positional.
    vSources.resize(static_cast<size_t>(sources));
    alGenSources(sources, vSources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Keeps the destructor from stopping and deleting names that were not generated.
        vSources.clear();
        *error = "the buffer or the sources cannot be made";
        return false;
    }
    for (int source = 0; source < sources; ++source) {
        const ALuint name = vSources[static_cast<size_t>(source)];
        const bool relative = source < FirstPositional();
        alSourcei(name, AL_BUFFER, static_cast<ALint>(nBuffer));
        alSourcei(name, AL_LOOPING, AL_TRUE);
        alSourcei(name, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        // With reference distance 1, rolloff 1 gives a gain of 1/d, so 0.25 at distance 4 and 1
        // when nearer than 1; rolloff 0 gives 1 everywhere.
        alSourcef(name, AL_ROLLOFF_FACTOR, relative ? 0.0f : 1.0f);
        alSourcef(name, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(name, AL_MAX_DISTANCE, FLT_MAX);
    }
    alSourcePlayv(sources, vSources.data());
    // Also catches errors from the source settings in the loop above.
    if (alGetError() != AL_NO_ERROR) {
        *error = "the sources do not play";
        return false;
    }
    return true;
}

CPlainOpenALChannels::~CPlainOpenALChannels() {
    // Sources go before the buffer, since OpenAL refuses to delete a buffer still attached to one,
    // and both need the context current.
    if (!vSources.empty()) {
        alSourceStopv(static_cast<ALsizei>(vSources.size()), vSources.data());
        alDeleteSources(static_cast<ALsizei>(vSources.size()), vSources.data());
    }
    if (nBuffer != 0)
        alDeleteBuffers(1, &nBuffer);
    if (pContext != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(pContext);
    }
    if (pDevice != nullptr)
        alcCloseDevice(pDevice);
}
