#include "outside/scene/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/services/Hooks.h"
#include "tests/support/InterfaceSlots.h"
#include "tests/support/NullModules.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Callers in other modules reach the player's operations by their places.
static_assert(AreBareInterfaces<IVideoPlayer>());

TEST(VideoPlayerSlotsTest, EveryOperationSitsInTheSlotOfItsRow) {
    ExpectSlotsInRows(
        {{"IVideoPlayer",
          {SLOT(IVideoPlayer, Update, 6), SLOT(IVideoPlayer, Draw, 7), SLOT(IVideoPlayer, SetFrame, 8),
           SLOT(IVideoPlayer, Close, 9), SLOT(IVideoPlayer, SetRect, 10), SLOT(IVideoPlayer, SetMode, 11),
           SLOT(IVideoPlayer, Pause, 12), SLOT(IVideoPlayer, Loop, 13), SLOT(IVideoPlayer, GetFrameCount, 14),
           SLOT(IVideoPlayer, Open, 15), NextRow<IVideoPlayer>(16)}}});
}

std::string RectText(const RECT& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

// Writes down each rectangle the player clears as
// "<left>,<top>,<right>,<bottom> <colour> <flags> <depth> <stencil>".
class CClearRecordingGFX : public CNullGFX {
public:
    std::vector<std::string> vClears;

    bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override {
        for (int i = 0; i < rectCount; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "%d,%d,%d,%d %08X %u %g %u", rects[i].x1, rects[i].y1,
                          rects[i].x2, rects[i].y2, color, flags, z, stencil);
            vClears.push_back(line);
        }
        if (rectCount != 1)
            vClears.push_back("not one rectangle");
        return true;
    }
};

