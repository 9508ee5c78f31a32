// The system around the channels: its device or none, its drivers, and
// samples that load only from memory that decodes, counted in frames.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/NoSoundOutput.h"
#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/HeapMeter.h"

namespace {

// A tenth of a second at the tone's own rate, which leaves room on both sides of the 50 ms and
// 3000 ms limits used below.
constexpr int TONE_FRAMES = TONE_RATE / 10;

// Each test begins with the layer open on TEST_CHANNELS channels. A test that closes it or
// switches the output puts both back before its body ends.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0)); }
    void TearDown() override { FSOUND_Close(); }
};

TEST_F(SoundSystemTest, DriversAndVersion) {
    EXPECT_GE(FSOUND_GetVersion(), 3.5f);
    EXPECT_EQ(FSOUND_GetOutputHandle(), nullptr);
    const int drivers = FSOUND_GetNumDrivers();
    EXPECT_GE(drivers, 1);
    for (int driver = 0; driver < drivers; ++driver) {
        EXPECT_NE(FSOUND_GetDriverName(driver), nullptr) << driver;
        // Starts with the tested bit set, so a call that reported success without writing caps
        // would fail the check on that bit.
        unsigned int caps = 2;
        EXPECT_TRUE(FSOUND_GetDriverCaps(driver, &caps)) << driver;
        EXPECT_EQ(caps & 2u, 0u) << driver;
    }
    // Valid indexes run from 0 to drivers - 1; the neighbour on each side must give null.
    EXPECT_EQ(FSOUND_GetDriverName(-1), nullptr);
    EXPECT_EQ(FSOUND_GetDriverName(drivers), nullptr);
    // A driver outside the list opens the default device.
    FSOUND_Close();
    FSOUND_SetDriver(drivers);
    EXPECT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
    FSOUND_Close();
    FSOUND_SetDriver(0);
    ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
}

TEST_F(SoundSystemTest, NoSoundOutputPlaysSoundsForTheirLength) {
    FSOUND_Close();
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    // With a single channel, FSOUND_FREE can only give 0, and the second play below succeeds only
    // if the ended sound gave its channel back.
    ASSERT_TRUE(FSOUND_Init(44100, 1, 0));
    EXPECT_EQ(FSOUND_GetOutputHandle(), nullptr);
    const CSample tone = LoadSample(ToneWave(TONE_FRAMES));
    ASSERT_NE(tone.get(), nullptr);
    // Read before the play starts, so the measured time covers the whole sound. The tone lasts 100
    // ms, and the lower limit of 50 ms leaves slack for coarse timing.
    const auto start = std::chrono::steady_clock::now();
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, tone.get(), nullptr, false);
    EXPECT_EQ(channel, 0);
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    EXPECT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(channel); }, std::chrono::milliseconds(3000)))
        << "the sound never ended";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50))
        << "the sound ended before its length";
    // The one channel is free again.
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, tone.get(), nullptr, false), 0);
    // The sample is still held across this close; tone frees it when the body ends, after the new
    // Init and before TearDown.
    FSOUND_Close();
    // Back to a device, for the tests after this one.
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));
    ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
}

TEST_F(SoundSystemTest, SamplesLoadOnlyFromMemoryThatDecodes) {
    const std::string wave = ToneWave(TONE_FRAMES);
    // Stereo expects the same count as mono because lengths are in frames, not values. The cut at
    // 20 bytes ends a WAV just after the 12-byte RIFF header and the 8-byte head of its first
    // chunk.
    const struct {
        const char* what;
        std::string bytes;
        int length;  // -1: the bytes' own
        unsigned int mode;
        unsigned int frames;  // 0: gives null
        int frequency;
    } CASES[] = {
        {"mono WAV", wave, -1, FSOUND_LOADMEMORY, TONE_FRAMES, TONE_RATE},
        {"stereo WAV", ToneWave(TONE_FRAMES, 2), -1, FSOUND_LOADMEMORY, TONE_FRAMES, TONE_RATE},
        {"22050 Hz WAV", ToneWave(1000, 1, 22050), -1, FSOUND_LOADMEMORY, 1000, 22050},
        {"8-bit WAV", EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, TONE_RATE, 777), -1, FSOUND_LOADMEMORY,
         777, TONE_RATE},
        {"OGG", EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, TONE_RATE, TONE_FRAMES), -1,
         FSOUND_LOADMEMORY | FSOUND_LOOP_OFF, TONE_FRAMES, TONE_RATE},
        {"length 0", wave, 0, FSOUND_LOADMEMORY, 0, 0},
        {"negative length", wave, -5, FSOUND_LOADMEMORY, 0, 0},
        {"header only", wave, 44, FSOUND_LOADMEMORY, 0, 0},
        {"cut header", wave, 20, FSOUND_LOADMEMORY, 0, 0},
        {"garbage", std::string(4096, '\x5a'), -1, FSOUND_LOADMEMORY, 0, 0},
        {"7-bit WAV", WithSampleWidth(EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, TONE_RATE, 777), 7), -1,
         FSOUND_LOADMEMORY, 0, 0},
        {"not from memory", wave, -1, FSOUND_LOOP_OFF, 0, 0},
    };
    for (const auto& test : CASES) {
        // Empty bytes would make a refusal pass for the wrong reason, so a failed encoding stops
        // the test here.
        ASSERT_FALSE(test.bytes.empty()) << test.what;
        // Only -1 is replaced by the real size; the negative case uses -5 so that it reaches the
        // loader unchanged.
        const int length = test.length == -1 ? static_cast<int>(test.bytes.size()) : test.length;
        // Called directly rather than through LoadSample, which always passes the full size. The
        // pointer therefore has no owner and is freed by hand at the end of the pass.
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, test.bytes.data(), test.mode, length);
        if (test.frames == 0) {
            EXPECT_EQ(sample, nullptr) << test.what;
            EXPECT_NE(FSOUND_GetError(), FMOD_ERR_NONE) << test.what;
            continue;
        }
        ASSERT_NE(sample, nullptr) << test.what;
        EXPECT_EQ(FSOUND_Sample_GetLength(sample), test.frames) << test.what;
        int frequency = 0;
        EXPECT_TRUE(FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr)) << test.what;
        EXPECT_EQ(frequency, test.frequency) << test.what;
        FSOUND_Sample_Free(sample);
    }
}

