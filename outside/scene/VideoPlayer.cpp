#include "outside/scene/VideoPlayer.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "gfx/IGFX.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"

namespace {

constexpr int RED_SHIFT = 5;
constexpr int GREEN_SHIFT = 2;
constexpr uint32_t THREE_BITS = 7;
constexpr uint32_t TWO_BITS = 3;
constexpr D3DCOLOR OPAQUE = 0xFF000000;

D3DCOLOR FrameColor(uint8_t frameByte) {
    const uint32_t red = (frameByte >> RED_SHIFT & THREE_BITS) * 255 / THREE_BITS;
    const uint32_t green = (frameByte >> GREEN_SHIFT & THREE_BITS) * 255 / THREE_BITS;
    const uint32_t blue = (frameByte & TWO_BITS) * 255 / TWO_BITS;
    return OPAQUE | red << 16 | green << 8 | blue;
}

// A share of a length, in whole pixels; the product may pass 32 bits.
LONG Share(LONG length, int64_t part, int64_t whole) { return static_cast<LONG>(length * part / whole); }

void ClearRect(IGFX* gfx, LONG left, LONG top, LONG right, LONG bottom, D3DCOLOR color) {
    if (left >= right || top >= bottom)
        return;
    const D3DRECT rect = {left, top, right, bottom};
    gfx->Clear(1, &rect, PLAYER_CLEAR_FLAGS, color, 1.0F, 0);
}

}  // namespace

bool CVideoPlayer::Open(const char* movie, int /*mode*/, IGFX* /*gfx*/, ISFX* /*sfx*/) {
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
}

void CVideoPlayer::SetFrame(int frame) {
    if (frame >= 1 && frame <= nFrameCount)
        nFrame = frame;
}

void CVideoPlayer::SetRect(const RECT& rect, int /*mode*/) { oRect = rect; }

uint8_t CVideoPlayer::ReadFrameByte(int frame) {
    const int index = ((frame - 1) % nFrameCount + nFrameCount) % nFrameCount;
    uint8_t frameByte = 0;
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
    const LONG barTop = oRect.bottom - std::max<LONG>(height / PLAYER_BAR_SHARE, 1);
    for (int band = 0; band < PLAYER_BANDS; ++band) {
        const D3DCOLOR color = FrameColor(ReadFrameByte(frame + band - PLAYER_BANDS / 2));
        ClearRect(gfx, oRect.left + Share(width, band, PLAYER_BANDS), oRect.top,
                  oRect.left + Share(width, band + 1, PLAYER_BANDS), barTop, color);
    }
    const LONG barEnd = oRect.left + Share(width, frame, nFrameCount);
    ClearRect(gfx, oRect.left, barTop, barEnd, oRect.bottom, PLAYER_BAR_COLOR);
    ClearRect(gfx, barEnd, barTop, oRect.right, oRect.bottom, PLAYER_TRACK_COLOR);
}
