#include "outside/scene/VideoPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/services/Hooks.h"

namespace {

// A memory storage registered as the main data storage while it lives.
struct VideoPlayerTest : ::testing::Test {
    void SetUp() override { GetSingletonGlobal_Hook()->Register(SINGLETON_MAIN_STORAGE, storage); }
    void TearDown() override { GetSingletonGlobal_Hook()->Remove(SINGLETON_MAIN_STORAGE); }
    void Write(const char* name, const std::string& bytes) {
        CRefPtr<IDataStream> stream = storage->CreateStream(name, STREAM_ACCESS_WRITE);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    CRefPtr<IDataStorage> storage = GetSLS_Hook()->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
    CRefPtr<CVideoPlayer> player = new CVideoPlayer;
};

TEST_F(VideoPlayerTest, AMovieHasAFramePerByte) {
    Write("movies\\short.bik", std::string(12, '\x7F'));
    ASSERT_TRUE(player->Open("movies\\short.bik", 1, nullptr, nullptr));
    EXPECT_EQ(player->GetFrameCount(), 12);
    player->Close();
    EXPECT_EQ(player->GetFrameCount(), 0);
}

TEST_F(VideoPlayerTest, AMovieThatCannotBeReadHasNoFrames) {
    Write("movies\\short.bik", "abc");
    ASSERT_TRUE(player->Open("movies\\short.bik", 1, nullptr, nullptr));
    for (const char* movie : {"movies\\missing.bik", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(player->Open(movie, 1, nullptr, nullptr));
        EXPECT_EQ(player->GetFrameCount(), 0);
    }
}

TEST_F(VideoPlayerTest, FramesOutsideTheMovieAreIgnored) {
    Write("movies\\short.bik", "abcde");
    ASSERT_TRUE(player->Open("movies\\short.bik", 1, nullptr, nullptr));
    const struct {
        int frame;
        int shown;
    } cases[] = {{3, 3}, {0, 3}, {6, 3}, {-1, 3}, {5, 5}, {1, 1}};
    for (const auto& c : cases) {
        player->SetFrame(c.frame);
        EXPECT_EQ(player->GetFrame(), c.shown) << c.frame;
    }
}

}  // namespace
