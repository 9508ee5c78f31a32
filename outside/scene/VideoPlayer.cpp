/*
 * Treats each byte of a movie's stream as one frame and draws it as a colour, in a row of vertical
 * bands made from the frames around the current one, above a progress bar. Open sets the frame
 * count from the stream's size; SetFrame or, in timed mode, Update then chooses nFrame, and Draw
 * reads the bytes it needs from the stream each time. A frame count of 0 means that no movie is
 * open and turns Update and Draw into no-ops.
 */
#include "outside/scene/VideoPlayer.h"

#include <algorithm>
#include <utility>

#include "base/KavioBinding.h"
#include "gfx/IGFX.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr int RED_SHIFT = 5;
constexpr int GREEN_SHIFT = 2;
constexpr uint32_t THREE_BITS = 7;
constexpr uint32_t TWO_BITS = 3;
constexpr D3DCOLOR OPAQUE = 0xFF000000;

// The byte holds three bits of red, three of green and two of blue, each stretched to 0..255. For
// 0xE3 red is 7, green 0 and blue 3, which gives 0xFFFF00FF. Multiplying before dividing keeps the
// steps between: a red of 3 becomes 765 / 7 = 109.
D3DCOLOR FrameColor(uint8_t frameByte) {
    const uint32_t red = (frameByte >> RED_SHIFT & THREE_BITS) * 255 / THREE_BITS;
    const uint32_t green = (frameByte >> GREEN_SHIFT & THREE_BITS) * 255 / THREE_BITS;
    const uint32_t blue = (frameByte & TWO_BITS) * 255 / TWO_BITS;
    return OPAQUE | red << 16 | green << 8 | blue;
}

// A share of a length, in whole pixels; the product may pass 32 bits.
LONG Share(LONG length, int64_t part, int64_t whole) { return static_cast<LONG>(length * part / whole); }

void ClearRect(IGFX* gfx, LONG left, LONG top, LONG right, LONG bottom, D3DCOLOR color) {
    // Empty rectangles do occur: on the last frame the track to the right of the bar has no width.
    if (left >= right || top >= bottom)
        return;
    const D3DRECT rect = {left, top, right, bottom};
    gfx->Clear(1, &rect, PLAYER_CLEAR_FLAGS, color, 1.0F, 0);
}

}  // namespace

