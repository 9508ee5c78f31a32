// MPEG audio, as samples from memory and as streams from files: it plays for
// its length, and damaged data is refused or plays what it holds, with
// nothing written to stderr, where the decoder's own notices would go past
// the debug output.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr double MP3_TONE_SECONDS = 0.25;
constexpr int MP3_TONE_FRAMES = static_cast<int>(MP3_TONE_SECONDS * TONE_RATE);
constexpr int MP3_FORMAT = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Bytes of no format, the same on every run.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned int state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A WAV whose format tag says MPEG Layer III, around `frames`, with a LIST
// chunk of `listSize` bytes before its data when that is not 0.
std::string MpegWave(const std::string& frames, uint32_t listSize = 0) {
    const auto littleEndian = [](uint32_t value, int width) {
        std::string bytes;
        for (int i = 0; i < width; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string format = littleEndian(0x55, 2) + littleEndian(1, 2) + littleEndian(44100, 4) +
                               littleEndian(16000, 4) + littleEndian(1, 2) + littleEndian(0, 2) +
                               littleEndian(12, 2) + littleEndian(1, 2) + littleEndian(2, 4) +
                               littleEndian(417, 2) + littleEndian(1, 2) + littleEndian(1393, 2);
    const std::string list =
        listSize == 0 ? "" : "LIST" + littleEndian(listSize, 4) + std::string(listSize, '\0');
    const std::string body = "WAVEfmt " + littleEndian(static_cast<uint32_t>(format.size()), 4) + format +
                             list + "data" + littleEndian(static_cast<uint32_t>(frames.size()), 4) + frames;
    return "RIFF" + littleEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

// Sends fd 2 to a file for as long as it lives; Take answers what came.
class CStderrCapture {
public:
    CStderrCapture() : pFile(std::tmpfile()), nSaved(pFile != nullptr ? dup(2) : -1) {
        std::fflush(stderr);
        if (nSaved >= 0)
            dup2(fileno(pFile), 2);
    }
    ~CStderrCapture() {
        Restore();
        if (pFile != nullptr)
            std::fclose(pFile);
    }
    std::string Take() {
        if (nSaved < 0)
            return "(stderr was not captured)";
        Restore();
        std::string text;
        std::rewind(pFile);
        for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile))
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore() {
        if (nSaved < 0)
            return;
        std::fflush(stderr);
        dup2(nSaved, 2);
        close(nSaved);
        nSaved = -1;
    }

    std::FILE* pFile;
    int nSaved;
};

// Counts a stream's ends, for the test to wait on.
signed char CountEnd(FSOUND_STREAM* /*stream*/, void*, int, void* user) {
    ++*static_cast<std::atomic<int>*>(user);
    return true;
}

class MpegTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0)); }
    void TearDown() override { FSOUND_Close(); }

    // Opens the bytes as a stream and plays it to its end; the error when it
    // does not open.
    int PlayStream(const std::string& name, const std::string& bytes) {
        oFolder.Write(name, bytes);
        FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(oFolder.Windows(name).c_str(), 0, 0);
        if (stream == nullptr)
            return FSOUND_GetError();
        std::atomic<int> ends{0};
        EXPECT_TRUE(FSOUND_Stream_SetEndCallback(stream, CountEnd, &ends));
        EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
        EXPECT_TRUE(WaitUntil([&] { return ends > 0; })) << "the stream never ended";
        EXPECT_TRUE(FSOUND_Stream_Close(stream));
        return FMOD_ERR_NONE;
    }

    CTempFolder oFolder;
};

TEST_F(MpegTest, SamplesHoldEveryFrameOfTheirMpegAudio) {
    const std::string tone = EncodeTone(MP3_FORMAT, 1, TONE_RATE, MP3_TONE_FRAMES);
    const std::string stereoTone = EncodeTone(MP3_FORMAT, 2, TONE_RATE, MP3_TONE_FRAMES);
    const struct {
        const char* what;
        std::string bytes;
        int channels;
        unsigned int frames;
    } CASES[] = {
        {"silence, mono", SilentMpegFrames(10, 1), 1, 10 * MP3_FRAME_SAMPLES},
        {"silence, stereo", SilentMpegFrames(7, 2), 2, 7 * MP3_FRAME_SAMPLES},
        {"silence behind an ID3 tag",
         std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, 'x') + SilentMpegFrames(3, 1),
         1, 3 * MP3_FRAME_SAMPLES},
        {"silence in a WAV", MpegWave(SilentMpegFrames(5, 1)), 1, 5 * MP3_FRAME_SAMPLES},
        // The encoder's delay and padding, which its info frame tells, are cut.
        {"an encoded tone, mono", tone, 1, MP3_TONE_FRAMES},
        {"an encoded tone, stereo", stereoTone, 2, MP3_TONE_FRAMES},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        ASSERT_FALSE(test.bytes.empty()) << "libsndfile here cannot encode MP3";
        const CSample sample = LoadSample(test.bytes);
        ASSERT_NE(sample.get(), nullptr) << FSOUND_GetError();
        EXPECT_EQ(FSOUND_Sample_GetLength(sample.get()), test.frames);
        int frequency = 0;
        EXPECT_TRUE(FSOUND_Sample_GetDefaults(sample.get(), &frequency, nullptr, nullptr, nullptr));
        EXPECT_EQ(frequency, 44100);
    }
}

