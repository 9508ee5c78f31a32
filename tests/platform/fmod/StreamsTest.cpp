// Streams from files: found by their Windows path, decoded on the layer's
// stream thread, which reports each end once to a callback that may close or
// replay its stream, and that the closing thread never waits for.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int STREAM_FRAMES = TONE_RATE / 5;
// How long a wait for the stream thread may last: far past anything a loaded
// machine takes, only so that a fault fails the test instead of hanging it.
constexpr std::chrono::milliseconds GUARD = std::chrono::seconds(30);

// What the end callback saw, for the test's thread to wait on.
struct SEnds {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::thread::id> threads;
    std::vector<FSOUND_STREAM*> streams;

    void Note(FSOUND_STREAM* stream) {
        const std::lock_guard<std::mutex> hold(lock);
        threads.push_back(std::this_thread::get_id());
        streams.push_back(stream);
        changed.notify_all();
    }
    size_t Count() {
        const std::lock_guard<std::mutex> hold(lock);
        return threads.size();
    }
    bool WaitForCount(size_t count, std::chrono::milliseconds limit = GUARD) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, limit, [&] { return threads.size() >= count; });
    }
};

signed char NoteEnd(FSOUND_STREAM* stream, void*, int, void* user) {
    static_cast<SEnds*>(user)->Note(stream);
    return true;
}

class StreamsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FSOUND_Init(44100, 8, 0)); }
    void TearDown() override { FSOUND_Close(); }

    // A short Ogg Vorbis tone, opened; null when it cannot be.
    FSOUND_STREAM* OpenOggTone() {
        return FSOUND_Stream_OpenFile(WriteTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS).c_str(), 0, 0);
    }

    // The tone written below the folder; its Windows path, empty when libsndfile cannot write the format.
    std::string WriteTone(const std::string& name, int format) {
        const std::string bytes = EncodeTone(format, 1, TONE_RATE, STREAM_FRAMES);
        if (bytes.empty())
            return {};
        oFolder.Write(name, bytes);
        return oFolder.Windows(name);
    }

    CTempFolder oFolder;
};

