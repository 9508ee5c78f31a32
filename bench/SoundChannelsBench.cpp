// A game frame's sound work: 32 channels looping one short mono sample, the
// first half 2D and the rest placed in the world, each given a new volume
// and a new pan or position every 1/60 s, after which 1/60 s of stereo is
// mixed. Once through the sound layer on its no-sound output, whose clock is
// stopped so that the bench's own thread mixes, and once through OpenAL
// alone on a loopback device of its own; both mix with OpenAL Soft on the
// timed thread. The ratio of the two times is what the layer costs over the
// OpenAL calls it stands for.
//
// OpenAL has one current context per process, so each side opens its device
// when its benchmark starts and closes it before the other's begins.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "bench/PlainOpenALChannels.h"
#include "bench/RatioReporter.h"
#include "platform/fmod/NoSoundOutput.h"
#include "platform/fmod/fmod.h"

namespace {

constexpr int MIX_RATE = 44100;
constexpr int CHANNELS = 32;
constexpr int FIRST_3D_CHANNEL = CHANNELS / 2;
constexpr int FRAMES_PER_TICK = MIX_RATE / 60;
// A tenth of a second holding whole periods, so that the loop does not click.
constexpr int SAMPLE_FRAMES = 4410;
constexpr int SAMPLE_PERIOD = 90;
// Low enough that 32 channels in step at full volume do not clip.
constexpr double SAMPLE_AMPLITUDE = 1000.0;

std::vector<int16_t> SampleFrames() {
    std::vector<int16_t> frames(SAMPLE_FRAMES);
    for (int i = 0; i < SAMPLE_FRAMES; ++i) {
        const double phase = 2.0 * std::numbers::pi * i / SAMPLE_PERIOD;
        frames[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(SAMPLE_AMPLITUDE * std::sin(phase)));
    }
    return frames;
}

void PutLittleEndian(std::vector<char>* bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The frames as a mono 16-bit WAV file, as the game keeps its effects.
std::vector<char> WavFile(const std::vector<int16_t>& frames) {
    const auto dataBytes = static_cast<uint32_t>(frames.size() * 2);
    std::vector<char> bytes;
    const auto text = [&bytes](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    text("RIFF");
    PutLittleEndian(&bytes, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(&bytes, 16, 4);
    PutLittleEndian(&bytes, 1, 2);  // integer PCM
    PutLittleEndian(&bytes, 1, 2);
    PutLittleEndian(&bytes, MIX_RATE, 4);
    PutLittleEndian(&bytes, MIX_RATE * 2, 4);
    PutLittleEndian(&bytes, 2, 2);
    PutLittleEndian(&bytes, 16, 2);
    text("data");
    PutLittleEndian(&bytes, dataBytes, 4);
    for (const int16_t frame : frames)
        PutLittleEndian(&bytes, static_cast<uint16_t>(frame), 2);
    return bytes;
}

// What the game asks of one channel in one tick, in the layer's terms.
struct SChannelTick {
    int volume;
    int pan;
    // Left-handed: x right, y up, z ahead of the listener.
    float position[3];
};

// Every channel changes every tick, and no two change alike, so that the
// mixer recomputes each source's gains every tick on both sides.
SChannelTick ChannelTick(int channel, int64_t tick) {
    SChannelTick setting = {};
    setting.volume = 64 + static_cast<int>((channel * 37 + tick * 3) % 192);
    setting.pan = static_cast<int>((channel * 53 + tick * 5) % 256);
    const double angle = 0.05 * static_cast<double>(tick % 2520) + channel;
    const double radius = 2.0 + channel % 8;
    setting.position[0] = static_cast<float>(radius * std::cos(angle));
    setting.position[1] = static_cast<float>(0.5 * (channel % 3));
    setting.position[2] = static_cast<float>(radius * std::sin(angle));
    return setting;
}

// The layer's channels on its no-sound output.
class CLayerChannels {
public:
    static std::unique_ptr<CLayerChannels> Create(std::string* error) {
        std::unique_ptr<CLayerChannels> channels(new CLayerChannels);
        if (const char* failed = channels->Start()) {
            *error = std::string("the sound layer does not start: ") + failed;
            return nullptr;
        }
        return channels;
    }
    ~CLayerChannels() {
        FSOUND_Sample_Free(pSample);
        FSOUND_Close();
    }
    CLayerChannels(const CLayerChannels&) = delete;
    CLayerChannels& operator=(const CLayerChannels&) = delete;

    // False when a call of the layer fails.
    bool Tick(int64_t tick, int16_t* mix) {
        bool done = true;
        for (int channel = 0; channel < CHANNELS; ++channel) {
            const SChannelTick setting = ChannelTick(channel, tick);
            const int number = vChannels[static_cast<size_t>(channel)];
            done &= FSOUND_SetVolume(number, setting.volume) != 0;
            if (channel < FIRST_3D_CHANNEL)
                done &= FSOUND_SetPan(number, setting.pan) != 0;
            else
                done &= FSOUND_3D_SetAttributes(number, setting.position, nullptr) != 0;
        }
        return RenderNoSound(mix, FRAMES_PER_TICK) && done;
    }

private:
    CLayerChannels() = default;

    // What failed, or null.
    const char* Start() {
        if (!FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND))
            return "FSOUND_SetOutput";
        if (!FSOUND_Init(MIX_RATE, CHANNELS, 0))
            return "FSOUND_Init";
        SetNoSoundClock(false);
        const std::vector<char> wav = WavFile(SampleFrames());
        pSample = FSOUND_Sample_Load(FSOUND_UNMANAGED, wav.data(), FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL,
                                     static_cast<int>(wav.size()));
        if (pSample == nullptr)
            return "FSOUND_Sample_Load";
        for (int channel = 0; channel < CHANNELS; ++channel) {
            const int number = FSOUND_PlaySoundEx(FSOUND_FREE, pSample, nullptr, false);
            if (number < 0)
                return "FSOUND_PlaySoundEx";
            vChannels.push_back(number);
        }
        return nullptr;
    }

    FSOUND_SAMPLE* pSample = nullptr;
    std::vector<int> vChannels;
};

// The same channels on OpenAL alone, which takes the layer's settings in
// its own terms.
class CPlainChannels {
public:
    static std::unique_ptr<CPlainChannels> Create(std::string* error) {
        std::unique_ptr<CPlainOpenALChannels> sources =
            CPlainOpenALChannels::Create(SampleFrames(), MIX_RATE, CHANNELS, error);
        if (!sources)
            return nullptr;
        return std::unique_ptr<CPlainChannels>(new CPlainChannels(std::move(sources)));
    }

    // False when OpenAL raised an error.
    bool Tick(int64_t tick, int16_t* mix) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            const SChannelTick setting = ChannelTick(channel, tick);
            const float gain = static_cast<float>(setting.volume) / 255.0f;
            if (channel < FIRST_3D_CHANNEL) {
                // Panned by placing the source one unit away on that side.
                const float side = std::clamp(static_cast<float>(setting.pan - 128) / 127.0f, -1.0f, 1.0f);
                const float place[] = {side, 0.0f, -std::sqrt(1.0f - side * side)};
                pSources->SetSource(channel, gain, place);
            } else {
                const float place[] = {setting.position[0], setting.position[1], -setting.position[2]};
                pSources->SetSource(channel, gain, place);
            }
        }
        pSources->Render(mix, FRAMES_PER_TICK);
        // One look a tick, as a careful program takes.
        return pSources->TakeError() == AL_NO_ERROR;
    }

private:
    explicit CPlainChannels(std::unique_ptr<CPlainOpenALChannels> sources) : pSources(std::move(sources)) {}

    std::unique_ptr<CPlainOpenALChannels> pSources;
};

// The root mean square of a tick's mix, in 16-bit steps.
double Level(const std::vector<int16_t>& mix) {
    double sum = 0.0;
    for (const int16_t value : mix)
        sum += static_cast<double>(value) * value;
    return std::sqrt(sum / static_cast<double>(mix.size()));
}

// Starts the side's channels and mixes a first tick, which must be heard,
// outside the timing; then times ticks until the library has enough.
template <class Side>
void MeasureTicks(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<Side> side = Side::Create(&error);
    std::vector<int16_t> mix(static_cast<size_t>(FRAMES_PER_TICK) * 2);
    if (side && !side->Tick(0, mix.data()))
        error = "the first tick fails";
    else if (side && Level(mix) == 0.0)
        error = "the first tick is silent";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t tick = 1;
    for (auto _ : state) {
        if (!side->Tick(tick++, mix.data())) {
            state.SkipWithError("a tick fails");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES_PER_TICK);
    state.counters["level"] = Level(mix);
}

void BM_SoundLayerChannels(benchmark::State& state) { MeasureTicks<CLayerChannels>(state); }
BENCHMARK(BM_SoundLayerChannels)->Unit(benchmark::kMicrosecond);

void BM_PlainOpenALChannels(benchmark::State& state) { MeasureTicks<CPlainChannels>(state); }
BENCHMARK(BM_PlainOpenALChannels)->Unit(benchmark::kMicrosecond);

constexpr SBenchRatio RATIOS[] = {
    {"sound layer, times OpenAL alone", "BM_SoundLayerChannels", "BM_PlainOpenALChannels",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