// Damaged MPEG audio is refused as of a wrong format, or plays what it holds;
// neither the sample nor the stream writes anything to stderr.
TEST_F(MpegTest, DamagedMpegAudioIsRefusedOrPlaysQuietly) {
    const std::string tone = EncodeTone(MP3_FORMAT, 1, TONE_RATE, MP3_TONE_FRAMES);
    ASSERT_FALSE(tone.empty()) << "libsndfile here cannot encode MP3";
    const std::string frames = SilentMpegFrames(10, 1);
    const struct {
        const char* what;
        std::string bytes;
        bool plays;
    } CASES[] = {
        {"no MPEG audio at all", std::string(4096, '\x5a'), false},
        {"a frame header, then garbage", frames.substr(0, 4) + Garbage(3000), false},
        {"frames cut short", frames.substr(0, frames.size() / 2 + 100), true},
        {"garbage between frames", frames.substr(0, 5 * 417) + Garbage(600) + frames.substr(5 * 417), true},
        {"an encoded tone, its second half garbage",
         tone.substr(0, tone.size() / 2) + Garbage(tone.size() / 2), true},
        {"an ID3 tag, then garbage", std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + Garbage(3000),
         false},
        {"a WAV of garbage said to be MPEG audio", MpegWave(Garbage(3000)), false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        CStderrCapture capture;
        const CSample sample = LoadSample(test.bytes);
        const int sampleError = sample ? FMOD_ERR_NONE : FSOUND_GetError();
        const unsigned int length = sample ? FSOUND_Sample_GetLength(sample.get()) : 0;
        const int streamError = PlayStream("damaged.mp3", test.bytes);
        EXPECT_EQ(capture.Take(), "");
        if (test.plays) {
            EXPECT_EQ(sampleError, FMOD_ERR_NONE);
            EXPECT_GT(length, 0u);
            EXPECT_EQ(streamError, FMOD_ERR_NONE);
        } else {
            EXPECT_EQ(sampleError, FMOD_ERR_FILE_FORMAT);
            EXPECT_EQ(streamError, FMOD_ERR_FILE_FORMAT);
        }
    }
}

// Streams are told by their content; a file named for MPEG audio that
// nothing else reads is tried as MPEG audio, its frames found past garbage.
TEST_F(MpegTest, StreamsAreToldByContentThenByAnMpegName) {
    const std::string garbageThenFrames = Garbage(300) + SilentMpegFrames(4, 1);
    const struct {
        const char* name;
        std::string bytes;
        int error;
    } CASES[] = {
        {"wave.mp3", ToneWave(TONE_RATE / 20), FMOD_ERR_NONE},
        {"frames.ogg", SilentMpegFrames(4, 1), FMOD_ERR_NONE},
        {"late.mp3", garbageThenFrames, FMOD_ERR_NONE},
        {"LATE.MP2", garbageThenFrames, FMOD_ERR_NONE},
        {"late.ogg", garbageThenFrames, FMOD_ERR_FILE_FORMAT},
        // Its data chunk lies past the part of the file looked at first.
        {"long-list.wav", MpegWave(SilentMpegFrames(4, 1), 80 * 1024), FMOD_ERR_NONE},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        CStderrCapture capture;
        EXPECT_EQ(PlayStream(test.name, test.bytes), test.error);
        EXPECT_EQ(capture.Take(), "");
    }
}

// A looped MP3 stream goes on from its first frame at its end: its channel
// plays on past twice the file's length, with no end reported.
TEST_F(MpegTest, ALoopedMp3StreamPlaysOnPastItsEnd) {
    const int frames = 4 * MP3_FRAME_SAMPLES;
    oFolder.Write("loop.mp3", SilentMpegFrames(4, 2));
    FSOUND_STREAM* stream =
        FSOUND_Stream_OpenFile(oFolder.Windows("loop.mp3").c_str(), FSOUND_LOOP_NORMAL, 0);
    ASSERT_NE(stream, nullptr);
    std::atomic<int> ends{0};
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(stream, CountEnd, &ends));
    const int channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(WaitUntil([&] { return FSOUND_GetCurrentPosition(channel) > 2u * frames; }))
        << "stopped at " << FSOUND_GetCurrentPosition(channel);
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

// Set in the process that plays.
constexpr const char* PLAYING_MP3 = "FMOD_TESTS_PLAYING_MP3_TO_WAVE";

void PlayToneAsSampleAndStream() {
    ASSERT_TRUE(FSOUND_Init(44100, 4, 0));
    const std::string tone = EncodeTone(MP3_FORMAT, 1, TONE_RATE, MP3_TONE_FRAMES);
    ASSERT_FALSE(tone.empty());
    const CSample sample = LoadSample(tone);
    ASSERT_NE(sample.get(), nullptr);
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample.get(), nullptr, false);
    ASSERT_GE(channel, 0);
    ASSERT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(channel); }));
    // A silence that the cutting finds between two tones.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CTempFolder folder;
    folder.Write("tone.mp3", tone);
    FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(folder.Windows("tone.mp3").c_str(), 0, 0);
    ASSERT_NE(stream, nullptr);
    std::atomic<int> ends{0};
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(stream, CountEnd, &ends));
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    ASSERT_TRUE(WaitUntil([&] { return ends > 0; }));
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FSOUND_Close();
}

TEST(MpegListening, AnMp3ToneSoundsForItsLengthAsASampleAndAsAStream) {
    if (::getenv(PLAYING_MP3) != nullptr) {
        PlayToneAsSampleAndStream();
        return;
    }
    const std::vector<SMeasure> measures = RecordTones(PLAYING_MP3, 2);
    ASSERT_EQ(measures.size(), 2u);
    for (const SMeasure& measure : measures) {
        EXPECT_NEAR(measure.seconds, MP3_TONE_SECONDS, 0.03);
        EXPECT_NEAR(measure.hz, TONE_HZ, TONE_HZ * 0.02);
    }
}

}  // namespace