// A memory storage registered as the main data storage while it lives.
struct VideoPlayerTest : ::testing::Test {
    void SetUp() override { GetSingletonGlobal_Hook()->Register(SINGLETON_MAIN_STORAGE, storage); }
    void TearDown() override { GetSingletonGlobal_Hook()->Remove(SINGLETON_MAIN_STORAGE); }
    void Write(const char* name, const std::string& bytes) {
        CRefPtr<IDataStream> stream = storage->CreateStream(name, STREAM_ACCESS_WRITE);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Opens a movie of those bytes over the rectangle and draws its frame
    // (0: none set); gives back what was cleared.
    std::vector<std::string> Drawn(const std::string& bytes, const RECT& rect, int frame) {
        Write("movies\\drawn", bytes);
        EXPECT_TRUE(player->Open("movies\\drawn", 1, nullptr, nullptr));
        player->SetRect(rect, 0);
        player->SetFrame(frame);
        gfx->vClears.clear();
        player->Draw(gfx);
        return gfx->vClears;
    }

    CRefPtr<IDataStorage> storage = GetSLS_Hook()->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
    CRefPtr<CVideoPlayer> player = new CVideoPlayer;
    CRefPtr<CClearRecordingGFX> gfx = new CClearRecordingGFX;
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

// Frame 2 of five: the bands show frames 5 (round the movie), 1, 2, 3 and
// 4; the bar's strip is the bottom sixteenth, two fifths of it lit.
TEST_F(VideoPlayerTest, AFrameIsItsNeighboursBandsOverTheBarOfTheShareShown) {
    const std::string bytes = {'\x00', '\xE0', '\x1C', '\x03', '\xFF'};
    EXPECT_EQ(Drawn(bytes, RECT{10, 20, 110, 84}, 2), (std::vector<std::string>{
                                                          "10,20,30,80 FFFFFFFF 1 1 0",
                                                          "30,20,50,80 FF000000 1 1 0",
                                                          "50,20,70,80 FFFF0000 1 1 0",
                                                          "70,20,90,80 FF00FF00 1 1 0",
                                                          "90,20,110,80 FF0000FF 1 1 0",
                                                          "10,80,50,84 FFFFFFFF 1 1 0",
                                                          "50,80,110,84 FF404040 1 1 0",
                                                      }));
}

// A movie of one frame shows its byte in every band; the middle one is
// enough to read the colour.
TEST_F(VideoPlayerTest, EachByteHasItsColour) {
    const struct {
        unsigned char byte;
        const char* color;
    } cases[] = {
        {0x00, "FF000000"}, {0x20, "FF240000"}, {0x40, "FF480000"}, {0x60, "FF6D0000"},
        {0xA0, "FFB60000"}, {0xC0, "FFDA0000"}, {0x04, "FF002400"}, {0x10, "FF009100"},
        {0x01, "FF000055"}, {0x02, "FF0000AA"}, {0xB6, "FFB6B6AA"}, {0x49, "FF484855"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> clears =
            Drawn(std::string(1, static_cast<char>(c.byte)), RECT{0, 0, 5, 16}, 1);
        ASSERT_EQ(clears.size(), 6u) << int{c.byte};
        EXPECT_EQ(clears[2], std::string("2,0,3,15 ") + c.color + " 1 1 0") << int{c.byte};
    }
}

// The lit part of the bar and the track behind it, the last two rectangles;
// a part of no width is not drawn, nor is a strip of no height.
TEST_F(VideoPlayerTest, TheBarGrowsWithTheShareOfTheMovieShown) {
    const struct {
        int frames;
        int frame;
        RECT rect;
        std::vector<std::string> bar;
    } cases[] = {
        {3, 1, {0, 0, 100, 32}, {"0,30,33,32 FFFFFFFF 1 1 0", "33,30,100,32 FF404040 1 1 0"}},
        {3, 2, {0, 0, 100, 32}, {"0,30,66,32 FFFFFFFF 1 1 0", "66,30,100,32 FF404040 1 1 0"}},
        {3, 3, {0, 0, 100, 32}, {"0,30,100,32 FFFFFFFF 1 1 0"}},
        // Before a frame is set, the first is shown.
        {4, 0, {0, 0, 100, 32}, {"0,30,25,32 FFFFFFFF 1 1 0", "25,30,100,32 FF404040 1 1 0"}},
        // A low rectangle keeps a strip of one row.
        {4, 2, {-10, 5, 30, 15}, {"-10,14,10,15 FFFFFFFF 1 1 0", "10,14,30,15 FF404040 1 1 0"}},
        // Too narrow for the first frame's share of 1000.
        {1000, 1, {0, 0, 100, 32}, {"0,30,100,32 FF404040 1 1 0"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> clears =
            Drawn(std::string(static_cast<size_t>(c.frames), 'x'), c.rect, c.frame);
        ASSERT_GE(clears.size(), c.bar.size()) << c.frames << " " << c.frame;
        EXPECT_EQ(std::vector<std::string>(clears.end() - static_cast<long>(c.bar.size()), clears.end()),
                  c.bar)
            << c.frames << " " << c.frame;
        EXPECT_EQ(clears.size(), PLAYER_BANDS + c.bar.size()) << c.frames << " " << c.frame;
    }
    // A rectangle of one row is all strip: the bands have no room.
    EXPECT_EQ(Drawn("ab", RECT{0, 0, 10, 1}, 1),
              (std::vector<std::string>{"0,0,5,1 FFFFFFFF 1 1 0", "5,0,10,1 FF404040 1 1 0"}));
}

TEST_F(VideoPlayerTest, NothingIsDrawnWithoutAMovieOrRoom) {
    player->SetRect(RECT{0, 0, 64, 48}, 0);
    player->Draw(gfx);
    EXPECT_FALSE(player->Open("movies\\missing", 1, nullptr, nullptr));
    player->Draw(gfx);
    EXPECT_EQ(gfx->vClears, std::vector<std::string>{});

    const struct {
        const char* name;
        std::string bytes;
        RECT rect;
    } cases[] = {
        {"empty movie", "", {0, 0, 64, 48}},
        {"no width", "abc", {10, 0, 10, 48}},
        {"no height", "abc", {0, 48, 64, 48}},
        {"upside down", "abc", {64, 48, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.bytes, c.rect, 1), std::vector<std::string>{}) << c.name;

    Drawn("abc", RECT{0, 0, 64, 48}, 2);
    player->Close();
    gfx->vClears.clear();
    player->Draw(gfx);
    player->Draw(nullptr);
    EXPECT_EQ(gfx->vClears, std::vector<std::string>{});
}

// Timed playing: the first Update after opening shows frame 1; then a
// frame lasts 40 ms, and after the last comes the first again, or, without
// looping, the last stays. The answer tells whether the frame changed.
TEST_F(VideoPlayerTest, TimedPlayingShowsTheFrameTheTimeHasReached) {
    struct SStep {
        unsigned time;
        int frame;
        bool changed;
    };
    const struct {
        const char* name;
        bool looped;
        std::vector<SStep> steps;
    } cases[] = {
        {"looping",
         true,
         {{1000, 1, true},
          {1039, 1, false},
          {1040, 2, true},
          {1199, 5, true},
          {1200, 1, true},
          {1280, 3, true}}},
        {"to the end", false, {{1000, 1, true}, {1160, 5, true}, {1200, 5, false}, {9000, 5, false}}},
        {"across 2^32 ms", true, {{0xFFFFFFF0u, 1, true}, {0x18u, 2, true}}},
    };
    Write("movies\\timed.bik", "abcde");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player = new CVideoPlayer;
        player->SetMode(PLAYER_MODE_TIMED);
        player->Loop(c.looped ? 1 : 0);
        ASSERT_TRUE(player->Open("movies\\timed.bik", 1, nullptr, nullptr));
        for (const SStep& step : c.steps) {
            EXPECT_EQ(player->Update(&step.time, 0), step.changed) << step.time;
            EXPECT_EQ(player->GetFrame(), step.frame) << step.time;
        }
    }
}

// The time that passes while paused is not played; opening again plays
// from the first frame at the next Update.
TEST_F(VideoPlayerTest, PausingHoldsTheFrameAndOpeningStartsAgain) {
    Write("movies\\timed.bik", "abcdefgh");
    player->SetMode(PLAYER_MODE_TIMED);
    ASSERT_TRUE(player->Open("movies\\timed.bik", 1, nullptr, nullptr));
    const unsigned times[] = {1000, 1080, 2000, 2039, 2040};
    player->Update(&times[0], 0);
    player->Update(&times[1], 0);
    ASSERT_EQ(player->GetFrame(), 3);
    EXPECT_EQ(player->Pause(1), 0);
    EXPECT_FALSE(player->Update(&times[2], 0));
    EXPECT_EQ(player->GetFrame(), 3);
    EXPECT_EQ(player->Pause(0), 1);
    EXPECT_FALSE(player->Update(&times[3], 0));
    EXPECT_TRUE(player->Update(&times[4], 0));
    EXPECT_EQ(player->GetFrame(), 4) << "40 ms played since the pause ended";
    EXPECT_EQ(player->Loop(0), 1);
    EXPECT_EQ(player->Loop(1), 0);

    ASSERT_TRUE(player->Open("movies\\timed.bik", 1, nullptr, nullptr));
    EXPECT_TRUE(player->Update(&times[4], 0));
    EXPECT_EQ(player->GetFrame(), 1);
}

// In frame mode, without a movie or without a time, Update changes nothing.
TEST_F(VideoPlayerTest, UpdateMovesOnlyATimedMovie) {
    Write("movies\\timed.bik", "abcde");
    const unsigned time = 5000;
    ASSERT_TRUE(player->Open("movies\\timed.bik", 1, nullptr, nullptr));
    player->SetFrame(2);
    EXPECT_FALSE(player->Update(&time, 0));
    player->SetMode(7);
    EXPECT_EQ(player->GetMode(), PLAYER_MODE_FRAMES);
    EXPECT_FALSE(player->Update(&time, 0));
    EXPECT_EQ(player->GetFrame(), 2);

    player->SetMode(PLAYER_MODE_TIMED);
    EXPECT_FALSE(player->Update(nullptr, 0));
    EXPECT_EQ(player->GetFrame(), 2);
    player->Close();
    EXPECT_FALSE(player->Update(&time, 0));
    EXPECT_EQ(player->GetFrame(), 0);
}

// A saved game keeps the settings; a chunk of the wrong size keeps the
// setting the player had.
TEST_F(VideoPlayerTest, ASavedPlayerKeepsItsSettings) {
    player->SetMode(PLAYER_MODE_TIMED);
    player->Pause(1);
    player->Loop(0);
    player->SetRect(RECT{10, 20, 330, 260}, 0);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { player->Serialize(saver); });
    CRefPtr<CVideoPlayer> loaded = new CVideoPlayer;
    ASSERT_TRUE(InChunkOne(saved, [&](IStructureSaver* reader) { loaded->Serialize(reader); }));
    EXPECT_EQ(loaded->GetMode(), PLAYER_MODE_TIMED);
    EXPECT_EQ(RectText(loaded->GetRect()), "10,20,330,260");
    EXPECT_EQ(loaded->Pause(0), 1);
    EXPECT_EQ(loaded->Loop(1), 0);
    EXPECT_EQ(loaded->GetFrameCount(), 0) << "the holder opens the movie again";

    const Bytes damaged = SavedStream(
        Concat({Chunk(CVideoPlayer::CHUNK_MODE, {1, 0}), Chunk(CVideoPlayer::CHUNK_RECT, {1, 2, 3}),
                Chunk(CVideoPlayer::CHUNK_LOOPED, {})}));
    CRefPtr<CVideoPlayer> kept = new CVideoPlayer;
    ASSERT_TRUE(InChunkOne(damaged, [&](IStructureSaver* reader) { kept->Serialize(reader); }));
    EXPECT_EQ(kept->GetMode(), PLAYER_MODE_FRAMES);
    EXPECT_EQ(RectText(kept->GetRect()), "0,0,0,0");
    EXPECT_EQ(kept->Loop(1), 1);
}

}  // namespace
