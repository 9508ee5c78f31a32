#pragma once
// The scene stand-in's video player. It decodes nothing: a movie is any
// stream of the main data storage, one frame per byte, so that the game's
// progress arithmetic runs on movies of a known length, and a frame is drawn
// from the bytes alone with the engine's Clear, one rectangle per call (flag
// PLAYER_CLEAR_FLAGS, depth 1, stencil 0), in this order:
//
// - PLAYER_BANDS side-by-side bands over the output rectangle less the bar's
//   strip at its bottom. Band i spans x from left + width * i / PLAYER_BANDS
//   to left + width * (i + 1) / PLAYER_BANDS; its colour comes from the byte
//   of frame f + i - PLAYER_BANDS / 2, so the middle band is the shown frame
//   f and the others its neighbours, counted round the movie (before the
//   first frame comes the last). A byte's colour is opaque; its red takes
//   the byte's top three bits, green the next three and blue the lowest two,
//   each level scaled to 0..255 as level * 255 / highest level (7 or 3).
// - The bar: the strip's height is height / PLAYER_BAR_SHARE, at least 1;
//   from left to left + width * f / frame count it is PLAYER_BAR_COLOR, the
//   rest of it PLAYER_TRACK_COLOR.
//
// Divisions are whole numbers rounded down; empty rectangles are not drawn.
// Without an open movie, or before SetRect gives a rectangle with room,
// nothing is drawn.
//
// Timed playing shows a frame for PLAYER_FRAME_TIME ms: the first Update
// after Open shows frame 1 and sets the clock going; time that passes while
// paused is not counted. A saved game keeps the settings (mode, pause, loop
// and the rectangle), not the movie: its holder opens the movie again.

#include <cstdint>

#include "kavio/IDataStream.h"
#include "outside/scene/IVideoPlayer.h"
#include "platform/d3d8/Types.h"

constexpr int PLAYER_BANDS = 5;
constexpr int PLAYER_BAR_SHARE = 16;
constexpr DWORD PLAYER_CLEAR_FLAGS = 1;  // the render target alone
constexpr D3DCOLOR PLAYER_BAR_COLOR = 0xFFFFFFFF;
constexpr D3DCOLOR PLAYER_TRACK_COLOR = 0xFF404040;
constexpr unsigned PLAYER_FRAME_TIME = 40;

class CVideoPlayer : public CTRefCount<IVideoPlayer> {
public:
    // Chunks of the saved form.
    static constexpr uint8_t CHUNK_MODE = 1;
    static constexpr uint8_t CHUNK_PAUSED = 2;
    static constexpr uint8_t CHUNK_LOOPED = 3;
    static constexpr uint8_t CHUNK_RECT = 4;

    bool Update(const unsigned* time, int flags) override;
    void Draw(IGFX* gfx) override;
    void SetFrame(int frame) override;
    void Close() override;
    void SetRect(const RECT& rect, int mode) override;
    void SetMode(int mode) override;
    int Pause(int pause) override;
    int Loop(int loop) override;
    int GetFrameCount() override { return nFrameCount; }
    bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) override;
    int Serialize(IStructureSaver* saver) override;

    // 0 before the first frame is set; Draw then shows frame 1.
    int GetFrame() const { return nFrame; }
    int GetMode() const { return nMode; }
    const RECT& GetRect() const { return oRect; }

private:
    // The byte of a frame counted round the movie; 0 when it cannot be read.
    uint8_t ReadFrameByte(int frame);

    CRefPtr<IDataStream> pMovie;
    int nFrameCount = 0;
    int nFrame = 0;
    RECT oRect = {};
    int nMode = PLAYER_MODE_FRAMES;
    bool bPaused = false;
    bool bLooped = true;
    // Timed playing: whether the clock runs, the time last given and the
    // time played since the first frame.
    bool bClockRunning = false;
    unsigned nLastTime = 0;
    uint64_t nPlayedTime = 0;
};