// A sample is a short effect: sound that decodes past 8 MiB is refused with
// a message before it is decoded, however few bytes it comes in.
TEST_F(SoundSystemTest, SamplesPastTheirBoundAreRefusedUndecoded) {
    // 8 MiB is 8,388,608 bytes, or 4,194,304 mono frames of two bytes. Stereo reaches it at half
    // as many. For MP3 the division rounds down to 3640 whole frames, 4,193,280 samples; one more
    // gives 4,194,432, which is 128 past the bound.
    constexpr int BOUND_FRAMES = (8 << 20) / 2;  // mono
    const std::string minutes =
        EncodeTone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, TONE_RATE, 380 * TONE_RATE, 0.0);
    ASSERT_FALSE(minutes.empty());
    ASSERT_LT(minutes.size(), size_t{1} << 20) << "silence should pack small";
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } CASES[] = {
        {"WAV at the bound", ToneWave(BOUND_FRAMES), true},
        {"WAV a frame past it", ToneWave(BOUND_FRAMES + 1), false},
        {"stereo WAV a frame past it", ToneWave(BOUND_FRAMES / 2 + 1, 2), false},
        {"six minutes packed small", minutes, false},
        {"MP3 within the bound", SilentMpegFrames(BOUND_FRAMES / MP3_FRAME_SAMPLES, 1), true},
        {"MP3 a frame past it", SilentMpegFrames(BOUND_FRAMES / MP3_FRAME_SAMPLES + 1, 1), false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        CDebugOutputCapture debug;
        // Made after the encoded bytes exist: the WAV cases alone hold over 8 MiB of input, which
        // must not count against the 1 MiB limit below.
        const CHeapMeter meter;
        const CSample sample = LoadSample(test.bytes);
        EXPECT_EQ(sample != nullptr, test.loads);
        if (test.loads)
            continue;
        EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_MEMORY);
        EXPECT_NE(debug.Text().find("FSOUND_Sample_Load:"), std::string::npos) << debug.Text();
        if (CHeapMeter::IsAvailable()) {
            // Decoding a refused case in full would take more than 8 MiB, so a peak under 1 MiB
            // shows that the size was judged first.
            EXPECT_LT(meter.Peak(), int64_t{1} << 20) << "decoded before it was refused";
        }
    }
}

// Once OpenAL holds a sample's frames, the layer keeps no copy of its own;
// it reads them back when the device closes, and the sample plays the same
// on the next one.
TEST_F(SoundSystemTest, ASampleIsKeptOnceAndOutlivesItsDevice) {
    constexpr int FRAMES = 1 << 20;
    constexpr int64_t PCM_BYTES = int64_t{FRAMES} * 2;
    constexpr int RENDERED = 4096;
    FSOUND_Close();
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    // Loaded while the layer is closed and only once, so both devices below play the same sample
    // and its frames have to survive the first close.
    const CSample tone = LoadSample(ToneWave(FRAMES));
    ASSERT_NE(tone.get(), nullptr);
    std::vector<std::vector<int16_t>> heard;
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(FSOUND_Init(TONE_RATE, 1, 0));
        // Each start runs the clock; the test mixes alone, from the first frame.
        SetNoSoundClock(false);
        {
            // Starts with the sample loaded but not yet played on this device, so it sees what the
            // play adds. A second copy would add 2 MiB, twice the limit of PCM_BYTES / 2.
            const CHeapMeter meter;
            ASSERT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, tone.get(), nullptr, false), 0);
            if (CHeapMeter::IsAvailable()) {
                EXPECT_LT(meter.InUse(), PCM_BYTES / 2) << "two copies of the frames";
            }
        }
        // Two values per frame, for stereo output: 4096 frames fill 8192 values, while
        // RenderNoSound is given the count in frames.
        std::vector<int16_t> frames(RENDERED * 2);
        ASSERT_TRUE(RenderNoSound(frames.data(), RENDERED));
        heard.push_back(std::move(frames));
        FSOUND_Close();
    }
    EXPECT_EQ(heard[0], heard[1]);
    // Two silent renders would also be equal, so the comparison above proves nothing unless some
    // value is nonzero.
    EXPECT_NE(heard[0], std::vector<int16_t>(RENDERED * 2)) << "nothing was heard";
    SetNoSoundClock(true);
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));
    ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
}

// The layer's close is safe from any thread, also from two at once.
TEST_F(SoundSystemTest, TwoThreadsMayCloseAtOnce) {
    // The device output comes last, so the loop also leaves the output as the other tests expect
    // it.
    for (const int output : {FSOUND_OUTPUT_NOSOUND, FSOUND_OUTPUT_DSOUND}) {
        SCOPED_TRACE(output);
        FSOUND_Close();
        ASSERT_TRUE(FSOUND_SetOutput(output));
        ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
        std::thread other([] { FSOUND_Close(); });
        FSOUND_Close();
        // Both closes must have returned before the state is checked; either thread may have got
        // there first.
        other.join();
        EXPECT_FALSE(FSOUND_IsPlaying(0));
    }
    ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
}

}  // namespace