bool CVideoPlayer::Open(const char* movie, int /*mode*/, IGFX* /*gfx*/, ISFX* /*sfx*/) {
    // Closing first means that a failed open leaves no frames of the previous movie. Mode, pause
    // and loop settings are kept.
    Close();
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr && movie != nullptr ? storage->OpenStream(movie, STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return false;
    pMovie = stream;
    nFrameCount = std::max(stream->GetSize(), 0);
    return true;
}

void CVideoPlayer::Close() {
    pMovie.Reset();
    nFrameCount = 0;
    nFrame = 0;
    bClockRunning = false;
    nPlayedTime = 0;
}

void CVideoPlayer::SetFrame(int frame) {
    if (frame >= 1 && frame <= nFrameCount)
        nFrame = frame;
}

void CVideoPlayer::SetRect(const RECT& rect, int /*mode*/) { oRect = rect; }

void CVideoPlayer::SetMode(int mode) {
    if (mode == PLAYER_MODE_FRAMES || mode == PLAYER_MODE_TIMED)
        nMode = mode;
}

int CVideoPlayer::Pause(int pause) {
    const bool was = std::exchange(bPaused, pause != 0);
    return was ? 1 : 0;
}

int CVideoPlayer::Loop(int loop) {
    const bool was = std::exchange(bLooped, loop != 0);
    return was ? 1 : 0;
}

bool CVideoPlayer::Update(const unsigned* time, int /*flags*/) {
    if (nMode != PLAYER_MODE_TIMED || time == nullptr || nFrameCount == 0)
        return false;
    // The first call only notes the caller's clock, whose starting value is arbitrary, so playing
    // begins at time 0.
    if (!bClockRunning) {
        bClockRunning = true;
        nPlayedTime = 0;
    } else if (!bPaused) {
        // Unsigned, so that a clock passing 2^32 ms keeps counting forward.
        nPlayedTime += *time - nLastTime;
    }
    // Noted while paused as well; otherwise the whole pause would be added to the played time on
    // resuming.
    nLastTime = *time;
    const uint64_t reached = nPlayedTime / PLAYER_FRAME_TIME;
    const auto frames = static_cast<uint64_t>(nFrameCount);
    // With 10 frames and 23 frame times played, looping gives index 3, so frame 4; without looping
    // the index stays at 9, frame 10.
    const uint64_t index = bLooped ? reached % frames : std::min(reached, frames - 1);
    const int frame = static_cast<int>(index) + 1;
    // After Open nFrame is 0, so the first update reports a change to frame 1 unless SetFrame has
    // already chosen it.
    return std::exchange(nFrame, frame) != frame;
}

// One path serves saving and loading: the locals start with the current settings, so after a save
// they are only assigned back. The movie and the played time are not included.
int CVideoPlayer::Serialize(IStructureSaver* saver) {
    const bool reading = saver->IsReading();
    int32_t mode = nMode;
    uint8_t paused = bPaused ? 1 : 0;
    uint8_t looped = bLooped ? 1 : 0;
    RECT rect = oRect;
    // A chunk of another size than its field's comes from a damaged save and
    // leaves the setting as it was.
    const auto exchange = [&](uint8_t id, void* data, int length) {
        return (!reading || saver->GetChunkLength(id) == length) && saver->DataChunk(id, data, length);
    };
    // Goes through SetMode so that an unknown mode read from a save is ignored.
    if (exchange(CHUNK_MODE, &mode, sizeof(mode)))
        SetMode(mode);
    if (exchange(CHUNK_PAUSED, &paused, sizeof(paused)))
        bPaused = paused != 0;
    if (exchange(CHUNK_LOOPED, &looped, sizeof(looped)))
        bLooped = looped != 0;
    if (exchange(CHUNK_RECT, &rect, sizeof(rect)))
        oRect = rect;
    return 0;
}

uint8_t CVideoPlayer::ReadFrameByte(int frame) {
    // Wraps frames outside the movie round to its other end. The second modulus is needed because
    // % keeps the sign: for frame 0 of 10, -1 becomes 9, the last byte.
    const int index = ((frame - 1) % nFrameCount + nFrameCount) % nFrameCount;
    uint8_t frameByte = 0;
    // A frame that cannot be read yields 0, which FrameColor turns into opaque black.
    if (pMovie->Seek(index, SEEK_ORIGIN_BASE) != index || pMovie->Read(&frameByte, 1) != 1)
        return 0;
    return frameByte;
}

void CVideoPlayer::Draw(IGFX* gfx) {
    const LONG width = oRect.right - oRect.left;
    const LONG height = oRect.bottom - oRect.top;
    if (gfx == nullptr || nFrameCount == 0 || width <= 0 || height <= 0)
        return;
    const int frame = std::max(nFrame, 1);
    // At least one pixel high, however low the rectangle is.
    const LONG barTop = oRect.bottom - std::max<LONG>(height / PLAYER_BAR_SHARE, 1);
    for (int band = 0; band < PLAYER_BANDS; ++band) {
        // The offset is 0 for the band numbered PLAYER_BANDS / 2, which therefore shows the
        // current frame, with earlier frames to its left and later ones to its right.
        const D3DCOLOR color = FrameColor(ReadFrameByte(frame + band - PLAYER_BANDS / 2));
        // A band's right edge uses the same formula as the next one's left edge, so rounding
        // leaves no gaps.
        ClearRect(gfx, oRect.left + Share(width, band, PLAYER_BANDS), oRect.top,
                  oRect.left + Share(width, band + 1, PLAYER_BANDS), barTop, color);
    }
    const LONG barEnd = oRect.left + Share(width, frame, nFrameCount);
    ClearRect(gfx, oRect.left, barTop, barEnd, oRect.bottom, PLAYER_BAR_COLOR);
    ClearRect(gfx, barEnd, barTop, oRect.right, oRect.bottom, PLAYER_TRACK_COLOR);
}
