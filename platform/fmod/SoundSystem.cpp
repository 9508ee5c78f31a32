#include "platform/fmod/SoundSystem.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/fmod/NoSoundOutput.h"
#include "platform/fmod/Stream.h"

namespace {

// The interface's version this layer answers to.
constexpr float VERSION = 3.74f;
// More channels than any mix needs; a larger count is refused.
constexpr int MAX_CHANNELS = 4096;

// Drivers the device list names, in its order.
std::vector<std::string> DeviceNames() {
    // OpenAL Soft rebuilds the list's text on every query.
    static std::mutex listLock;
    const std::lock_guard guard(listLock);
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    std::vector<std::string> names;
    while (list != nullptr && *list != '\0') {
        names.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return names;
}

using LoopbackOpen = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);
using LoopbackRender = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

LoopbackRender RenderFunction(ALCdevice* device) {
    return reinterpret_cast<LoopbackRender>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
}

// OpenAL Soft keeps thread-local state whose clean-up runs in its own code
// when a thread ends; a program that unloads the sound module must not
// unload the library under threads that used it.
void KeepOpenALLoaded() {
    static void* const library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    (void)library;
}

// Opens the device the output and driver choose and a context on it.
bool OpenDevice(CSoundSystem& sound, int mixRate, int channels) {
    KeepOpenALLoaded();
    const ALCint frequency = mixRate > 0 ? mixRate : 44100;
    if (sound.outputType == FSOUND_OUTPUT_NOSOUND) {
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
            return false;
        auto open = reinterpret_cast<LoopbackOpen>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        sound.device = open != nullptr ? open(nullptr) : nullptr;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,
                                     frequency,
                                     ALC_MONO_SOURCES,
                                     channels,
                                     ALC_STEREO_SOURCES,
                                     channels,
                                     0};
        sound.context = sound.device != nullptr ? alcCreateContext(sound.device, attributes) : nullptr;
    } else {
        const std::vector<std::string> names = DeviceNames();
        const bool listed = sound.driver >= 0 && static_cast<size_t>(sound.driver) < names.size();
        sound.device = alcOpenDevice(listed ? names[static_cast<size_t>(sound.driver)].c_str() : nullptr);
        const ALCint attributes[] = {ALC_FREQUENCY, frequency, ALC_MONO_SOURCES, channels, ALC_STEREO_SOURCES,
                                     channels,      0};
        sound.context = sound.device != nullptr ? alcCreateContext(sound.device, attributes) : nullptr;
    }
    return sound.context != nullptr && alcMakeContextCurrent(sound.context) == ALC_TRUE;
}

// What a failed start leaves: sources made so far, a context, a device.
void CloseWhatOpened(CSoundSystem& sound) {
    for (SChannel& channel : sound.channels) {
        if (channel.source != 0)
            alDeleteSources(1, &channel.source);
    }
    sound.channels.clear();
    alcMakeContextCurrent(nullptr);
    if (sound.context != nullptr)
        alcDestroyContext(sound.context);
    if (sound.device != nullptr)
        alcCloseDevice(sound.device);
    sound.context = nullptr;
    sound.device = nullptr;
}

}  // namespace

CSoundSystem::~CSoundSystem() {
    StopClock();
    {
        // The device's own mixing thread must not outlive the library that
        // runs it, which may be unloaded with us.
        const std::lock_guard guard(lock);
        CloseDevice();
        bStopStreams = true;
    }
    oWake.notify_all();
    if (oStreamThread.joinable())
        oStreamThread.join();
}

void CSoundSystem::CloseDevice() {
    if (!IsOpen())
        return;
    for (FSOUND_STREAM* stream : streams)
        HaltStream(stream);
    for (SChannel& channel : channels) {
        ReleaseChannel(channel);
        alDeleteSources(1, &channel.source);
    }
    channels.clear();
    for (FSOUND_SAMPLE* sample : samples)
        DeleteSampleBuffer(sample);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

CSoundSystem& Sound() {
    static CSoundSystem sound;
    return sound;
}

bool Fail(int error) {
    Sound().lastError = error;
    return false;
}

float FSOUND_GetVersion() { return VERSION; }

signed char FSOUND_SetOutput(int outputType) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (outputType < FSOUND_OUTPUT_NOSOUND || outputType > FSOUND_OUTPUT_A3D)
        return Fail(FMOD_ERR_INVALID_PARAM);
    sound.outputType = outputType;
    return true;
}