TEST_F(StreamsTest, OpenTakesWindowsPathsOfDecodableFiles) {
    ASSERT_FALSE(WriteTone("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS).empty());
    ASSERT_FALSE(WriteTone("Music/Tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16).empty());
    oFolder.Write("noise.ogg", std::string(4096, '\x5a'));
    oFolder.Write("empty.wav", "");
    oFolder.Write("seven.wav",
                  WithSampleWidth(EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, TONE_RATE, 100), 7));
    // An existing file that does not decode is of a wrong format, not missing.
    const struct {
        std::string path;
        int error;  // FMOD_ERR_NONE: opens
    } CASES[] = {
        {oFolder.Windows("tone.ogg"), FMOD_ERR_NONE},
        {oFolder.Windows("Music\\Tone.wav"), FMOD_ERR_NONE},
        {oFolder.Windows("MUSIC\\tone.WAV"), FMOD_ERR_NONE},  // Windows matches names in any case
        {oFolder.Windows("absent.ogg"), FMOD_ERR_FILE_NOTFOUND},
        {oFolder.Windows("Nowhere\\tone.ogg"), FMOD_ERR_FILE_NOTFOUND},
        {oFolder.Windows("noise.ogg"), FMOD_ERR_FILE_FORMAT},
        {oFolder.Windows("empty.wav"), FMOD_ERR_FILE_FORMAT},
        {oFolder.Windows("seven.wav"), FMOD_ERR_FILE_FORMAT},
        {oFolder.Windows("Music"), FMOD_ERR_FILE_NOTFOUND},
    };
    for (const auto& test : CASES) {
        FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(test.path.c_str(), 0, 0);
        EXPECT_EQ(stream != nullptr, test.error == FMOD_ERR_NONE) << test.path;
        if (stream != nullptr) {
            EXPECT_TRUE(FSOUND_Stream_Close(stream));
        } else {
            EXPECT_EQ(FSOUND_GetError(), test.error) << test.path;
        }
    }
}

struct SStreamFormat {
    const char* name;
    int format;
};

class StreamEndTest : public StreamsTest, public ::testing::WithParamInterface<SStreamFormat> {};

TEST_P(StreamEndTest, EndCallbackFiresOncePerPlayOnAnotherThread) {
    const std::string path = WriteTone(std::string("tone.") + GetParam().name, GetParam().format);
    if (path.empty())
        GTEST_SKIP() << "libsndfile here cannot write " << GetParam().name;
    FSOUND_STREAM* stream = FSOUND_Stream_OpenFile(path.c_str(), 0, 0);
    ASSERT_NE(stream, nullptr) << path;
    SEnds ends;
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(stream, NoteEnd, &ends));
    for (size_t play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        const int channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
        ASSERT_GE(channel, 0);
        ASSERT_LT(channel, 8);
        EXPECT_TRUE(FSOUND_IsPlaying(channel));
        ASSERT_TRUE(ends.WaitForCount(play)) << "the end callback never came";
        // Time for a second report of the same end, which must not come.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(ends.Count(), play);
        EXPECT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(channel); }, GUARD));
    }
    EXPECT_NE(ends.threads[0], std::this_thread::get_id());
    EXPECT_NE(ends.threads[1], std::this_thread::get_id());
    EXPECT_EQ(ends.streams[0], stream);
    EXPECT_EQ(ends.streams[1], stream);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamEndTest,
                         ::testing::Values(SStreamFormat{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                           SStreamFormat{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
                                           SStreamFormat{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a callback does to its own stream, and what it got back.
struct SCallbackAction {
    SEnds ends;
    std::atomic<int> result{-2};
};

TEST_F(StreamsTest, CallbackMayCloseItsOwnStream) {
    FSOUND_STREAM* stream = OpenOggTone();
    ASSERT_NE(stream, nullptr);
    SCallbackAction action;
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(
        stream,
        [](FSOUND_STREAM* ended, void*, int, void* user) -> signed char {
            auto* action = static_cast<SCallbackAction*>(user);
            action->result = FSOUND_Stream_Close(ended);
            action->ends.Note(ended);
            return true;
        },
        &action));
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    ASSERT_TRUE(action.ends.WaitForCount(1)) << "the callback never came back from closing its stream";
    EXPECT_TRUE(action.result);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(action.ends.Count(), 1u);
}

TEST_F(StreamsTest, CallbackMayPlayItsOwnStreamAgain) {
    FSOUND_STREAM* stream = OpenOggTone();
    ASSERT_NE(stream, nullptr);
    SCallbackAction action;
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(
        stream,
        [](FSOUND_STREAM* ended, void*, int, void* user) -> signed char {
            auto* action = static_cast<SCallbackAction*>(user);
            if (action->ends.Count() == 0)
                action->result = FSOUND_Stream_Play(FSOUND_FREE, ended);
            action->ends.Note(ended);
            return true;
        },
        &action));
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    ASSERT_TRUE(action.ends.WaitForCount(2)) << "the play from the callback never ended";
    EXPECT_GE(action.result, 0);
    EXPECT_TRUE(WaitUntil([] { return FSOUND_GetChannelsPlaying() == 0; }, GUARD));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(action.ends.Count(), 2u);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

TEST_F(StreamsTest, CallbackMayCloseTheSystem) {
    FSOUND_STREAM* stream = OpenOggTone();
    ASSERT_NE(stream, nullptr);
    SEnds ends;
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(
        stream,
        [](FSOUND_STREAM* ended, void*, int, void* user) -> signed char {
            FSOUND_Close();
            static_cast<SEnds*>(user)->Note(ended);
            return true;
        },
        &ends));
    const int channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
    ASSERT_GE(channel, 0);
    ASSERT_TRUE(ends.WaitForCount(1)) << "the callback never came back from closing the system";
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    // The stream stays until it is closed, and plays again after a new start.
    ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
    EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    EXPECT_TRUE(ends.WaitForCount(2));
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

// The callback waits for a lock the closing thread holds, as the game's own
// callbacks do; a close that waited for the callback would never return. The
// callback gives up after GUARD so that such a fault fails instead of hanging:
// the close then returns only after the callback has ended.
struct SBlockedCallback {
    std::timed_mutex gameLock;
    std::atomic<bool> entered{false};
    std::atomic<bool> gotLock{false};
    SEnds ends;
};

TEST_F(StreamsTest, CloseDoesNotWaitForACallbackUnderWay) {
    FSOUND_STREAM* stream = OpenOggTone();
    ASSERT_NE(stream, nullptr);
    SBlockedCallback blocked;
    ASSERT_TRUE(FSOUND_Stream_SetEndCallback(
        stream,
        [](FSOUND_STREAM* ended, void*, int, void* user) -> signed char {
            auto* blocked = static_cast<SBlockedCallback*>(user);
            blocked->entered = true;
            if (blocked->gameLock.try_lock_for(GUARD)) {
                blocked->gotLock = true;
                blocked->gameLock.unlock();
            }
            blocked->ends.Note(ended);
            return true;
        },
        &blocked));
    std::unique_lock<std::timed_mutex> held(blocked.gameLock);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    ASSERT_TRUE(WaitUntil([&] { return blocked.entered.load(); }, GUARD)) << "the end callback never came";
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    EXPECT_EQ(blocked.ends.Count(), 0u) << "the close waited for the callback";
    held.unlock();
    ASSERT_TRUE(blocked.ends.WaitForCount(1));
    EXPECT_TRUE(blocked.gotLock) << "the callback was still held when the close returned";
}

}  // namespace