int FSOUND_GetNumDrivers() { return static_cast<int>(DeviceNames().size()); }

const char* FSOUND_GetDriverName(int driver) {
    // The names outlive the call, as a driver name does, until the next one.
    static std::mutex namesLock;
    static std::vector<std::string> names;
    const std::lock_guard guard(namesLock);
    names = DeviceNames();
    return driver >= 0 && static_cast<size_t>(driver) < names.size()
               ? names[static_cast<size_t>(driver)].c_str()
               : nullptr;
}

signed char FSOUND_GetDriverCaps(int driver, unsigned int* caps) {
    if (driver < 0 || driver >= FSOUND_GetNumDrivers() || caps == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    *caps = 0;
    return true;
}

signed char FSOUND_SetDriver(int driver) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    sound.driver = driver;
    return true;
}

signed char FSOUND_SetHWND(void* /*window*/) { return true; }

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int /*flags*/) {
    FSOUND_Close();
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (maxChannels <= 0 || maxChannels > MAX_CHANNELS)
        return Fail(FMOD_ERR_INVALID_PARAM);
    bool opened = OpenDevice(sound, mixRate, maxChannels);
    if (opened) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alSpeedOfSound(343.3f * sound.distanceFactor);
        sound.channels.resize(static_cast<size_t>(maxChannels));
        for (SChannel& channel : sound.channels) {
            alGetError();
            alGenSources(1, &channel.source);
            if (alGetError() != AL_NO_ERROR) {
                channel.source = 0;
                opened = false;
                break;
            }
            sound.ResetSource(channel);
        }
    }
    if (!opened) {
        CloseWhatOpened(sound);
        return Fail(FMOD_ERR_INIT);
    }
    if (sound.outputType == FSOUND_OUTPUT_NOSOUND)
        sound.StartClock(mixRate > 0 ? mixRate : 44100);
    sound.StartStreamThread();
    return true;
}

void FSOUND_Close() {
    CSoundSystem& sound = Sound();
    sound.StopClock();
    const std::lock_guard guard(sound.lock);
    sound.CloseDevice();
}

int FSOUND_GetError() {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    return sound.lastError;
}

void* FSOUND_GetOutputHandle() { return nullptr; }

void CSoundSystem::StartClock(int mixRate) {
    clockRunning = true;
    oClock = std::jthread([this, mixRate](const std::stop_token& stop) { ClockLoop(stop, mixRate); });
}

// Two threads that close at once: the one that takes the clock waits for
// it, the other finds none.
void CSoundSystem::StopClock() {
    std::jthread clock;
    {
        const std::lock_guard guard(lock);
        clock = std::move(oClock);
        clock.request_stop();
    }
    oWake.notify_all();
    if (clock.joinable())
        clock.join();
}

// Mixes 10 ms at a time, in step with the wall clock, so that sounds last
// as long as they would be heard. Time the thread did not get is not made
// up: sounds then last longer, never shorter.
void CSoundSystem::ClockLoop(const std::stop_token& stop, int mixRate) {
    constexpr auto PERIOD = std::chrono::milliseconds(10);
    const int frames = mixRate / 100;
    std::vector<int16_t> discarded(static_cast<size_t>(frames) * 2);
    std::unique_lock guard(lock);
    const LoopbackRender render = RenderFunction(device);
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        next = std::max(next + PERIOD, std::chrono::steady_clock::now());
        oWake.wait_until(guard, next, [&stop] { return stop.stop_requested(); });
        if (stop.stop_requested() || !clockRunning || render == nullptr)
            continue;
        render(device, discarded.data(), frames);
    }
}

void SetNoSoundClock(bool running) { Sound().clockRunning = running; }

bool RenderNoSound(int16_t* frames, int count) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!sound.IsOpen() || sound.outputType != FSOUND_OUTPUT_NOSOUND || frames == nullptr || count <= 0)
        return false;
    const LoopbackRender render = RenderFunction(sound.device);
    if (render == nullptr)
        return false;
    render(sound.device, frames, count);
    return true;
}
